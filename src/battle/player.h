#pragma once
// The human's tank: the joystick drives, a drag on the right half of the screen turns the gun,
// ten guide points show the start of the arc. The keyboard drives the same operations.
#include "battle/tank.h"

namespace hf {

class Joystick;

class Player : public Tank {
 public:
  // Scene data.
  Ref<Joystick> joystick;
  Ref<GameObject> Guidelines;  // children 0..9 are the guide points

  void OnStart() override;
  void OnFrame() override;

  void ViewGuidelines();
  void HideGuidelines();

 protected:
  // The human's turn shows the aiming guide; its end hides it.
  void TurnBegins() override { ViewGuidelines(); }
  void TurnEnds() override { HideGuidelines(); }

 public:
  // axisY from the first touch right of the screen's middle column (its y movement x fx).
  void CheckAxisY();
  void CountTheta();
  void CountGuidelines();

  float GetTheta() const { return theta; }

  // Gun turn per frame while an arrow key is held, in axisY units (x 0.3 degrees).
  static constexpr float kKeyGunRate = 5.0f;

 private:
  // Desktop keys: arrows drive and turn the gun, Space charges and fires, the number keys buy buffs,
  // Tab toggles the overview.
  void CheckKeys();

  float theta = 0;  // gun elevation, radians, pivot to muzzle
};

}  // namespace hf
