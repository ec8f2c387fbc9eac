#include "hud/hand_over.h"

#include <nlohmann/json.hpp>

#include "battle/tank.h"
#include "frontend/person_names.h"
#include "frontend/texts.h"
#include "hud/battle_watch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"

namespace hf {

void HandOver::OnFrame() {
  if (!shown_) return;
  if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter)) Dismiss();
}

void HandOver::OnLateFrame() {
  if (shown_) {
    // Nothing moves until the person taps, whatever else asked for time to run on.
    Time::SetPaused(true);
    return;
  }
  Tank* now = BattleWatch::TankInTurn();
  if (now != lastInTurn_.get()) {
    lastInTurn_ = Ref<Tank>(now);
    // The turn handed out as the battle ends leads to the results, not to a person.
    bool friends = false, enemies = false;
    for (Tank* t : BattleWatch::LiveTanks()) (BattleWatch::IsEnemy(*t) ? enemies : friends) = true;
    if (now && now->person > 0 && friends && enemies) Show(*now);
  }
}

void HandOver::Show(const Tank& tank) {
  const int person = tank.person;
  shown_ = true;
  // The colours of the sides as the hot-seat panel shows them.
  if (plate)
    plate->color =
        BattleWatch::IsEnemy(tank) ? Color{0.92f, 0.28f, 0.22f, 0.97f} : Color{0.30f, 0.70f, 0.26f, 0.97f};
  name.Set(PersonNames::Name(person));
  hint.Set(Texts::Get("tap_to_start"));
  if (panel) panel->SetActive(true);
  Time::SetPaused(true);
  Events::Emit("handover", {{"person", person}});
}

void HandOver::Dismiss() {
  if (!shown_) return;
  shown_ = false;
  if (panel) panel->SetActive(false);
  Time::SetPaused(false);
}

}  // namespace hf
