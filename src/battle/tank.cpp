#include "battle/tank.h"

#include <string>

#include <nlohmann/json.hpp>

#include "frontend/audio_manager.h"
#include "frontend/haptics.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/ui/image.h"
#include "shells/bullet.h"
#include "shells/explosion.h"
#include "shells/shell_buffs.h"

namespace hf {

namespace {

// Bars and icons are scene data; one that is missing is simply not drawn.
void ShowObject(const Ref<Image>& img, bool on) {
  if (img) img->gameObject()->SetActive(on);
}

void SetFill(const Ref<Image>& img, float amount) {
  if (img) img->fillAmount = amount;
}

}  // namespace

// ---------------------------------------------------------------- life

void Tank::OnCreate() {
  pwoerAdd = 10;
  hv = Vec2{0, 0};
  bulletBuffs.clear();
  // The tree is scene data: the gun is child 1, its pivot and muzzle are its children 0 and 1.
  Transform* self = transform();
  if (self->childCount() < 2 || self->GetChild(1)->childCount() < 2) {
    Debug::Log("tank " + gameObject()->name + " lacks its gun, pivot or muzzle");
    return;
  }
  gun = self->GetChild(1);
  gunTurnPoint = gun->GetChild(0);
  muzzle = gun->GetChild(1);
}

void Tank::TankStart() {
  // Placed turned about the vertical axis means facing left; any other turn is dropped.
  Quat r = transform()->rotation();
  fx = r.y == 0.0f ? 1 : -1;
  transform()->SetRotation(fx == -1 ? Quat::AngleAxis(180, Vec3{0, 1, 0}) : Quat{});
  health = maxHealth = 100;
  speed = 2;
  maxPower = 20;
  energy = maxEnergy = 100;
  magic = maxMagic = 100;
}

void Tank::TankFrame() {
  VerticalGround();
  if (canAction) {
    Move();
    Turn();
    GunTurn();
  }
}

// ---------------------------------------------------------------- turn

void Tank::GetAction() {
  canAction = true;
  TurnBegins();
  turnBegun.Invoke(this);
  energy = maxEnergy;
  ShowObject(eb_img, true);
  SetFill(e_img, 1);
  magic = magic + 30;
  if (magic > maxMagic) magic = maxMagic;
  ShowObject(mp_img, true);
  if (maxMagic > 0) SetFill(m_img, magic / maxMagic);
}

void Tank::EndAction() {
  canAction = false;
  TurnEnds();
  ShowObject(eb_img, false);
  ShowObject(mp_img, false);
  for (const auto& img : buff_imgs) ShowObject(img, false);
}

// ---------------------------------------------------------------- condition

void Tank::OnTriggerEnter(Collider& other) {
  // A wreck is destroyed once: further blasts or the dead line change nothing and score nothing.
  if (wrecked_) return;
  GameObject* o = other.gameObject();
  if (o->CompareTag("Explosion")) {
    auto* e = o->GetComponent<Explosion>();
    Hurt(e ? e->damage : 0);
    blasted.Invoke(this);
  }
  if (o->CompareTag("Bound")) hv.x = 0;
  if (o->CompareTag("DeadLine")) {
    NoteFall();
    // Taking the last hit points ends the tank; Boom asks for the next round when that is due.
    Hurt(health);
  }
}

void Tank::Hurt(int damage) {
  if (playerType == 1) {
    ShowObject(hb_img, true);
    Invoke(&Tank::HideHP, 2.0f);
  }
  health = health - damage;
  if (health < 0) health = 0;
  SetFill(h_img, static_cast<float>(health) / static_cast<float>(maxHealth));
  Events::Emit("hurt", {{"tank", rosterIndex}, {"damage", damage}, {"health", health}});
  if (playerType == 0) Haptics::HitTaken();
  if (health == 0) Boom();
}

void Tank::HideHP() { ShowObject(hb_img, false); }

void Tank::NoteFall() const {
  // Whether there was ground above the place of the fall tells a tank that sank through the
  // ground from one that drove off the world's edge.
  const Vec3 p = transform()->position();
  const bool overGround =
      static_cast<bool>(Physics2D::Raycast(Vec2{p.x, 50}, Vec2{0, -1}, 100, Layers::GetMask({"Ground"})));
  Events::Emit("fell",
               {{"tank", rosterIndex}, {"x", p.x}, {"y", p.y}, {"health", health}, {"overGround", overGround}});
}

void Tank::OnDestroyed() {
  if (canAction) turnLost.Invoke(0);
}

void Tank::Boom() {
  wrecked_ = true;
  // A tank destroyed in its own turn before it fired ends the turn here: a computer tank's
  // routine stops (a wreck never aims or fires), and the round its shot would have asked for is
  // due now. One that already fired, or that goes in another tank's turn, loses no turn: that
  // shot's request is on its way.
  if (canAction) {
    EndAction();
    StopAllRoutines();
    turnLost.Invoke(kRoundAfterLoss);
  }
  PlayCue("boom1");
  Haptics::TankDestroyed();
  Vec3 here = transform()->position();
  if (boomSmokePrefab) Destroy(Instantiate(boomSmokePrefab, here, Quat{}), 0.3f);
  Events::Emit("destroyed", {{"tank", rosterIndex}});
  // The tank's parts fly apart: every active descendant but the last one of the depth-first
  // list becomes a falling body of its own; the last one vanishes at once.
  std::vector<Transform*> parts = Runtime::ActiveHierarchy(transform());
  const size_t n = parts.size();
  for (size_t i = 1; i + 1 < n; ++i) {
    Transform* t = parts[i];
    t->SetParent(nullptr, true);
    GameObject* piece = t->gameObject();
    piece->AddComponent<Rigidbody2D>();
    piece->AddComponent<BoxCollider2D>();
    Destroy(piece, 2.0f);
  }
  if (n >= 1) Destroy(parts[n - 1]->gameObject());
  Destroy(gameObject(), 2.0f);
  destroyed.Invoke(this);
}

// ---------------------------------------------------------------- driving

void Tank::VerticalGround() {
  Vec3 p = transform()->position();
  RaycastHit hit = Physics2D::Raycast(p.xy(), Vec2{0, -1}, 50, Layers::GetMask({"Ground"}));
  if (!hit) return;  // nothing below: the physics has the tank's rotation this frame
  Vec3 n{hit.normal.x, hit.normal.y, 0};
  Vec3 r = transform()->right();
  // The right axis with its part along n removed: along the surface, on the side it points to.
  Vec3 f = Vec3::Cross(n, Vec3::Cross(r, n));
  Quat target = Quat::LookRotation(f, n);
  Quat q = Quat::Lerp(transform()->rotation(), target, 0.1f);
  if (auto* body = gameObject()->GetComponent<Rigidbody2D>()) body->MoveRotation(q);
}

void Tank::Move() {
  if (hv.x == 0 || energy <= 0) return;
  float dt = Time::DeltaTime();
  // Level step in the facing direction; the physics keeps the tank on the ground.
  transform()->Translate(Vec3{fx * speed * dt, 0, 0});
  energy = energy - 50 * dt;
  if (energy < 0) energy = 0;
  SetFill(e_img, energy / maxEnergy);
}

void Tank::Turn() {
  const int before = fx;
  if (hv.x < 0 && fx == 1) {
    transform()->SetRotation(Quat::AngleAxis(180, Vec3{0, 1, 0}));
    fx = -1;
  }
  if (hv.x > 0 && fx == -1) {
    transform()->SetRotation(Quat{});
    fx = 1;
  }
  // Setting the rotation drops any lean, the one VerticalGround asked for earlier in this frame
  // too: measured on the old facing, it would throw the turned tank to its mirror image, into
  // the slope. The body turns to the new upright facing instead.
  if (fx != before)
    if (auto* body = gameObject()->GetComponent<Rigidbody2D>()) body->MoveRotation(transform()->rotation());
}

void Tank::GunTurn() {
  if (axisY == 0) return;
  if (!gun || !gunTurnPoint) return;
  Debug::Log("开转");
  gun->RotateAround(gunTurnPoint->position(), Vec3{0, 0, 1}, axisY * 0.3f);
}

// ---------------------------------------------------------------- shot

bool Tank::SetBulletBuff(int buff) {
  // Ids are bound to the buttons in the scene; one we do not know buys nothing and costs nothing.
  const ShellBuff* row = ShellBuffs::Find(buff);
  if (!row) {
    Debug::Log("unknown shell buff " + std::to_string(buff));
    Events::Emit("buff", {{"tank", rosterIndex}, {"buff", buff}, {"ok", false}, {"magic", magic}});
    return false;
  }
  const float cost = static_cast<float>(row->magicCost);
  bool ok = false;
  if (magic - cost < 0) {
    PlayCue("error");
  } else {
    magic = magic - cost;
    SetFill(m_img, magic / maxMagic);
    if (canAction) {
      bulletBuffs.push_back(buff);
      const auto icon = static_cast<size_t>(ShellBuffs::IndexOf(buff));
      if (icon < buff_imgs.size()) ShowObject(buff_imgs[icon], true);
      PlayCue("buff");
      ok = true;
    }
  }
  Events::Emit("buff", {{"tank", rosterIndex}, {"buff", buff}, {"ok", ok}, {"magic", magic}});
  return ok;
}

void Tank::Charge() {
  if (!canAction) return;
  power = power + Time::DeltaTime() * pwoerAdd;
  if (power >= maxPower || power <= 0) pwoerAdd = -pwoerAdd;  // the charge turns round
  if (powerBar) powerBar->fillAmount = power / maxPower;
}

void Tank::OpenFire() {
  if (!canAction) return;
  PlayCue("openfire1");
  if (playerType == 0) Haptics::Fired();
  Vec3 mouth = muzzle ? muzzle->position() : transform()->position();
  Quat aim = gun ? gun->rotation() : transform()->rotation();
  if (openFireSmokePrefab) Destroy(Instantiate(openFireSmokePrefab, mouth, Quat{}), 0.3f);

  int count = 1;
  TemplateRef shell = bulletPrefab;
  // Several fans still make three shells; the last special shell queued wins.
  for (int b : bulletBuffs) {
    const ShellBuff* row = ShellBuffs::Find(b);
    if (!row) continue;
    if (row->shots > 0) count = row->shots;
    if (row->shell) {
      const int slot = ShellBuffs::SkillSlot(b);
      if (static_cast<size_t>(slot) < skills.size() && skills[static_cast<size_t>(slot)])
        shell = skills[static_cast<size_t>(slot)];
      else
        Debug::Log("no special shell for buff " + std::to_string(b));
    }
  }

  GameObject* first = nullptr;
  std::string kind = ShellBuffs::Ordinary().logName;
  if (shell) {
    for (int k = 0; k < count; ++k) {
      // 0 for the first shell, -10 for the second, +10 for the third.
      const int fan = (k + 1) / 2;  // 0, 1, 1: the second and third shells share one spread
      float a = (k % 2 == 0 ? 1.0f : -1.0f) * 10.0f * static_cast<float>(fan);
      GameObject* copy = Instantiate(shell, mouth, aim);
      Transform& t = copy->transform();
      // Turn about the shell's own (0, 0, -1): -10 lifts it above the barrel whichever way it faces.
      t.SetRotation(t.rotation() * Quat::AngleAxis(a, Vec3{0, 0, -1}));
      copy->layer = gameObject()->layer;
      Vec3 right = t.right();
      if (auto* body = copy->GetComponent<Rigidbody2D>())
        body->SetVelocity(Vec2{right.x * power, right.y * power});
      if (auto* bullet = copy->GetComponent<Bullet>()) bullet->velocity = right * power;
      if (k == 0) {
        first = copy;
        if (auto* bullet = copy->GetComponent<Bullet>()) kind = bullet->shellName;
      }
    }
  } else {
    Debug::Log("tank " + gameObject()->name + " has no shell template");
  }
  nlohmann::json shot = {{"tank", rosterIndex}, {"count", count}, {"shell", kind},
                         {"power", power},      {"x", mouth.x},   {"y", mouth.y}};
  if (person > 0) shot["person"] = person;
  Events::Emit("shot", shot);

  bulletBuffs.clear();
  power = 0;
  pwoerAdd = 10;
  if (powerBar) powerBar->fillAmount = 0;
  EndAction();
  fired.Invoke(first ? &first->transform() : nullptr);
}

}  // namespace hf
