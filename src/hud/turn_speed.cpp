/*
 * Runs several frames per drawn one while the switch is on and a computer's tank has the turn, and
 * sets the rate back to 1 on destruction.
 */
#include "hud/turn_speed.h"

#include "battle/tank.h"
#include "hud/battle_watch.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"

namespace hf {

void TurnSpeed::Toggle() { on_ = !on_; }

void TurnSpeed::OnFrame() {
  if (Input::GetKeyDown(Key::F)) Toggle();
}

void TurnSpeed::OnLateFrame() {
  // With no tank in turn the last answer stands, so the speed does not drop in between.
  if (Tank* t = BattleWatch::TankInTurn()) computerPlaying_ = t->GetPlayerType() != 0;
  Time::SetFramesPerDraw(on_ && computerPlaying_ ? kFramesPerDraw : 1);
  if (face) face->color = on_ ? Color{1, 0.85f, 0.3f, 1} : Color{1, 1, 1, 1};
}

void TurnSpeed::OnDestroyed() {
  if (Runtime::HasCurrent()) Time::SetFramesPerDraw(1);
}

}  // namespace hf
