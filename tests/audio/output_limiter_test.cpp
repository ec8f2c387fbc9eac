// The limiter's gain rule and the clip peaks it reads (the output itself is measured in
// mix_headroom_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/output_limiter.h"

namespace hf {
namespace {

TEST(OutputLimiter, FallsAtOnceRisesSmoothlyAndNeverPastOne) {
  constexpr float c = OutputLimiter::kCeiling;
  struct Case {
    float current, peakSum, dt, want;
  } cases[] = {
      {1, 0.5f, 0.016f, 1},      // room to spare: untouched
      {1, c, 0.016f, 1},         // exactly at the ceiling
      {1, 2 * c, 0.016f, 0.5f},  // twice too loud: halved at once
      {0.5f, 4 * c, 0, 0.25f},   // lower still, even with no time passed
      {0.5f, 0.1f, 0, 0.5f},     // quiet again but no time passed: stays
      {0.5f, 0.1f, 0.1f, 0.5f * std::exp(OutputLimiter::kReleasePerSecond * 0.1f)},
      {0.5f, 0.1f, 10, 1},            // long after: back to 1, not beyond
      {0.2f, 1.5f * c, 1, 1 / 1.5f},  // rising, but only as far as the coming peak allows
  };
  for (const Case& k : cases)
    EXPECT_NEAR(OutputLimiter::NextGain(k.current, k.peakSum, k.dt), k.want, 1e-5)
        << k.current << " " << k.peakSum << " " << k.dt;
}

TEST(OutputLimiter, ClipPeaksCoverTheStretchAskedForAndWrapOnlyWhenLooping) {
  // One second at 44100: quiet, with a loud sample at 0.5 s and a louder one at its very end.
  std::vector<float> s(44100, 0.1f);
  s[22050] = -0.7f;
  s[44099] = 0.9f;
  AudioClipPtr clip = AudioClip::FromSamples("test", s, 44100);
  struct Case {
    double from, seconds;
    bool loop;
    float want;
  } cases[] = {
      {0.0, 0.2, false, 0.1f}, {0.45, 0.1, false, 0.7f}, {0.9, 0.2, false, 0.9f},   {1.2, 0.2, false, 0.0f},
      {1.2, 0.2, true, 0.1f},  {1.4, 0.2, true, 0.7f},   {-0.02, 0.01, true, 0.9f}, {-0.1, 0.05, false, 0.0f},
      {0.0, 5.0, true, 0.9f},  {0.3, 0.0, false, 0.0f},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(clip->PeakOver(k.from, k.seconds, k.loop), k.want, 1e-4)  // the clip keeps 16 bits
        << k.from << " " << k.seconds << " " << k.loop;
}

}  // namespace
}  // namespace hf
