#pragma once

// The test shooter's launcher: each press of the primary pointer sends a copy of the projectile
// template from the spawn point towards the pointer.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"

namespace hf {

class ShootProjectile : public Component {
 public:
  Ref<Transform> spawnPosition;  // where projectiles appear
  TemplateRef projectilePrefab;  // must carry a Rigidbody2D
  float force = 10;              // launch speed along the aim, units per second

  void OnFrame() override;
};

}  // namespace hf
