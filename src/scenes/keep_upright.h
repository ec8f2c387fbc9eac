#pragma once
// Keeps an object level whatever its parent does: a tank's bars stay level while the tank leans
// on a slope (a world canvas is drawn over the screen box around its corners, so a leaning one
// would be drawn taller than it is).
#include "platform/core/component.h"

namespace hf {

class KeepUpright : public Component {
 public:
  void OnStart() override { Level(); }
  void OnLateFrame() override { Level(); }

 private:
  void Level();
};

}  // namespace hf
