#include "platform/core/screen_awake.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

void ScreenAwake::OnStart() { Hold(true); }
void ScreenAwake::OnDestroyed() { Hold(false); }

#ifdef __EMSCRIPTEN__

// The page's keepScreenAwake (shell.html) deals with the browser's wake lock.
void ScreenAwake::Hold(bool on) {
  EM_ASM(
      {
        if (Module.keepScreenAwake) Module.keepScreenAwake($0 != 0);
      },
      on ? 1 : 0);
}

#else

void ScreenAwake::Hold(bool) {}

#endif

}  // namespace hf
