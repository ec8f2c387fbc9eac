/*
 * Forwards both calls to the page's JavaScript when built with Emscripten; other builds compile
 * fixed stubs instead.
 */
#include "platform/core/vibration.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

#ifdef __EMSCRIPTEN__

// Through the page's canVibrate and vibrate (shell.html).
bool Vibration::offered() {
  return EM_ASM_INT({ return Module.canVibrate && Module.canVibrate() ? 1 : 0; }) != 0;
}

void Vibration::Pulse(int ms) {
  // A zero or negative length becomes 1, and 5000 becomes 1000.
  EM_ASM(
      {
        if (Module.vibrate) Module.vibrate($0);
      },
      std::clamp(ms, 1, 1000));
}

#else

bool Vibration::offered() { return false; }
void Vibration::Pulse(int) {}

#endif

}  // namespace hf
