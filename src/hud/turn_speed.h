#pragma once
// The computer tanks' turns at a raised speed, on the player's say (a control and the F key):
// while a computer tank plays (and while its shot flies), three frames run for each one drawn.
// Every frame keeps its length, so the battle is the same battle, only seen sooner.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Image;

class TurnSpeed : public Component {
 public:
  static constexpr int kFramesPerDraw = 3;
  Ref<Image> face;  // the control's face, lit while the speed-up is on

  void Toggle();
  bool on() const { return on_; }
  void OnFrame() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  bool on_ = false;
  bool computerPlaying_ = false;  // the last tank in turn was a computer's
};

}  // namespace hf
