#pragma once
// Floating numbers: the hit points a tank loses, rising from the tank, and the points the score
// gains, rising from the score label. Both fade out after a moment.
#include <map>
#include <vector>

#include "hud/hud_label.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Canvas;
class Tank;
class Transform;

class HitNumbers : public Component {
 public:
  Ref<Canvas> canvas;               // the screen canvas the numbers are shown on
  Vec2 scoreAnchorOffset{0, -100};  // where score gains appear: under the score label (top middle)
  static constexpr float kSeconds = 1.2f;
  static constexpr float kRise = 1.0f;     // world units a tank's number rises
  static constexpr float kScoreRise = 40;  // canvas units a score gain rises

  void OnStart() override;
  void OnLateFrame() override;

 private:
  struct Floating {
    HudLabel label;
    Vec3 world;  // tank numbers: where the tank was hit
    Tank* tank;  // nullptr: a score gain
    int amount;
    float age = 0;
  };
  // A new number, or, when one for the same tank (or the score) is still fresh, that one grows:
  // the bursts of one blast read as one sum instead of a pile of numbers.
  void Add(Tank* tank, int amount, Vec3 world);
  static constexpr float kMergeSeconds = 0.5f;
  std::map<Tank*, int> health_;
  int score_ = 0;
  std::vector<Floating> live_;
  int made_ = 0;
};

}  // namespace hf
