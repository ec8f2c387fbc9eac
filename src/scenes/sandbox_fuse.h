#pragma once

// The sandbox projectile's impact fuse: touching a destructible sprite removes the projectile
// after `delay` seconds, and its removal cuts the crater (see Projectile). Without it a projectile
// that lands would sit on the ground until it rolled off into a "Level" trigger.

#include "platform/core/component.h"

namespace hf {

class SandboxFuse : public Component {
 public:
  float delay = 0;  // seconds from the first touch to the blast

  void OnContact(const Contact& contact) override;

 private:
  bool lit_ = false;
};

}  // namespace hf
