/*
 * Rebuilds the aim label each late frame from the gun's direction and the charged power, and hides
 * it when the human has no tank, turn or gun.
 */
#include "hud/aim_readout.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "battle/player.h"
#include "frontend/texts.h"
#include "hud/battle_watch.h"
#include "platform/core/portable_math.h"
#include "platform/core/transform.h"

namespace hf {

void AimReadout::OnLateFrame() {
  Player* me = BattleWatch::Human();
  const bool on = me && me->CanAction() && me->GetGun();
  label.Show(on);
  if (!on) return;
  // Elevation above the way the tank faces, whatever the slope it stands on.
  const Vec3 r = me->GetGun()->right();
  // Multiplying x by GetFx() mirrors a left-facing gun: r = (-1, 1) with -1 gives Atan2(1, 1),
  // 45°, not 135°.
  const float deg = pm::Atan2(r.y, r.x * static_cast<float>(me->GetFx())) * 180.0f / std::numbers::pi_v<float>;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s %.0f°   %s %.1f", Texts::Get("angle").c_str(), deg,
                Texts::Get("power").c_str(), me->GetPower());
  label.Set(buf);
}

}  // namespace hf
