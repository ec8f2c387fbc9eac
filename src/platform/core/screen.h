#pragma once
// The size of the screen (window or offscreen frame) in pixels, set by the display.
namespace hf {

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);
};

}  // namespace hf
