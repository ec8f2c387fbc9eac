#pragma once
// The moment one side has no tank left the battle is settled, though the results screen only
// opens when the next round would begin. Say it at once: a large banner, victory or defeat.
#include "hud/hud_label.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Image;

class OutcomeBanner : public Component {
 public:
  Ref<Image> plate;
  HudLabel label;
  static constexpr int kPeopleSize = 56;  // the winners' names in a hot-seat battle

  void OnLateFrame() override;
  // Shown, and for which side (for tests and tools).
  bool shown() const { return shown_; }
  bool won() const { return won_; }

 private:
  bool seenBothSides_ = false, shown_ = false, won_ = false;
  float age_ = 0;
};

}  // namespace hf
