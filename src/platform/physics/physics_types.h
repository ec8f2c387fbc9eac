#pragma once
// Plain data shared by the bodies, the colliders and the queries.
#include <vector>

#include "platform/core/math.h"

namespace hf {

class Collider;
class GameObject;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

// Mixed per contact as Box2D does: friction by geometric mean, bounciness by maximum.
struct PhysicsMaterial {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

// A contact that began during the last physics step, as seen from one of its two objects.
struct Contact {
  Collider* collider = nullptr;  // this object's collider
  Collider* other = nullptr;     // the other collider
  GameObject* otherObject = nullptr;
  std::vector<Vec2> points;  // world contact points (at least one)
  Vec2 normal;               // world normal, pointing from the other towards this object
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace hf
