#pragma once
// Keeps the mix under a ceiling below full scale. Several loud cues at once (a tank blown up by a
// volley, over the music) add up past 0 dBFS and clip; the limiter lowers the listener's gain
// before they arrive and lets it back up slowly afterwards.
//
// It is a look-ahead limiter on what we know: every playing clip's samples. The next stretch of
// time is cut into slots; in each, the mix can be no louder than the sum over the sources of each
// one's own peak there (widened by a slot on either side, for the play position read from the
// device is not exact), times its volume. The gain is chosen so that the loudest slot's bound
// stays under the ceiling. The bound is never below the true peak, so the output never exceeds
// the ceiling by more than what the device's own gain smoothing lets through in the few
// milliseconds of a change.
namespace hf {

class OutputLimiter {
 public:
  static constexpr float kCeiling = 0.84f;  // about -1.5 dBFS: under the -1 dBFS we promise
  static constexpr int kSlots = 8;          // looked at ahead: 8 slots of 20 ms
  static constexpr float kSlotSeconds = 0.02f;
  static constexpr float kReleasePerSecond = 3;  // the gain rises at most e^3 (26 dB) a second

  // The next gain, from the current one, once `peakSum` (the bound of the coming peak, at
  // gain 1) is known and `dt` seconds have passed. Falls at once; rises smoothly, never past 1.
  static float NextGain(float current, float peakSum, float dt);
};

}  // namespace hf
