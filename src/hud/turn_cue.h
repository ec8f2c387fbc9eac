#pragma once
// Whose turn it is: a bouncing arrow over the tank in turn, and a banner when the human's own
// turn begins (or the side in turn, when it is a computer tank's).
#include "hud/hud_label.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Image;
class SpriteRenderer;
class Tank;

class TurnCue : public Component {
 public:
  Ref<SpriteRenderer> arrow;  // a world object of its own, moved over the tank in turn
  Ref<Image> banner;          // its label is `bannerText`
  HudLabel bannerText;
  static constexpr float kBannerSeconds = 1.6f;

  void OnLateFrame() override;

 private:
  Ref<Tank> inTurn_;
  float bannerAge_ = 1e9f;
  // Seconds this battle's cue has been up: the arrow bobs by it, so every battle's first frame
  // shows it where a run's first battle does.
  double age_ = 0;
};

}  // namespace hf
