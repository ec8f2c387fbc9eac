/*
 * Switches once, with no way back, to watching when no human tank is found: the controls are
 * hidden and a line shows until the outcome banner is up.
 */
#include "hud/spectator_view.h"

#include "frontend/texts.h"
#include "hud/battle_watch.h"
#include "hud/outcome_banner.h"
#include "platform/core/game_object.h"

namespace hf {

void SpectatorView::OnLateFrame() {
  if (watching_ && outcome && outcome->shown()) label.Show(false);
  if (watching_ || BattleWatch::Human()) return;
  watching_ = true;
  for (const auto& c : controls)
    if (c) c->SetActive(false);
  label.Set(Texts::Get("watching"));
  label.Show(true);
}

}  // namespace hf
