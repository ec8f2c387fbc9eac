/*
 * Shows floating numbers for lost health and gained score by comparing each frame's values with
 * those kept from the frame before. OnStart takes the first readings; OnLateFrame passes the
 * changes to Add, then ages, fades and moves the numbers in live_ and removes the expired ones. In
 * Add, a null tank stands for the score.
 */
#include "hud/hit_numbers.h"

#include <algorithm>
#include <string>

#include "battle/game.h"
#include "battle/tank.h"
#include "hud/battle_watch.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace hf {

namespace {
// "-30" for a hurt, "+10" for a score gain.
std::string Signed(bool hurt, int amount) {
  std::string s(1, hurt ? '-' : '+');
  s += std::to_string(amount);
  return s;
}
constexpr Color kHurt{1.0f, 0.35f, 0.25f, 1};
constexpr Color kGain{1.0f, 0.86f, 0.25f, 1};
constexpr Vec2 kSize{200, 60};
}  // namespace

void HitNumbers::OnStart() {
  for (Tank* t : BattleWatch::LiveTanks()) health_[t] = t->GetHealth();
  if (Game::instance) score_ = Game::instance->GetScore();
}

void HitNumbers::Add(Tank* tank, int amount, Vec3 world) {
  if (!canvas) return;
  // Losses of 10 and 20 in quick succession show as one -30. The age is not reset, so the merged
  // number still ends on the first one's time.
  for (Floating& f : live_)
    if (f.tank == tank && f.age < kMergeSeconds) {
      f.amount += amount;
      f.label.Set(Signed(tank != nullptr, f.amount));
      return;
    }
  Floating f;
  const bool onTank = tank != nullptr;
  f.label = HudLabel::Make(Runtime::Current(), "HitNumber" + std::to_string(made_++), canvas->transform(),
                           onTank ? Vec2{0, 0} : Vec2{0.5f, 1}, scoreAnchorOffset, kSize, onTank ? 44 : 36,
                           onTank ? kHurt : kGain);
  f.label.Set(Signed(onTank, amount));
  f.world = world;
  f.tank = tank;
  f.amount = amount;
  live_.push_back(f);
}

void HitNumbers::OnLateFrame() {
  // New hurts: every tank whose hit points fell since the last frame (tanks first seen now and
  // tanks at full health have lost nothing).
  for (GameObject* o : Runtime::Current().FindWithTag("Tank")) {
    auto* t = o->GetComponent<Tank>();
    if (!t) continue;
    auto [it, fresh] = health_.try_emplace(t, t->GetHealth());
    if (!fresh && t->GetHealth() < it->second)
      Add(t, it->second - t->GetHealth(), t->transform()->position() + Vec3{0, 0.9f, 0});
    // Stored after a rise too, so the next loss counts from the healed value: 50, 60, 55 shows -5.
    it->second = t->GetHealth();
  }
  if (Game::instance) {
    const int s = Game::instance->GetScore();
    if (s > score_) Add(nullptr, s - score_, Vec3{});
    score_ = s;
  }

  const float dt = Time::DeltaTime();
  Camera* cam = Camera::main();
  // The lower bound keeps the divisions below from dividing by zero.
  const float scale = canvas ? std::max(1e-3f, canvas->scaleFactor()) : 1.0f;
  for (Floating& f : live_) {
    f.age += dt;
    const float u = std::clamp(f.age / kSeconds, 0.0f, 1.0f);
    // Opaque for the first two thirds of its life, then fades evenly: u = 0.8 gives 0.6.
    f.label.SetAlpha(std::clamp((1 - u) * 3, 0.0f, 1.0f));
    if (f.tank) {
      // Follows the camera: the number stays over the place of the hit as the view moves.
      const Vec3 p = cam ? cam->WorldToScreenPoint(f.world + Vec3{0, kRise * u, 0}) : Vec3{};
      // Screen pixels become canvas units, and half the label's size (100, 30) is taken off to
      // centre it.
      f.label.MoveTo(Vec2{p.x / scale - kSize.x / 2, p.y / scale - kSize.y / 2});
    } else {
      f.label.MoveTo(scoreAnchorOffset + Vec2{0, kScoreRise * u});
    }
  }
  for (auto it = live_.begin(); it != live_.end();) {
    if (it->age >= kSeconds) {
      Destroy(it->label.text->gameObject());
      Destroy(it->label.shadow->gameObject());
      // erase returns the following entry, so only the other branch steps forward.
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hf
