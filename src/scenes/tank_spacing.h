#pragma once
// Tanks of one side do not collide (their shells must pass through them), so a tank driving in
// its turn would roll onto a friend and stay stacked on it, and tanks sliding down into the same
// hollow would end up in one place. This keeps the driving tank from closing in on any other
// tank nearer than a body's width (the step that would bring it closer is taken back, as if it
// had met a wall), and eases apart, a little each frame, friends that have come together
// otherwise; the tank in turn is never pushed, so a player's aim is not moved under them.
#include <map>
#include <vector>

#include "platform/core/component.h"

namespace hf {

class Tank;

class TankSpacing : public Component {
 public:
  static constexpr float kMinGap = 1.05f;    // centre to centre, world units (a body is 1.0 long)
  static constexpr float kSameLevel = 1.0f;  // tanks further apart than this up or down pass by
  static constexpr float kEaseSpeed = 1.5f;  // units a second at which friends are eased apart

  // After the tanks have driven in their frame work.
  void OnLateFrame() override;

 private:
  void EaseApart(const std::vector<Tank*>& live, const Tank* inTurn);

  std::map<const Tank*, float> lastX_;
};

}  // namespace hf
