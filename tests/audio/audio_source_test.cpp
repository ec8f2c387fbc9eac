/*
 * Plays short generated tones through AudioSource and checks the result in two ways. The output
 * tests have OpenAL Soft write its mix to a WAV file: RecordInto runs a body against a fresh
 * Runtime, tears it down and reads the file back, so lengths, gaps and channel levels are measured
 * on what was really mixed. The silent tests step frames by hand, so play state follows game time.
 * The configuration path, the silent switch and the listener locator outlive a single Runtime, so
 * the last two are put back after use.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "wav_reader.h"

using namespace hf;

namespace {

// OpenAL Soft reads its configuration once, before the first device opens: point it at the
// file-writing backend for the whole test program.
struct WaveBackend {
  // The process id keeps two runs of the program at the same time from writing over each other's
  // files.
  std::string conf = "/tmp/hf_audio_test_" + std::to_string(getpid()) + ".conf";
  std::string wav = "/tmp/hf_audio_test_" + std::to_string(getpid()) + ".wav";
  WaveBackend() {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // variable points at it.
    std::ofstream(conf) << "drivers=wave\n[wave]\nfile=" << wav << "\n";
    // The mix headroom test also follows this variable to the configuration and takes the WAV path
    // from its "file=" line, so that key must stay at the start of a line.
    setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  ~WaveBackend() {
    std::remove(conf.c_str());
    std::remove(wav.c_str());
  }
};
// A namespace-scope object is built before main runs the tests, hence before a Runtime can open a
// device; its destructor removes both files at exit.
const WaveBackend g_backend;

constexpr int kRate = 44100;

// A sine tone with 3 ms fades, so its edges are clean in the output.
AudioClipPtr Tone(float seconds, float freq = 440, float amp = 0.5f) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> s(static_cast<size_t>(n));
  // 132 samples at 44100. The gain below is 0 on the first and last sample and reaches 1 after 132
  // steps, so a 0.3 s tone of 13230 samples is at full level for nearly all its length.
  const int fade = kRate * 3 / 1000;
  for (int i = 0; i < n; ++i) {
    float g = std::min({1.0f, float(i) / fade, float(n - 1 - i) / fade});
    s[static_cast<size_t>(i)] = amp * g * std::sin(2 * 3.14159265f * freq * i / kRate);
  }
  return AudioClip::FromSamples("tone", std::move(s), kRate);
}

// The file-writing backend mixes in real time, so these tests let real time pass between frames.
void PumpRealTime(Runtime& rt, double seconds) {
  // The deadline is in real time, while each pass advances the game by a fixed 1/60 s and sleeps
  // at least 10 ms. Game time and real time therefore drift apart, and the output tests measure
  // only the recording's length.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    rt.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

AudioSource* MakeSource(Runtime& rt, AudioClipPtr clip) {
  auto* src = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  src->clip = std::move(clip);
  return src;
}

// The silent switch is static, so the destructor must clear it or later tests in the same process
// would find no audible output.
class SilentAudio : public ::testing::Test {
 protected:
  SilentAudio() { AudioSystem::SetSilent(true); }
  ~SilentAudio() override { AudioSystem::SetSilent(false); }
  Runtime rt;
};

}  // namespace

// gtest's ASSERT inside a value-returning helper needs a void wrapper.
namespace hf::test {
// A failed ASSERT leaves only this helper, not the calling test, so the tests check the number of
// spans or channels before they index into the result.
template <class F>
void RecordInto(WavTrack& out, F body) {
  {
    // The inner block ends the Runtime before the file is read, so the recording is finished by
    // then.
    Runtime rt;
    ASSERT_TRUE(rt.Service<AudioSystem>().audible()) << "the file-writing backend did not open";
    body(rt);
  }
  out = ReadWav(g_backend.wav);
  ASSERT_TRUE(out.ok) << out.error;
}
}  // namespace hf::test

TEST(AudioOutput, PlayedClipReachesTheOutputForItsLength) {
  test::WavTrack out;
  // Both flags start at the opposite of what is expected, so a body that never ran cannot pass.
  bool playingAtStart = false, playingAfter = true;
  test::RecordInto(out, [&](Runtime& rt) {
    AudioSource* src = MakeSource(rt, Tone(0.3f));
    PumpRealTime(rt, 0.1);
    src->Play();
    playingAtStart = src->isPlaying();
    PumpRealTime(rt, 0.5);
    playingAfter = src->isPlaying();
  });
  EXPECT_TRUE(playingAtStart);
  EXPECT_FALSE(playingAfter);
  // The level dips under 0.02 at each zero crossing of the tone, about every 1.1 ms at 440 Hz. A
  // bridge of 5 ms joins those dips without hiding a real gap.
  auto spans = test::SoundSpans(out.loudest, 0.02f, out.sampleRate / 200);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_NEAR(spans[0].frames() / double(out.sampleRate), 0.3, 0.015);
  float peak = 0;
  for (float v : out.loudest) peak = std::max(peak, v);
  EXPECT_GT(peak, 0.2f);
}

TEST(AudioOutput, PitchStretchesTheClipByItsInverse) {
  test::WavTrack out;
  test::RecordInto(out, [&](Runtime& rt) {
    AudioSource* src = MakeSource(rt, Tone(0.3f));
    PumpRealTime(rt, 0.05);
    src->Play();
    // Longer than the 0.3 s clip, which leaves about 0.15 s of silence to keep the two plays in
    // separate spans.
    PumpRealTime(rt, 0.45);
    src->pitch = 0.7f;
    src->Play();
    // At pitch 0.7 the clip lasts 0.3 / 0.7 = 0.43 s, so it ends inside this wait.
    PumpRealTime(rt, 0.6);
  });
  auto spans = test::SoundSpans(out.loudest, 0.02f, out.sampleRate / 200);
  ASSERT_EQ(spans.size(), 2u);
  const double plain = spans[0].frames() / double(out.sampleRate);
  const double slow = spans[1].frames() / double(out.sampleRate);
  EXPECT_NEAR(plain, 0.3, 0.015);
  EXPECT_NEAR(slow / plain, 1 / 0.7, 0.04);
}

TEST(AudioOutput, StopSilencesALoopingSource) {
  test::WavTrack out;
  bool playingBeforeStop = false, playingAfterStop = true;
  test::RecordInto(out, [&](Runtime& rt) {
    AudioSource* src = MakeSource(rt, Tone(0.2f));
    src->loop = true;
    src->Play();
    PumpRealTime(rt, 0.55);
    playingBeforeStop = src->isPlaying();
    src->Stop();
    playingAfterStop = src->isPlaying();
    PumpRealTime(rt, 0.35);
  });
  EXPECT_TRUE(playingBeforeStop);
  EXPECT_FALSE(playingAfterStop);
  // The bridge is 20 ms here because the tone fades to zero at both ends, and the seam between
  // repeats must not split the span.
  auto spans = test::SoundSpans(out.loudest, 0.02f, out.sampleRate / 50);
  ASSERT_FALSE(spans.empty());
  // The loop ran on past its own 0.2 s length, then nothing after the stop.
  EXPECT_GT(spans.back().last - spans.front().first, size_t(out.sampleRate * 0.4));
  // The wait after Stop is 0.35 s and only 0.25 s of it must be silent, which leaves 0.1 s for
  // sound already on its way to the output.
  EXPECT_LT(spans.back().last, out.loudest.size() - size_t(out.sampleRate * 0.25));
}

TEST(AudioOutput, RemovedObjectFreesItsSourceAndFallsSilent) {
  test::WavTrack out;
  test::RecordInto(out, [&](Runtime& rt) {
    AudioSource* src = MakeSource(rt, Tone(0.2f));
    src->loop = true;
    src->Play();
    PumpRealTime(rt, 0.3);
    // Destroyed while looping and without a Stop, so removing the object alone has to end the
    // sound.
    rt.Destroy(src->gameObject());
    PumpRealTime(rt, 0.35);
  });
  auto spans = test::SoundSpans(out.loudest, 0.02f, out.sampleRate / 50);
  ASSERT_FALSE(spans.empty());
  EXPECT_LT(spans.back().last, out.loudest.size() - size_t(out.sampleRate * 0.25));
}

TEST(AudioOutput, PositionalSourceIsHeardFromItsSideOfTheListener) {
  test::WavTrack out;
  test::RecordInto(out, [&](Runtime& rt) {
    AudioSystem::SetListenerLocator([] { return std::optional<Vec3>(Vec3{0, 0, -10}); });
    AudioSource* src = MakeSource(rt, Tone(0.25f));
    src->transform()->SetPosition({15, 0, 0});  // off to the right of the camera
    src->spatialBlend = 1;
    src->Play();
    PumpRealTime(rt, 0.4);
  });
  // The locator is static and would otherwise still place the listener for later tests.
  AudioSystem::SetListenerLocator(nullptr);
  ASSERT_EQ(out.channels, 2);
  EXPECT_GT(out.channelPeak[1], 2 * out.channelPeak[0]);  // right louder than left
}

TEST_F(SilentAudio, SourcesKeepTheirStateInGameTime) {
  EXPECT_FALSE(rt.Service<AudioSystem>().audible());
  AudioSource* src = MakeSource(rt, Tone(0.5f));
  src->pitch = 0.5f;  // heard for 1 s
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  rt.RunFrames(57);  // 0.95 s
  EXPECT_TRUE(src->isPlaying());
  rt.RunFrames(4);  // 1.017 s
  EXPECT_FALSE(src->isPlaying());

  // Play restarts from the beginning, also while still sounding.
  src->pitch = 1;
  src->Play();
  // 0.25 s into the 0.5 s clip. Without the restart below, the further 27 frames would reach 0.7 s
  // and the source would have ended.
  rt.RunFrames(15);
  src->Play();
  EXPECT_EQ(src->silentPosition(), 0);
  rt.RunFrames(27);  // 0.45 s after the restart
  EXPECT_TRUE(src->isPlaying());

  // A looping source sounds until it is stopped.
  src->loop = true;
  src->Play();
  // 10 s, twenty times the clip's length.
  rt.RunFrames(600);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentAudio, EveryCallIsHarmless) {
  AudioSource* src = rt.CreateObject("speaker")->AddComponent<AudioSource>();
  src->Stop();
  src->Play();  // no clip
  EXPECT_FALSE(src->isPlaying());
  src->clip = AudioClip::FromSamples("empty", {}, kRate);
  src->Play();
  EXPECT_FALSE(src->isPlaying());
  src->clip = Tone(0.2f);
  // Pitch 0 and a negative volume must not end the play early: after 3 frames (0.05 s) the 0.2 s
  // clip still counts as playing.
  src->pitch = 0;
  src->volume = -1;
  src->spatialBlend = 1;
  src->Play();
  rt.RunFrames(3);
  EXPECT_TRUE(src->isPlaying());
  src->Stop();
  src->Stop();
  src->Play();
  rt.Destroy(src->gameObject());
  rt.RunFrames(2);
  EXPECT_TRUE(rt.objects().empty());
}

TEST(AudioClipTest, BadSamplesAndRatesAreRepairedWithAMessage) {
  Runtime rt;
  rt.logs().SetKeepDebugLines(true);
  // 0.5 * 32767 = 16383.5 is kept as 16384, and -0.25 * 32767 = -8191.75 as -8192. Full scale is
  // symmetric: -1 gives -32767, not -32768.
  auto clip = AudioClip::FromSamples("odd", {0.5f, NAN, INFINITY, -0.25f, 1.5f, -1}, 0);
  EXPECT_EQ(clip->sampleRate(), 44100);
  // Kept at 16 bits: not-finite samples are silence, beyond full scale is clipped.
  EXPECT_EQ(clip->pcm(), (std::vector<int16_t>{16384, 0, 0, -8192, 32767, -32767}));
  EXPECT_NEAR(clip->samples()[0], 0.5f, 1.0f / 32767);
  EXPECT_FLOAT_EQ(clip->length(), 6.0f / 44100);
  // Two non-finite samples, one clipped sample and a zero rate share a single line, which names
  // the clip.
  ASSERT_EQ(rt.logs().debugLines().size(), 1u);
  EXPECT_NE(rt.logs().debugLines()[0].find("odd"), std::string::npos);
}

// A device that cannot be opened: one log line, silent sources, nothing fails. Runs in a fresh
// process, since the sound library reads its configuration only once.
TEST(AudioNoDevice, MissingDeviceIsReportedOnceAndTheGameRunsOn) {
  // The threadsafe style runs the program again for the child, so g_backend is built there too;
  // the body then overwrites its variable before a device opens.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::ofstream("/tmp/hf_audio_nodev.conf") << "drivers=wave\n[wave]\nfile=/nonexistent/dir/out.wav\n";
        setenv("ALSOFT_CONF", "/tmp/hf_audio_nodev.conf", 1);
        int failures = 0;
        for (int run = 0; run < 2; ++run) {
          // Each pass has its own Runtime, yet the message is expected in the first one only: it
          // is reported once per process, not once per Runtime.
          Runtime rt;
          rt.logs().SetKeepDebugLines(true);
          AudioSource* src = MakeSource(rt, Tone(0.2f));
          src->Play();
          if (rt.Service<AudioSystem>().audible()) ++failures;
          if (!src->isPlaying()) ++failures;
          // 13 frames are 0.217 s, just past the 0.2 s clip, so a source without a device still
          // ends on time.
          rt.RunFrames(13);
          if (src->isPlaying()) ++failures;
          int lines = 0;
          for (auto& l : rt.logs().debugLines()) lines += l.find("no output device") != std::string::npos;
          if (lines != (run == 0 ? 1 : 0)) ++failures;
        }
        std::exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
}
