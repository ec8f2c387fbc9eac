#pragma once
// Who drives the frames. A desktop program loops on its own; in the browser the page must get
// control back after every frame, so the frames are called from the page's animation-frame
// callback instead, at the display's rate.
#include <functional>

namespace hf {

class MainLoop {
 public:
  using Frame = std::function<bool()>;  // runs one frame; false ends the loop
  using Done = std::function<int()>;    // runs once after the last frame; gives the exit code

  // Calls `frame` until it returns false, then `done`. On the desktop this returns done's exit
  // code. In the browser it hands the frames to the page and does not return to its caller (whose
  // locals stay alive for the frames): the program then lives as long as the page.
  static int Run(const Frame& frame, const Done& done);

  // True when the host paces the frames to the display (the browser), so a frame must not sleep
  // to keep the target frame rate.
  static bool pacedByHost();
};

}  // namespace hf
