/*
 * Works once a frame, after the tanks have moved: it first takes back a step of the tank in turn
 * that closes in on a friend, then eases crowded friends apart, and last records where each live
 * tank stands. The record must come last, because the next frame measures the driver's step from
 * it.
 */
#include "scenes/tank_spacing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/tank.h"
#include "hud/battle_watch.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace hf {

void TankSpacing::OnLateFrame() {
  const std::vector<Tank*> live = BattleWatch::LiveTanks();
  if (Tank* mover = BattleWatch::TankInTurn()) {
    // A tank with no recorded x, as on the first frame, has no step to take back.
    auto prev = lastX_.find(mover);
    if (prev != lastX_.end()) {
      Vec3 p = mover->transform()->position();
      for (Tank* other : live) {
        // Tanks of the two sides meet as bodies already (and a computer tank backs off on contact).
        if (other == mover || other->gameObject()->layer != mover->gameObject()->layer) continue;
        const Vec3 o = other->transform()->position();
        if (std::fabs(p.y - o.y) > kSameLevel) continue;
        // With a friend at x 5, a step from 3.9 to 4.0 cuts the gap from 1.1 to 1.0 and is undone.
        // A step that widens the gap is kept, so a tank already too close can still drive away.
        const float now = std::fabs(p.x - o.x), before = std::fabs(prev->second - o.x);
        if (now < kMinGap && now < before) {
          p.x = prev->second;
          mover->transform()->SetPosition(p);
          break;
        }
      }
    }
  }
  EaseApart(live, BattleWatch::TankInTurn());
  // Rebuilt from nothing, so tanks no longer live leave no stale pointers behind as keys.
  lastX_.clear();
  for (Tank* t : live) lastX_[t] = t->transform()->position().x;
}

void TankSpacing::EaseApart(const std::vector<Tank*>& live, const Tank* inTurn) {
  const float step = kEaseSpeed * Time::DeltaTime();
  if (step <= 0) return;
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      Tank* a = live[i];
      Tank* b = live[j];
      if (a->gameObject()->layer != b->gameObject()->layer) continue;
      // Read afresh for each pair, so a push from an earlier pair counts here.
      Vec3 pa = a->transform()->position(), pb = b->transform()->position();
      if (std::fabs(pa.y - pb.y) > kSameLevel) continue;
      const float gap = std::fabs(pa.x - pb.x);
      if (gap >= kMinGap) continue;
      // Apart along x; two tanks on the very same spot part by their order in the roster.
      const float dir = pa.x <= pb.x ? -1.0f : 1.0f;
      const float need = kMinGap - gap;
      const bool moveA = a != inTurn, moveB = b != inTurn;
      // At a gap of 0.85 the need is 0.20: 0.10 each, or all of it for the friend of the tank in
      // turn, capped at 0.025 in a frame of 1/60 second. At most one of the pair is in turn, so
      // the divisor is 1 or 2.
      const float share = std::min(need / static_cast<float>(moveA + moveB), step);
      if (moveA) {
        pa.x += dir * share;
        a->transform()->SetPosition(pa);
      }
      if (moveB) {
        pb.x -= dir * share;
        b->transform()->SetPosition(pb);
      }
    }
}

}  // namespace hf
