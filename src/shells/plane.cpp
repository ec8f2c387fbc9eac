/*
 * Moves along its right axis each frame, then tests the new x against the drop window; a flag
 * cleared at the first drop limits it to one crate.
 */
#include "shells/plane.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace hf {

void Plane::OnStart() {
  haveAirdrop = true;
  // By then it is 80 units from its start, far outside the battlefield.
  Destroy(gameObject(), kLifetime);
}

void Plane::OnFrame() {
  Move();
  CheckPos();
}

void Plane::Move() { transform()->Translate(transform()->right() * speed * Time::DeltaTime()); }

void Plane::CheckPos() {
  const float x = transform()->position().x;
  // At speed 5 the 0.6-wide window takes 0.12 s, so several frames can fall inside it.
  if (x >= -kDropHalfWidth && x <= kDropHalfWidth && haveAirdrop) Airdrop();
}

void Plane::Airdrop() {
  haveAirdrop = false;
  const Vec3 p = transform()->position();
  if (gift) Instantiate(gift, p, Quat{});
  Events::Emit("crate", {{"x", p.x}, {"y", p.y}});
}

}  // namespace hf
