#include "platform/core/main_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace hf {

#ifdef __EMSCRIPTEN__

namespace {

MainLoop::Frame g_frame;
MainLoop::Done g_done;

void BrowserFrame() {
  if (g_frame()) return;
  emscripten_cancel_main_loop();
  g_frame = nullptr;
  if (g_done) g_done();
}

// Under node (the headless check of the browser build) there is no page to give control back
// to: the frames run in a plain loop, as on the desktop.
// (EM_ASM takes its text as C++ tokens, so the script says `==`, never `!==`.)
bool InPage() {
  return EM_ASM_INT({ return typeof window == 'object' ? 1 : 0; }) != 0;
}

}  // namespace

int MainLoop::Run(const Frame& frame, const Done& done) {
  if (!InPage()) {
    while (frame()) {
    }
    return done ? done() : 0;
  }
  g_frame = frame;
  g_done = done;
  // Frame rate 0: the browser's animation frames. "Simulate an infinite loop": this call leaves
  // the caller without unwinding its stack, so everything the frames use stays where it is.
  emscripten_set_main_loop(BrowserFrame, 0, 1);
  return 0;  // not reached
}

bool MainLoop::pacedByHost() { return InPage(); }

#else

int MainLoop::Run(const Frame& frame, const Done& done) {
  while (frame()) {
  }
  return done ? done() : 0;
}

bool MainLoop::pacedByHost() { return false; }

#endif

}  // namespace hf
