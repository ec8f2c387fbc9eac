#include "hud/turn_cue.h"

#include <algorithm>
#include <cmath>

#include "battle/tank.h"
#include "frontend/person_names.h"
#include "frontend/texts.h"
#include "hud/battle_watch.h"
#include "platform/core/game_object.h"
#include "platform/core/portable_math.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hf {

void TurnCue::OnLateFrame() {
  Tank* now = BattleWatch::TankInTurn();
  if (now && now != inTurn_.get()) {
    // A new turn: the banner speaks to the human when it is theirs, and names the side otherwise.
    bannerAge_ = 0;
    const bool human = now->GetPlayerType() == 0;
    // In a hot-seat battle every person is "you": the banner names whose turn it is.
    bannerText.Set(now->person > 0 ? PersonNames::Name(now->person)
                                   : Texts::Get(human                        ? "your_turn"
                                                : BattleWatch::IsEnemy(*now) ? "turn_of"
                                                                             : "ally_turn"));
    if (banner)
      banner->color = human                        ? Color{1, 0.78f, 0.2f, 1}
                      : BattleWatch::IsEnemy(*now) ? Color{0.9f, 0.3f, 0.25f, 1}
                                                   : Color{0.3f, 0.55f, 0.95f, 1};
  }
  inTurn_ = Ref<Tank>(now);

  if (arrow) {
    arrow->gameObject()->SetActive(now != nullptr);
    if (now) {
      const float bob = 0.12f * pm::Sin(static_cast<float>(age_) * 6.0f);
      arrow->transform()->SetPosition(now->transform()->position() + Vec3{0, 1.35f + bob, 0});
    }
  }

  bannerAge_ += Time::DeltaTime();
  age_ += Time::DeltaTime();
  if (banner) {
    const bool on = bannerAge_ < kBannerSeconds;
    banner->gameObject()->SetActive(on);
    // In quickly, out over the last third.
    const float a = std::clamp((kBannerSeconds - bannerAge_) / (kBannerSeconds / 3), 0.0f, 1.0f);
    banner->color.a = 0.95f * a;
    if (bannerText.text) bannerText.SetAlpha(a);
  }
}

}  // namespace hf
