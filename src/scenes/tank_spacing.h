#pragma once
// Tanks of one side do not collide (their shells must pass through them), so a tank driving in
// its turn would roll onto a friend and stay stacked on it. This keeps the driving tank from
// closing in on any other tank nearer than a body's width: the step that would bring it closer
// is taken back, as if it had met a wall.
#include <map>

#include "platform/core/component.h"

namespace hf {

class Tank;

class TankSpacing : public Component {
 public:
  static constexpr float kMinGap = 1.05f;    // centre to centre, world units (a body is 1.0 long)
  static constexpr float kSameLevel = 1.0f;  // tanks further apart than this up or down pass by

  // After the tanks have driven in their frame work.
  void OnLateFrame() override;

 private:
  std::map<const Tank*, float> lastX_;
};

}  // namespace hf
