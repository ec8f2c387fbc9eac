#pragma once
// Hot-seat battles: before each person's turn the battle stops under a screen that names them
// ("玩家 2" / "Player 2") and waits for a tap (or Space / Enter), so the device can be handed
// over without the next person's controls being touched on the way.
#include "hud/hud_label.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class GameObject;
class Image;
class Tank;

class HandOver : public Component {
 public:
  Ref<GameObject> panel;  // full screen: it takes every tap while shown
  Ref<Image> plate;       // under the name, in the colour of the person's side
  HudLabel name;          // the person in turn
  HudLabel hint;          // hand the device over, then tap

  HandOver() { runsWhilePaused = true; }
  void OnFrame() override;
  void OnLateFrame() override;

  // The tap: the person has the device; the battle goes on.
  void Dismiss();
  bool shown() const { return shown_; }

 private:
  void Show(const Tank& tank);
  Ref<Tank> lastInTurn_;
  bool shown_ = false;
};

}  // namespace hf
