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

}  // namespace

int MainLoop::Run(const Frame& frame, const Done& done) {
  g_frame = frame;
  g_done = done;
  // Frame rate 0: the browser's animation frames. "Simulate an infinite loop": this call leaves
  // the caller without unwinding its stack, so everything the frames use stays where it is.
  emscripten_set_main_loop(BrowserFrame, 0, 1);
  return 0;  // not reached
}

bool MainLoop::pacedByHost() { return true; }

#else

int MainLoop::Run(const Frame& frame, const Done& done) {
  while (frame()) {
  }
  return done ? done() : 0;
}

bool MainLoop::pacedByHost() { return false; }

#endif

}  // namespace hf
