#include "terrain/shoot_projectile.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"

namespace hf {

void ShootProjectile::OnFrame() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* camera = Camera::main();
  if (!camera || !spawnPosition || !projectilePrefab) {
    Debug::Log("ShootProjectile: needs a main camera, a spawn position and a projectile; no shot");
    return;
  }
  const Vec3 spawn = spawnPosition->position();
  const Vec3 s = camera->WorldToScreenPoint(spawn);
  const Vec2 m = Input::mousePosition();
  // The depth of the spawn point counts in the length, so the aim's x and y come out shorter
  // than a unit vector when the spawn point is not on the screen plane.
  const Vec3 d = Vec3{m.x, m.y, 0} - s;
  const float length = d.Length();
  const Vec3 n = length > 0.00001f ? d / length : Vec3{};
  GameObject* shot = runtime().Instantiate(projectilePrefab, spawn, Quat{});
  if (!shot) return;
  if (auto* body = shot->GetComponent<Rigidbody2D>()) body->SetVelocity(body->velocity() + Vec2{n.x, n.y} * force);
}

}  // namespace hf
