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
class Text;

class SandboxKeys : public Component {
 public:
  // The key help on screen: the views' keys, then what taps do now and how Tab switches them.
  static constexpr const char* kViewsHelp =
      "R picture  B bits  E erosion  D dilation  S W outline  V O C collider paths";
  static const char* TapsHelp(bool erase) {
    return erase ? "Taps erase the ledge  (Tab: fire the launcher)"
                 : "Taps fire the launcher  (Tab: erase the ledge)";
  }

  Ref<ShootProjectile> launcher;  // off while taps erase
  Ref<Text> tapsLine;             // the key help's line about taps
  bool tapsErase = false;

  void OnFrame() override;

 private:
  void Erase();
};

}  // namespace hf
