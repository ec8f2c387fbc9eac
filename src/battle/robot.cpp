#include "battle/robot.h"

#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_types.h"
#include "shells/physics_util.h"
#include "shells/shell_buffs.h"

namespace hf {

void Robot::OnStart() {
  TankStart();
  playerType = 1;
  enemyLayer = Layers::LayerToName(gameObject()->layer) == "Player" ? "Enemy" : "Player";
}

void Robot::OnFrame() {
  ChangeAxisY();
  AddPower();
  TankFrame();
}

void Robot::OnContact(const Contact& contact) {
  GameObject* other = contact.otherObject;
  if (!other) return;
  if (other->CompareTag("Bullet")) hit_me = true;
  if (other->CompareTag("Tank")) hv.x = -hv.x;  // back off the other tank
}

void Robot::BeginAction() { StartRoutine(Action()); }

int Robot::ChooseWander(bool hitMe, float x) {
  int a = Random::Range(-1, 2);
  // A robot that was hit never stands still.
  if (hitMe) a = Random::Range(1, 3) == 1 ? -1 : 1;
  if (a == -1 && x < -18) a = hitMe ? 1 : Random::Range(0, 2);
  if (a == 1 && x > 18) a = hitMe ? -1 : Random::Range(-1, 1);
  return a;
}

Routine Robot::Action() {
  Debug::Log("轮到我啦");
  int a = ChooseWander(hit_me, transform()->position().x);
  hit_me = false;
  hv.x = static_cast<float>(a);
  co_await Wait(2.0f);  // a full energy bar lasts exactly this long

  hv.x = 0;
  Vec3 aim = FindAim();
  lastAim = aim;
  hv.x = transform()->position().x > aim.x ? -1.0f : 1.0f;  // face the target
  co_await Wait(0.5f);

  hv.x = 0;
  CountAngle(aim);
}

Vec3 Robot::FindAim() const {
  const Vec3 here = transform()->position();
  const uint32_t mask = Layers::GetMask({enemyLayer});
  std::vector<Collider*> near = Physics2D::OverlapCircleAll(here.xy(), 100, mask);
  if (!near.empty()) return near.front()->gameObject()->transform().position();

  // Nothing of the other side within reach: the nearest tank of that side, wherever it is, so
  // that the turn still ends with a shot.
  const int layer = Layers::NameToLayer(enemyLayer);
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* o : runtime().FindWithTag("Tank")) {
    if (o->layer != layer || o->destroyRequested() || !o->activeInHierarchy()) continue;
    float d = Vec3::Distance(o->transform().position(), here);
    if (d < bestDistance) {
      bestDistance = d;
      best = o;
    }
  }
  if (best) return best->transform().position();
  // No tank of the other side at all (the next round start ends the battle): lob ahead.
  return here + Vec3{10.0f * static_cast<float>(fx), 0, 0};
}

void Robot::CountAngle(Vec3 aim) {
  if (beginTurn) return;
  YThanAim = Random::Range(3.0f, 7.0f);
  // One draw weighs every buff (shells/shell_buffs.h), bought in the table's order.
  const float r = Random::Range(0.0f, 1.0f);
  for (const ShellBuff& buff : ShellBuffs::All()) {
    if (!(r > buff.robotAbove && r <= buff.robotUpTo)) continue;
    if (buff.robotApex > 0) YThanAim = buff.robotApex;
    SetBulletBuff(buff.id);
  }

  const float g = std::fabs(Physics2D::gravity().y);
  const Vec3 from = muzzle ? muzzle->position() : transform()->position();
  velocity = PhysicsUtil::GetParabolaInitVelocity(from, aim, YThanAim, -g);
  const Vec3 dir = velocity.Normalized();
  // The launch speed; 0/0 when the target is straight above or below, and then the charge
  // runs to the top before the shot.
  need_power = velocity.x / dir.x;
  const float gunY = gun ? gun->right().y : 0.0f;
  axisY = (gunY > dir.y ? -3.0f : 3.0f) * static_cast<float>(fx);
  beginTurn = true;
  launchAhead_ = LaunchDirectionAhead();
}

bool Robot::LaunchDirectionAhead() const {
  if (!gun) return false;
  // Positive axisY turns the gun counterclockwise on screen, where the launch direction is ahead
  // when it lies counterclockwise of the barrel.
  return Vec3::Cross(gun->right(), velocity.Normalized()).z * axisY > 0;
}

void Robot::ChangeAxisY() {
  if (!beginTurn || !gun) return;
  const Vec3 dir = velocity.Normalized();
  // On a still tank the barrel, stepping 0.9 degrees a frame, always comes within a hundredth of
  // the launch direction. A tank rocking on a nub of ground adds its own turn to the barrel's and
  // can carry it over that window on every pass, and the turn would never end; so the gun is also
  // laid in the frame in which it passes the launch direction (on its side, not the opposite one).
  const bool ahead = LaunchDirectionAhead();
  const bool passed = launchAhead_ && !ahead && Vec3::Dot(gun->right(), dir) > 0;
  launchAhead_ = ahead;
  if (Vec3::Distance(gun->right(), dir) < 0.01f || passed) {
    Debug::Log("停止");
    axisY = 0;
    beginTurn = false;
    beginAddPower = true;
  }
}

void Robot::AddPower() {
  if (!beginAddPower) return;
  Charge();
  if (power >= need_power || power >= maxPower) {
    OpenFire();
    beginAddPower = false;
  }
}

}  // namespace hf
