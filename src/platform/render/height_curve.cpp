/*
 * Keeps keys sorted by time, which Evaluate's binary search relies on, and blends the two keys
 * around the requested time.
 */
#include "platform/render/height_curve.h"

#include <algorithm>

namespace hf {

HeightCurve::HeightCurve(std::initializer_list<CurveKey> keys) : HeightCurve(std::vector<CurveKey>(keys)) {}

HeightCurve::HeightCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

HeightCurve HeightCurve::Constant(float value) { return HeightCurve{CurveKey{0, value, 0, 0}}; }

void HeightCurve::AddKey(CurveKey key) {
  // Lands after keys of equal time, matching the constructor's stable sort.
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  keys_.insert(at, key);
}

float HeightCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (!(t > keys_.front().time)) return keys_.front().value;  // NaN lands here too
  if (t >= keys_.back().time) return keys_.back().value;
  // The early returns leave t strictly between the first and last times, so hi and hi - 1 both
  // exist.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& b = *hi;
  const CurveKey& a = *(hi - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Hermite basis; slopes are per unit of time, so they scale with the span.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Keys (0, 0) and (2, 4) with flat slopes give 2 at t = 1; an outgoing slope of 1 adds 0.125 * 2
  // * 1 = 0.25.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace hf
