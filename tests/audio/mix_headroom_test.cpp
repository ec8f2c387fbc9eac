// The game's mix, measured where it leaves: the file-writing backend (set up for this program by
// the output tests) records the output, and the loudest moment of a fierce exchange (several
// blasts, shots and a tank destroyed at once, over the battle tune) stays under -1 dBFS, while a
// lone tune keeps its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "art/sound_bank.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "wav_reader.h"

namespace hf {
namespace {

// The WAV file the backend writes, from the configuration the output tests point OpenAL Soft at.
std::string WavPath() {
  const char* conf = std::getenv("ALSOFT_CONF");
  std::ifstream in(conf ? conf : "");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("file=", 0) == 0) return line.substr(5);
  return "";
}

void PumpRealTime(Runtime& rt, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    rt.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

float Peak(const std::vector<float>& level, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < std::min(to, level.size()); ++i) p = std::max(p, level[i]);
  return p;
}

float Dbfs(float v) { return 20 * std::log10(std::max(v, 1e-9f)); }

TEST(MixHeadroom, SeveralBlastsAtOnceStayBelowMinusOneDbfsAndTheTuneComesBack) {
  const std::string wav = WavPath();
  ASSERT_FALSE(wav.empty()) << "no file-writing backend configured";
  float gainAlone = 0, gainDuring = 1, gainAfter = 0;
  {
    Runtime rt;
    ASSERT_TRUE(rt.Service<AudioSystem>().audible()) << "the file-writing backend did not open";
    // As the cues play in the game: one source per cue, volume 1, the clip's own pitch; a cue
    // played again while it sounds starts over on its source.
    std::map<std::string, AudioSource*> sources;
    auto play = [&](const std::string& cue, bool loop = false) {
      AudioSource*& s = sources[cue];
      if (!s) {
        s = rt.CreateObject("Sound_" + cue)->AddComponent<AudioSource>();
        s->clip = SoundBank::ByName(cue);
        s->loop = loop;
      }
      s->Play();
    };
    PumpRealTime(rt, 0.1);
    play("bgm1", true);
    PumpRealTime(rt, 1.0);  // the tune alone
    gainAlone = rt.Service<AudioSystem>().outputGain();
    // The fiercest moment a battle has: a triple shot's three blasts land together on two tanks
    // that blow up, a bubble bursts, the next tank fires and the plane comes over.
    play("plane");
    for (const char* cue : {"hit", "boom1", "bubble", "openfire1", "hit", "boom1", "hit"}) {
      play(cue);
      PumpRealTime(rt, 0.03);
      gainDuring = std::min(gainDuring, rt.Service<AudioSystem>().outputGain());
    }
    PumpRealTime(rt, 6.0);  // the blasts ring out, the plane is gone (6 s), the tune goes on
    gainAfter = rt.Service<AudioSystem>().outputGain();
  }
  const test::WavTrack out = test::ReadWav(wav);
  ASSERT_TRUE(out.ok) << out.error;
  const std::vector<float>& level = out.loudest;
  // Where the tune starts and where the blasts start, found in the output itself.
  const std::vector<test::Span> sound = test::SoundSpans(level, 0.01f, out.sampleRate / 10);
  ASSERT_FALSE(sound.empty());
  const size_t tuneStart = sound.front().first;
  const size_t rate = static_cast<size_t>(out.sampleRate);
  const float tuneAlone = Peak(level, tuneStart + rate / 10, tuneStart + rate * 9 / 10);
  const float whole = Peak(level, 0, level.size());
  const size_t blastsStart = tuneStart + rate;
  const float blasts = Peak(level, blastsStart, blastsStart + rate / 2);
  std::printf(
      "mix peak: %.4f (%.2f dBFS); the blasts %.4f (%.2f dBFS); the tune alone %.4f (%.2f dBFS); "
      "output gain %.3f alone, %.3f at the lowest, %.3f after\n",
      whole, Dbfs(whole), blasts, Dbfs(blasts), tuneAlone, Dbfs(tuneAlone), gainAlone, gainDuring, gainAfter);
  EXPECT_LT(Dbfs(whole), -1.0f);
  EXPECT_GT(blasts, tuneAlone * 1.05f) << "the blasts are heard over the tune";
  // A lone cue under the ceiling is left as it is, and the tune is back at its level after.
  EXPECT_EQ(gainAlone, 1.0f);
  EXPECT_LT(gainDuring, 0.7f);
  EXPECT_EQ(gainAfter, 1.0f);
}

}  // namespace
}  // namespace hf
