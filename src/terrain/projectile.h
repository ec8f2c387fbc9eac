#pragma once

// The test shooter's shell: pushed down by a steady force, stopped by triggers on layer "Level",
// and on its way out it cuts a crater into every destructible sprite within reach.

#include "platform/core/component.h"

namespace hf {

class Projectile : public Component {
 public:
  bool dead = false;         // when set, triggers no longer stop it
  int explosionRadius = 40;  // crater radius in texture pixels; / 100 it is the reach in units

  void OnPhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnDestroyed() override;
};

}  // namespace hf
