#include "platform/core/host_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

#ifdef __EMSCRIPTEN__

bool HostPage::present() { return true; }

void HostPage::Post(const nlohmann::json& event) {
  const std::string text = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  EM_ASM(
      {
        if (Module.onGameEvent) Module.onGameEvent(UTF8ToString($0));
      },
      text.c_str());
}

void HostPage::FrameShown() {
  EM_ASM({
    if (Module.onFrameShown) Module.onFrameShown();
  });
}

#else

bool HostPage::present() { return false; }
void HostPage::Post(const nlohmann::json&) {}
void HostPage::FrameShown() {}

#endif

}  // namespace hf
