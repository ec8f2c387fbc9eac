/*
 * Exercises the sound manager through its records and the audio sources it creates for them. A
 * test fills the record list inside a build scope, so that the creation step finds the records and
 * gives each a child object with a source. Volume changes and the on/off switch write to the
 * records alone, and Play copies a record's values to its source, so the tests look at both sides
 * separately. The last test follows the one static instance across scene loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/audio_manager.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/ui/slider.h"

using namespace hf;

namespace {

// The default 2 seconds at 8000 samples a second makes 16000 samples, so a cue is still sounding
// after the few frames a test runs.
AudioClipPtr Clip(const std::string& name, float seconds = 2) {
  return AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f), 8000);
}

// Leaves pitch at the record's own default, which the play test relies on.
Sound Cue(const std::string& name, float volume = 1, bool loop = false, bool is3D = false) {
  Sound s;
  s.name = name;
  s.clip = Clip(name);
  s.volume = volume;
  s.isLoop = loop;
  s.is3D = is3D;
  return s;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // The records are scene data: in place before the manager's creation step runs.
  AudioManager* MakeManager(std::vector<Sound> sounds, const char* name = "AudioManager") {
    // Stays open until the function returns, so the assignment to sounds falls inside it.
    Runtime::BuildScope scope(rt);
    auto* am = rt.CreateObject(name)->AddComponent<AudioManager>();
    am->sounds = std::move(sounds);
    return am;
  }
  // Meaningful once the creation step has run, as that is what gives a record its source.
  static AudioSource* Source(AudioManager* am, size_t i) { return am->sounds.at(i).source(); }

  Runtime rt;
};

}  // namespace

TEST_F(AudioManagerTest, EachRecordGetsAChildNamedAfterItWithItsOwnSource) {
  AudioManager* am = MakeManager({Cue("hit"), Cue("bgm1", 1, true), Cue("hit")});
  Transform* t = am->transform();
  // Records are matched to children by index, not by name: the two "hit" records must not share a
  // child or a source.
  ASSERT_EQ(t->childCount(), 3);
  const char* names[] = {"Sound_hit", "Sound_bgm1", "Sound_hit"};
  for (int i = 0; i < 3; ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    EXPECT_EQ(child->name, names[i]);
    ASSERT_EQ(child->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(child->GetComponent<AudioSource>(), Source(am, static_cast<size_t>(i)));
    EXPECT_EQ(Source(am, static_cast<size_t>(i))->clip, am->sounds[static_cast<size_t>(i)].clip);
    EXPECT_FALSE(Source(am, static_cast<size_t>(i))->isPlaying());
  }
  EXPECT_EQ(AudioManager::instance.get(), am);
  EXPECT_TRUE(am->GetHaveSound());
}

TEST_F(AudioManagerTest, PlayAndStopReachEveryRecordOfThatNameOnly) {
  Sound positional = Cue("hit", 0.5f, false, true);
  positional.pitch = 1.3f;
  AudioManager* am = MakeManager({Cue("hit"), Cue("bgm1", 0.8f, true), positional});
  am->Play("nothing");
  am->Play("Hit");  // names are case-sensitive
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(Source(am, i)->isPlaying());

  am->Play("hit");
  EXPECT_TRUE(Source(am, 0)->isPlaying());
  EXPECT_TRUE(Source(am, 2)->isPlaying());
  EXPECT_FALSE(Source(am, 1)->isPlaying());
  // Play copies the record's values to its source.
  EXPECT_FLOAT_EQ(Source(am, 0)->pitch, 0.7f);  // a new record's pitch
  EXPECT_FLOAT_EQ(Source(am, 0)->spatialBlend, 0);
  EXPECT_FLOAT_EQ(Source(am, 2)->pitch, 1.3f);
  EXPECT_FLOAT_EQ(Source(am, 2)->volume, 0.5f);
  EXPECT_FLOAT_EQ(Source(am, 2)->spatialBlend, 1);
  EXPECT_FALSE(Source(am, 2)->loop);

  am->Play("bgm1");
  EXPECT_TRUE(Source(am, 1)->loop);
  // Stopping by name must silence both "hit" records, the flat and the positional one, and leave
  // the music alone.
  am->Stop("hit");
  EXPECT_FALSE(Source(am, 0)->isPlaying());
  EXPECT_FALSE(Source(am, 2)->isPlaying());
  EXPECT_TRUE(Source(am, 1)->isPlaying());
  am->Stop("nothing");
  EXPECT_TRUE(Source(am, 1)->isPlaying());
}

TEST_F(AudioManagerTest, SwitchingSoundOffAndOnAgainLeavesEveryVolumeAtOne) {
  AudioManager* am = MakeManager({Cue("hit", 0.3f), Cue("bgm1", 0.6f, true)});
  am->ChangeSounds();
  EXPECT_FALSE(am->GetHaveSound());
  for (const Sound& s : am->sounds) EXPECT_FLOAT_EQ(s.volume, 0);
  // Switched off: the next cue starts silent.
  am->Play("bgm1");
  // The record was zeroed by the switch, and Play copied that zero over to the source.
  EXPECT_FLOAT_EQ(Source(am, 1)->volume, 0);
  am->ChangeSounds();
  EXPECT_TRUE(am->GetHaveSound());
  for (const Sound& s : am->sounds) EXPECT_FLOAT_EQ(s.volume, 1);  // the scene's 0.3 and 0.6 are gone
}

TEST_F(AudioManagerTest, AVolumeChangeReachesACueOnlyWhenItIsNextPlayed) {
  AudioManager* am = MakeManager({Cue("bgm1", 1, true), Cue("hit")});
  auto* slider = rt.CreateObject("volume")->AddComponent<Slider>();
  am->slider = Ref<Slider>(slider);
  // SetVolume takes no argument and the listener drops the value it is handed, so the slider
  // reference set above has to be in place before the slider moves.
  slider->onValueChanged.AddListener([am](float) { am->SetVolume(); });
  am->Play("bgm1");
  rt.RunFrames(3);

  slider->SetValue(0.25f);
  for (const Sound& s : am->sounds) EXPECT_FLOAT_EQ(s.volume, 0.25f);
  rt.RunFrames(3);
  EXPECT_TRUE(Source(am, 0)->isPlaying());
  EXPECT_FLOAT_EQ(Source(am, 0)->volume, 1);  // still sounding at its old volume
  am->Play("hit");
  EXPECT_FLOAT_EQ(Source(am, 1)->volume, 0.25f);
  // Playing the cue again copies the record anew, so even a source that is already sounding takes
  // the new volume.
  am->Play("bgm1");
  EXPECT_FLOAT_EQ(Source(am, 0)->volume, 0.25f);
}

TEST_F(AudioManagerTest, TheFirstManagerSurvivesLoadsAndACopyTakesItsSourcesWithIt) {
  rt.RegisterScene(kMenuScene, "menu", [](Runtime& r) {
    // Each load of the menu builds another manager with two records, which is how the duplicate
    // comes about.
    Runtime::BuildScope scope(r);
    auto* am = r.CreateObject("AudioManager")->AddComponent<AudioManager>();
    am->sounds = {Cue("click1"), Cue("bgm1", 1, true)};
  });
  rt.RegisterScene(kBattleScene, "battle", [](Runtime&) {});
  rt.LoadSceneNow(kMenuScene);
  AudioManager* first = AudioManager::instance.get();
  ASSERT_NE(first, nullptr);
  first->Play("bgm1");
  AudioSource* bgm = Source(first, 1);

  // LoadScene only requests the load; the following frame carries it out. LoadSceneNow above needs
  // no frame.
  rt.LoadScene(kBattleScene);
  rt.Frame(1 / 60.f);
  rt.LoadScene(kMenuScene);  // the menu again, with a copy of the manager
  rt.RunFrames(2);

  EXPECT_EQ(AudioManager::instance.get(), first);
  // The same source pointer, still playing, shows that the music was neither rebuilt nor restarted
  // by the two loads.
  EXPECT_EQ(Source(first, 1), bgm);
  EXPECT_TRUE(bgm->isPlaying());
  int managers = 0, sources = 0;
  for (auto& o : rt.objects()) {
    if (o->GetComponent<AudioManager>()) ++managers;
    if (o->GetComponent<AudioSource>()) ++sources;
  }
  EXPECT_EQ(managers, 1);
  // The first manager's two sources; children left behind by the discarded copy would make it
  // four.
  EXPECT_EQ(sources, 2);
}
