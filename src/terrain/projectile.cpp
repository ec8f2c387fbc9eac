/*
 * The crater is cut in OnDestroyed, so removal for whatever reason sets it off; a trigger hit
 * merely requests that removal.
 */
#include "terrain/projectile.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "terrain/destructible_sprite.h"

namespace hf {

void Projectile::OnPhysicsStep() {
  Rigidbody2D* body = gameObject()->GetComponent<Rigidbody2D>();
  if (!body) return;
  const Vec3 up = transform()->up();
  // The push follows the object's own axes: straight down when unrotated, sideways after a quarter
  // turn.
  body->AddForce(Vec2{-up.x, -up.y}, ForceMode::Force);
}

void Projectile::OnTriggerEnter(Collider& other) {
  if (dead) return;
  GameObject* obj = other.gameObject();
  if (obj && obj->layer == Layers::NameToLayer("Level")) runtime().Destroy(gameObject());
}

void Projectile::OnDestroyed() {
  const Vec3 q = transform()->position();
  const Vec2 centre{q.x, q.y};
  // The default radius of 40 searches 0.4 units around the centre, while ApplyDamage gets the 40
  // itself, as it counts in pixels.
  for (Collider* c : Physics2D::OverlapCircleAll(centre, static_cast<float>(explosionRadius) / 100.0f)) {
    GameObject* obj = c ? c->gameObject() : nullptr;
    // Something going away in the same removal (a scene unload) is no longer there to damage.
    if (!obj || !obj->lifeToken()->alive) continue;
    if (auto* sprite = obj->GetComponent<DestructibleSprite>()) sprite->ApplyDamage(centre, explosionRadius);
  }
}

}  // namespace hf
