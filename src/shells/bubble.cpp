#include "shells/bubble.h"

#include <nlohmann/json.hpp>

#include "frontend/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_types.h"
#include "platform/render/sprite_animation.h"

namespace hf {

void Bubble::OnCreate() { anim = Ref<SpriteAnimation>(gameObject()->GetComponent<SpriteAnimation>()); }

void Bubble::OnStart() {
  // Bullet::OnStart is not called, so its shorter 5 s limit does not apply here.
  Destroy(gameObject(), 10.0f);
  transform()->SetRotation(Quat{});
  health = 3;
}

void Bubble::OnFrame() {}

void Bubble::OnContact(const Contact& contact) {
  // Gone after its third burst, even if more contacts began in the same step.
  if (health <= 0) return;
  if (anim) anim->enabled = true;
  health -= 1;
  if (health == 0) Destroy(gameObject());
  AudioManager::instance->Play("bubble");
  SpawnExplosion();
  const Vec2 point = contact.points.empty() ? transform()->position().xy() : contact.points.front();
  // A burst never cuts the ground.
  Events::Emit(
      "impact",
      {{"shell", shellName}, {"x", point.x}, {"y", point.y}, {"ground", false}, {"radius", explosionRadius}});
}

}  // namespace hf
