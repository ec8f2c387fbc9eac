#include "platform/core/host_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

#ifdef __EMSCRIPTEN__

namespace {
HostPage::ControlFinder g_controlFinder;
}  // namespace

void HostPage::SetControlFinder(ControlFinder finder) { g_controlFinder = std::move(finder); }

// Called by the page (hillfire.control in shell.html): the control's box as "[x,y,w,h]", or "" when
// it is not on the screen. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hf_control_box(const char* name) {
  static std::string text;
  text.clear();
  if (g_controlFinder && name)
    if (auto box = g_controlFinder(name)) text = nlohmann::json{box->x, box->y, box->width, box->height}.dump();
  return text.c_str();
}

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

bool HostPage::holding() {
  return EM_ASM_INT({ return Module.holdFrames && Module.holdFrames() ? 1 : 0; }) != 0;
}

#else

bool HostPage::present() { return false; }
void HostPage::Post(const nlohmann::json&) {}
void HostPage::FrameShown() {}
bool HostPage::holding() { return false; }
// A sink by value, as the browser build keeps it; here there is nothing to keep.
void HostPage::SetControlFinder(ControlFinder) {}  // NOLINT(performance-unnecessary-value-param)

#endif

}  // namespace hf
