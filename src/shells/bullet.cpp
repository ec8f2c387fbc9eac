#include "shells/bullet.h"

#include <nlohmann/json.hpp>

#include "frontend/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_types.h"
#include "shells/explosion.h"
#include "shells/physics_util.h"
#include "terrain/destructible_sprite.h"

namespace hf {

void Bullet::OnStart() {
  // A shell that never touches anything (it left the battlefield) goes quietly.
  Destroy(gameObject(), 5.0f);
}

void Bullet::OnFrame() { FacingStep(); }

void Bullet::OnContact(const Contact& contact) { Impact(contact); }

void Bullet::FacingStep() {
  const float dt = Time::DeltaTime();
  velocity.y = velocity.y + gravity * dt;
  const Vec3 current = transform()->position();
  const Vec3 p1 = PhysicsUtil::GetParabolaNextPosition(current, velocity, gravity, dt);
  // Same velocity for the second stretch: the chord over two frames gives the nose a little lead.
  const Vec3 p2 = PhysicsUtil::GetParabolaNextPosition(p1, velocity, gravity, dt);
  transform()->SetRotation(Quat::FromToRotation(Vec3{1, 0, 0}, p2 - current));
}

void Bullet::Impact(const Contact& contact) {
  // Several contacts can begin in one physics step; only the first one is the impact.
  if (impacted_) return;
  impacted_ = true;

  const Vec2 point = contact.points.empty() ? transform()->position().xy() : contact.points.front();
  bool crater = false;
  // Whether ground lies below the side the shell struck from, before its crater changes it: a
  // shell that strikes a face from underneath with ground below it came up from a pocket of air
  // (a crater's overhang); with none below, it came from beneath the whole ground.
  const Vec2 from = point + contact.normal * 0.05f;
  const bool groundBelow =
      static_cast<bool>(Physics2D::Raycast(from, Vec2{0, -1}, 50, Layers::GetMask({"Ground"})));
  GameObject* other = contact.otherObject;
  if (other && other->layer == Layers::NameToLayer("Ground")) {
    if (auto* ground = other->GetComponent<DestructibleSprite>()) {
      ground->ApplyDamage(point, explosionRadius);
      crater = true;
    }
  }
  AudioManager::instance->Play("hit");
  SpawnExplosion();
  Events::Emit("impact", {{"shell", shellName},
                          {"x", point.x},
                          {"y", point.y},
                          {"ground", crater},
                          {"radius", explosionRadius},
                          // Which way the struck surface faces: below 0 it was struck from underneath.
                          {"ny", contact.normal.y},
                          {"groundBelow", groundBelow}});
  Destroy(gameObject());
}

GameObject* Bullet::SpawnExplosion() {
  if (!explosionPrefab) return nullptr;
  GameObject* boom = Instantiate(explosionPrefab, transform()->position(), Quat{});
  // Whole-number quotient on purpose: 45 gives 1, below 30 gives an explosion that reaches nothing.
  const int wholeThirties = explosionRadius / 30;
  const float factor = static_cast<float>(wholeThirties);
  boom->transform().SetLocalScale(boom->transform().localScale() * factor);
  if (auto* e = boom->GetComponent<Explosion>()) e->damage = damage;
  Destroy(boom, 0.4f);
  return boom;
}

}  // namespace hf
