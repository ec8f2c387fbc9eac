#pragma once
// Static access to the current runtime's physics world.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/physics/physics_types.h"

namespace hf {

class Physics2D {
 public:
  static Vec2 gravity();
  static void SetGravity(Vec2 g);  // default (0, -9.8)
  // The nearest solid collider on the masked layers along the ray; triggers are not hit, and a
  // ray that starts inside a shape does not hit that shape. distance <= 0 or a zero direction: none.
  static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance = 1e5f, uint32_t layerMask = Layers::kAll);
  // Every collider (triggers included) on the masked layers that touches the circle, each once,
  // in Box2D's order.
  static std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask = Layers::kAll);
  static void SetLayerCollision(int layerA, int layerB, bool collide);
  static bool GetLayerCollision(int layerA, int layerB);
  static void SetLayerCollision(std::string_view a, std::string_view b, bool collide);
};

}  // namespace hf
