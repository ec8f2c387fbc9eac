#include "platform/core/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace hf {

int FramePacer::Due(double realSeconds) {
  if (!(realSeconds > 0)) return 0;  // also NaN
  carried_ += realSeconds * kFramesPerSecond;
  // A whole frame's worth is due even when the sum of draw times falls a hair short of it
  // (two draws of 1/120 s make exactly one frame).
  const double whole = std::floor(carried_ + 1e-6);
  if (whole >= kMaxFramesPerDraw) {
    carried_ = 0;
    return kMaxFramesPerDraw;
  }
  carried_ = std::max(0.0, carried_ - whole);
  return static_cast<int>(whole);
}

}  // namespace hf
