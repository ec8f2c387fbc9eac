/*
 * Turns the coming peak into a gain: a bound of 1.68 allows 0.84 / 1.68 = 0.5, one of 0.84 or less
 * allows 1.
 */
#include "platform/audio/output_limiter.h"

#include <algorithm>
#include <cmath>

namespace hf {

float OutputLimiter::NextGain(float current, float peakSum, float dt) {
  const float allowed = peakSum > kCeiling ? kCeiling / peakSum : 1.0f;
  if (allowed <= current) return allowed;
  const float risen = current * std::exp(kReleasePerSecond * std::max(dt, 0.0f));
  return std::min(allowed, risen);
}

}  // namespace hf
