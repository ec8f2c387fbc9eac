#pragma once
// The picture a battle's ground works on. A battle-size painting takes the best part of a second
// and 17.6 MB, so the run keeps one: painted for the look of the battle, handed over to its ground
// (no copy) and, for the next battle on the same look, brought back by putting back only the
// pixels its craters touched: their alpha from the painting's top line, and the colours that
// blasts scorched from what the supply kept of them. A battle on another look repaints it in
// place. Its tidied bit image and outline are made once per look and shared.
#include <cstdint>
#include <memory>
#include <span>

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
  // The colours of these pixels of `picture` (indices in pixel-array order) are about to change
  // in place, as a blast scorches its crater's rim: when it is the supply's picture, their
  // colours as they are now are kept, for the next battle to put back. Nothing for any other
  // picture (a spline ground's is painted afresh for every battle).
  static void KeepColours(const Texture& picture, std::span<const std::uint32_t> pixels);
};

}  // namespace hf
