#pragma once
// The menu's own tune, a cue ("bgm0") beside the battle's: it plays while the menu is up and stops
// when the menu is left. It is switched and scaled like every cue; since it plays on under the
// sound switch, a flip of the switch plays it again so that the new volume is heard at once.
#include "platform/core/component.h"

namespace hf {

class MenuTune : public Component {
 public:
  static constexpr const char* kCue = "bgm0";

  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  bool soundOn_ = true;  // the switch as the tune last heard it
};

}  // namespace hf
