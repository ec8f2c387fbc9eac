#pragma once

// Keyboard switches for the terrain sandbox: each key sets one diagnostic view on every
// destructible sprite in the scene (the ground and any pieces), which acts on the next frame.
//   R refresh  B bit image  E erosion  D dilation  S outline  W outline again
//   V traced paths  O long paths  C full rebuild
//   Tab  taps erase the spline ledge (its ground-texture eraser) instead of firing the launcher

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class ShootProjectile;

class SandboxKeys : public Component {
 public:
  Ref<ShootProjectile> launcher;  // off while taps erase
  bool tapsErase = false;

  void OnFrame() override;

 private:
  void Erase();
};

}  // namespace hf
