#pragma once
// The picture a battle's ground works on. A battle-size painting takes the best part of a second
// and 17.6 MB, so the run keeps one: painted for the look of the battle, handed over to its ground
// (no copy) and, for the next battle on the same look, brought back by putting back only the
// pixels its craters touched. A battle on another look repaints it in place. Its tidied bit image
// and outline are made once per look and shared.
#include <memory>

#include "platform/render/texture.h"
#include "terrain/destructible_start.h"

namespace hf {

class BattleGroundSupply {
 public:
  struct Ground {
    TexturePtr picture;  // in line with start, for one ground alone
    std::shared_ptr<const DestructibleStart> start;
  };
  // The picture for a battle on `look`, as painted (its tidied pixels made transparent). While an
  // earlier one is still held elsewhere, a fresh one is painted instead of taking it away.
  static Ground Take(int look);
};

}  // namespace hf
