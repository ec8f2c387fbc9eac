#include "shells/shell_buffs.h"

#include <array>

#include "art/battle_art.h"
#include "platform/core/game_object.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/render/sprite_animation.h"
#include "shells/bomb.h"
#include "shells/bubble.h"
#include "shells/bullet.h"
#include "shells/rocket.h"

namespace hf {

namespace {

Bullet* EquipBullet(GameObject* o) { return o->AddComponent<Bullet>(); }

// A bomb is an ordinary shell with a Bomb beside it, which cuts its own crater.
Bullet* EquipBomb(GameObject* o) {
  Bullet* b = o->AddComponent<Bullet>();
  o->AddComponent<Bomb>();
  return b;
}

Bullet* EquipBubble(GameObject* o) {
  if (auto* c = o->GetComponent<CircleCollider2D>()) c->SetMaterial(PhysicsMaterial{0.2f, 0.75f});
  // The wobble starts at the first bounce.
  auto* anim = o->AddComponent<SpriteAnimation>();
  anim->frames = BattleArt::BubbleFrames();
  anim->frameRate = 10;
  anim->loop = true;
  anim->enabled = false;
  return o->AddComponent<Bubble>();
}

Bullet* EquipRocket(GameObject* o) { return o->AddComponent<Rocket>(); }

// Values tuned by play: the bomb's scale-2 blast is wider, and it cuts a crater of its own; the
// bubble bursts up to three times.
constexpr ShellKind kShell{"Shell", "Bullet", &BattleArt::Shell, 0.065f, 0.2f, 45, 30, &EquipBullet};
constexpr ShellKind kBomb{"BombShell", "Bomb", &BattleArt::BombShell, 0.11f, 0.4f, 60, 40, &EquipBomb};
constexpr ShellKind kBubble{
    "BubbleShell", "Bubble", [] { return BattleArt::BubbleFrames().front(); }, 0.17f, 0.1f, 30, 15, &EquipBubble};
constexpr ShellKind kRocket{"RocketShell", "Rocket", &BattleArt::RocketShell, 0.07f, 0.25f, 45, 35, &EquipRocket};

// The computer: 40 in 100 aims buy no special shell, 20 a bomb, 20 a bubble, 20 a rocket; three in
// ten buy the triple shot too and lob higher for it.
constexpr std::array<ShellBuff, 4> kBuffs{{
    {1, 10, 3, nullptr, true, 2, &BattleArt::IconTripleShot, "help_triple_shot", 0.7f, 1.0f, 7},
    {2, 50, 0, &kBomb, false, 1, &BattleArt::IconBomb, "help_bomb", 0.4f, 0.6f, 0},
    {3, 50, 0, &kBubble, false, 1, &BattleArt::IconBubble, "help_bubble", 0.6f, 0.8f, 0},
    {4, 50, 0, &kRocket, false, 1, &BattleArt::IconRocket, "help_rocket", 0.8f, 1.0f, 0},
}};

constexpr int CountSpecials() {
  int n = 0;
  for (const ShellBuff& b : kBuffs) n += b.shell != nullptr;
  return n;
}

constexpr std::array<const ShellBuff*, CountSpecials()> MakeSpecials() {
  std::array<const ShellBuff*, CountSpecials()> out{};
  size_t k = 0;
  for (const ShellBuff& b : kBuffs)
    if (b.shell) out[k++] = &b;
  return out;
}

constexpr auto kSpecials = MakeSpecials();

// The ids are the rows' numbers: IndexOf depends on it.
constexpr bool IdsInOrder() {
  for (size_t i = 0; i < kBuffs.size(); ++i)
    if (kBuffs[i].id != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(IdsInOrder(), "shell buff ids run 1, 2, ... in the table's order");

}  // namespace

const ShellKind& ShellBuffs::Ordinary() { return kShell; }

std::span<const ShellBuff> ShellBuffs::All() { return kBuffs; }

const ShellBuff* ShellBuffs::Find(int id) {
  if (id < 1 || static_cast<size_t>(id) > kBuffs.size()) return nullptr;
  return &kBuffs[static_cast<size_t>(id - 1)];
}

int ShellBuffs::SkillSlot(int id) {
  for (size_t k = 0; k < kSpecials.size(); ++k)
    if (kSpecials[k]->id == id) return static_cast<int>(k);
  return -1;
}

std::span<const ShellBuff* const> ShellBuffs::Specials() { return kSpecials; }

Bullet* ShellBuffs::Equip(const ShellKind& kind, GameObject* body) {
  Bullet* b = kind.equip(body);
  b->shellName = kind.logName;
  b->explosionRadius = kind.explosionRadius;
  b->damage = kind.damage;
  return b;
}

}  // namespace hf
