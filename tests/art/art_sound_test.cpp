// Sound synthesis and the game's cue clips (they link with the sound tests).
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/sound_bank.h"
#include "art/sound_synth.h"
#include "art/step_sequencer.h"

using namespace hf;

namespace {

int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

float MaxStep(const std::vector<float>& s) {
  float m = 0;
  for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

// The jump from the last sample back to the first, against the largest step inside the loop
// (strict for tonal sounds, whose steps are all small).
void ExpectSeamless(const std::vector<float>& s, const std::string& what) {
  ASSERT_GT(s.size(), 2u);
  EXPECT_LE(std::fabs(s.front() - s.back()), MaxStep(s)) << what;
}

}  // namespace

TEST(SoundSynthTest, EveryWaveformPlaysItsPitch) {
  for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
    SoundSynth s(1.2f);
    s.Tone(0.1f, 1.0f, 440, {w, 0.5f, {0.01f, 0.05f, 0.8f, 0.05f}});
    // Two crossings per cycle over the middle 0.8 s.
    const int crossings = ZeroCrossings(s.samples(), 4410 * 2, 4410 * 10);
    EXPECT_NEAR(crossings, 2 * 440 * 0.8, 3) << static_cast<int>(w);
    EXPECT_LE(s.Peak(), 0.55f) << static_cast<int>(w);
  }
  // A sweep from 200 to 800 Hz: slow at the start, fast at the end.
  SoundSynth c(1.0f);
  c.Chirp(0, 0.9f, 200, 800, {Waveform::Sine, 0.5f, {0.01f, 0.05f, 1.0f, 0.1f}});
  const int early = ZeroCrossings(c.samples(), 0, 4410), late = ZeroCrossings(c.samples(), 39690, 44100);
  EXPECT_NEAR(early, 2 * 0.1 * 215, 8);
  EXPECT_NEAR(late, 2 * 0.1 * 760, 16);
}

TEST(SoundSynthTest, NotesStartAndEndSilentAndRenderAlike) {
  auto make = [] {
    SoundSynth s(0.5f);
    s.Tone(0.1f, 0.2f, 300, {Waveform::Saw, 0.6f, {0.01f, 0.05f, 0.5f, 0.1f}});
    s.Noise(0.05f, 0.1f, 0.3f, {0.005f, 0.05f, 0.2f, 0.05f}, 9, 500, 3000, 800);
    return s.samples();
  };
  const std::vector<float> a = make();
  EXPECT_EQ(a, make());
  EXPECT_EQ(a.front(), 0);
  EXPECT_EQ(a.back(), 0);  // released well before the end
  for (float v : a) ASSERT_TRUE(std::isfinite(v));
}

TEST(StepSequencerTest, BarIsWholeBeatsAndLoopsWithoutASeam) {
  // A low note on the last step rings on past the end of the bar: it must carry on at the start.
  StepSequencer seq(120, 4, 4);
  seq.AddTrack({Waveform::Triangle, 0.5f, {0.01f, 0.1f, 0.8f, 0.4f}},
               {60, StepSequencer::kRest, 64, StepSequencer::kHold, 67, StepSequencer::kRest, StepSequencer::kRest,
                StepSequencer::kRest, 55, StepSequencer::kRest, StepSequencer::kRest, StepSequencer::kRest,
                StepSequencer::kRest, StepSequencer::kRest, StepSequencer::kRest, 41});
  SoundSynth bar = seq.Render();
  EXPECT_EQ(bar.size(), 88200u);  // 4 beats at 120 a minute
  ExpectSeamless(bar.samples(), "bar");
  // Filtering a loop keeps it a loop.
  bar.LowPass(1500);
  ExpectSeamless(bar.samples(), "filtered bar");
}

TEST(SoundBankTest, EveryCueIsAPleasantlyLevelledClip) {
  std::set<size_t> lengths;
  for (const std::string& name : SoundBank::CueNames()) {
    AudioClipPtr clip = SoundBank::ByName(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip, SoundBank::ByName(name)) << name << " is made once";
    const std::vector<float> s = clip->samples();
    float peak = 0;
    for (float v : s) {
      ASSERT_TRUE(std::isfinite(v)) << name;
      peak = std::max(peak, std::fabs(v));
    }
    EXPECT_GE(peak, 0.3f) << name;
    EXPECT_LE(peak, 0.95f) << name;
    lengths.insert(s.size());
    if (name == "bgm0" || name == "bgm1") {
      EXPECT_GE(clip->length(), 8.0f);
      EXPECT_LE(clip->length(), 20.0f);
      ExpectSeamless(s, name);
    } else {
      // One-shots start and end quietly: no click.
      EXPECT_LT(std::fabs(s.front()), 0.01f) << name;
      EXPECT_LT(std::fabs(s.back()), 0.01f) << name;
    }
  }
  EXPECT_EQ(SoundBank::CueNames().size(), 14u);
  EXPECT_GE(lengths.size(), 12u);  // distinct sounds, not one clip under many names
  EXPECT_EQ(SoundBank::ByName("nope"), nullptr);
}
