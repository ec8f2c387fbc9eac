#include "hud/outcome_banner.h"

#include <algorithm>

#include "battle/game.h"
#include "battle/tank.h"
#include "frontend/person_names.h"
#include "frontend/texts.h"
#include "hud/battle_watch.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hf {

void OutcomeBanner::OnLateFrame() {
  if (shown_) {
    // A short swell as it arrives.
    age_ += Time::DeltaTime();
    const float k = std::clamp(age_ / 0.25f, 0.0f, 1.0f);
    if (plate) plate->color.a = 0.95f * k;
    label.SetAlpha(k);
    return;
  }
  bool friends = false, enemies = false;
  for (Tank* t : BattleWatch::LiveTanks()) (BattleWatch::IsEnemy(*t) ? enemies : friends) = true;
  // Before the roster is built there is only the human's tank: nothing is settled yet.
  if (friends && enemies) seenBothSides_ = true;
  if (!seenBothSides_ || (friends && enemies)) return;
  shown_ = true;
  won_ = !enemies;
  // Several people: no side is "ours", so the banner names who won.
  const bool people = Game::instance && Game::instance->hotseat();
  label.Set(people ? PersonNames::Winners(Game::instance->Winners(won_))
                   : Texts::Get(won_ ? "victory" : "defeat"));
  if (people) {
    label.text->fontSize = kPeopleSize;
    if (label.shadow) label.shadow->fontSize = kPeopleSize;
  }
  // Someone at the device won a hot-seat battle: the winners' colours.
  const bool cheer = won_ || people;
  label.text->color = cheer ? Color{1, 0.9f, 0.3f, 1} : Color{1, 0.45f, 0.4f, 1};
  if (plate) {
    plate->color = cheer ? Color{0.2f, 0.6f, 0.25f, 0} : Color{0.55f, 0.12f, 0.12f, 0};
    plate->gameObject()->SetActive(true);
  }
  label.SetAlpha(0);
}

}  // namespace hf
