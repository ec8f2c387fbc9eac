#include "shells/rocket.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigidbody2d.h"

namespace hf {

void Rocket::OnStart() {
  speed = 9;
  enemyLayer = Layers::LayerToName(gameObject()->layer) == "Player" ? "Enemy" : "Player";
  // Without this a rocket that never finds anyone and never touches anything would fly forever.
  Invoke(&Rocket::ExpireIfNothingFound, kLifeWithoutTarget);
}

void Rocket::OnFrame() {
  if (isFind) {
    Glide();
  } else {
    FacingStep();
    Search();
  }
  Steer();
}

void Rocket::OnContact(const Contact& contact) { Impact(contact); }

void Rocket::Search() {
  Debug::Log(enemyLayer);
  const Vec3 p = transform()->position();
  const auto found = Physics2D::OverlapCircleAll(p.xy(), kSearchRadius, Layers::GetMask({enemyLayer}));
  if (found.empty()) return;
  Debug::Log("发现敌人");
  // Where the target stood at this moment; it is not followed afterwards.
  aim = found.front()->gameObject()->transform().position();
  isFind = true;
  if (auto* body = gameObject()->GetComponent<Rigidbody2D>()) {
    body->SetGravityScale(0);
    body->SetVelocity(Vec2{0, 0});
  }
  fx = aim.x <= p.x ? 1 : 0;
}

void Rocket::Glide() {
  // 9 units a second along the nose, moved by the body's velocity rather than by shifting the
  // transform: a shift skips past a surface that the physics then never meets, a velocity is
  // swept by the physics step, so the rocket strikes the ground it flies into.
  const Vec3 along = transform()->right() * speed;
  if (auto* body = gameObject()->GetComponent<Rigidbody2D>())
    body->SetVelocity(along.xy());
  else
    transform()->Translate(along * Time::DeltaTime());
}

void Rocket::Steer() {
  if (aim.SqrLength() < 9.9999994e-11f) return;
  const Vec3 p = transform()->position();
  Vec3 d = fx == 1 ? p - aim : aim - p;
  d.z = 0;
  const Vec3 r = transform()->right();
  const float root = std::sqrt(r.SqrLength() * d.SqrLength());
  float a = 0;
  if (root >= 1e-15f) {
    a = pm::Acos(std::clamp(Vec3::Dot(r, d) / root, -1.0f, 1.0f)) * kRad2Deg;
    if (Vec3::Cross(r, d).z < 0) a = -a;
  }
  // Measured from the nose but applied from no rotation: the nose settles half-way between the
  // horizontal and d's direction.
  const Quat target = Quat::AngleAxis(a, Vec3{0, 0, 1});
  const float t = std::min(5.0f * Time::DeltaTime(), 1.0f);
  transform()->SetRotation(Quat::Lerp(transform()->rotation(), target, t));
}

void Rocket::ExpireIfNothingFound() {
  if (!isFind) Destroy(gameObject());
}

}  // namespace hf
