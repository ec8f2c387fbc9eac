#include "shells/bomb.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_types.h"
#include "terrain/destructible_sprite.h"

namespace hf {

void Bomb::OnContact(const Contact& contact) {
  GameObject* other = contact.otherObject;
  // The tag, not the layer: the Bullet beside this one tests the layer for its own crater.
  if (done_ || !other || !other->CompareTag("Ground")) return;
  done_ = true;
  const Vec2 point = contact.points.empty() ? transform()->position().xy() : contact.points.front();
  bool crater = false;
  if (auto* ground = other->GetComponent<DestructibleSprite>()) {
    ground->ApplyDamage(point, kCraterRadius);
    crater = true;
  }
  Events::Emit("impact",
               {{"shell", "Bomb"}, {"x", point.x}, {"y", point.y}, {"ground", crater}, {"radius", kCraterRadius}});
  Destroy(gameObject());
}

}  // namespace hf
