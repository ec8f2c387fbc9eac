#pragma once
// Keeps a phone's screen on while a battle is played: a battle scene carries this component, and
// the screen may dim and lock again once it is gone (the menu, the results). In the browser it
// holds the page's screen wake lock (the page takes it again when it is shown again, since the
// browser lets it go while hidden); elsewhere it does nothing.
#include "platform/core/component.h"

namespace hf {

class ScreenAwake : public Component {
 public:
  void OnStart() override;
  void OnDestroyed() override;

  // Asks the host to keep the screen on, or lets it go.
  static void Hold(bool on);
};

}  // namespace hf
