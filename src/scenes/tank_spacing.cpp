#include "scenes/tank_spacing.h"

#include <cmath>
#include <vector>

#include "battle/tank.h"
#include "hud/battle_watch.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace hf {

void TankSpacing::OnLateFrame() {
  const std::vector<Tank*> live = BattleWatch::LiveTanks();
  if (Tank* mover = BattleWatch::TankInTurn()) {
    auto prev = lastX_.find(mover);
    if (prev != lastX_.end()) {
      Vec3 p = mover->transform()->position();
      for (Tank* other : live) {
        // Tanks of the two sides meet as bodies already (and a computer tank backs off on contact).
        if (other == mover || other->gameObject()->layer != mover->gameObject()->layer) continue;
        const Vec3 o = other->transform()->position();
        if (std::fabs(p.y - o.y) > kSameLevel) continue;
        const float now = std::fabs(p.x - o.x), before = std::fabs(prev->second - o.x);
        if (now < kMinGap && now < before) {
          p.x = prev->second;
          mover->transform()->SetPosition(p);
          break;
        }
      }
    }
  }
  lastX_.clear();
  for (Tank* t : live) lastX_[t] = t->transform()->position().x;
}

}  // namespace hf
