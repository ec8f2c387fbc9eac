// The menu's controller on a small menu: panels, sound pair and texts as plain objects, the run's
// sound manager and match settings, and a stand-in battle scene that notes what it was started with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/audio_manager.h"
#include "frontend/begin.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"

using namespace hf;
using ::testing::ElementsAre;

namespace {

// Binary-exact steps, so waits of 0.5 s and 2 s land on frame boundaries.
constexpr float kStep = 1.0f / 64.0f;

// One second of sound, so Playing has to be asked soon after the cue starts.
Sound Cue(const std::string& name) {
  Sound s;
  s.name = name;
  s.clip = AudioClip::FromSamples(name, std::vector<float>(8000, 0.1f), 8000);
  return s;
}

// What happened at one advertising request.
struct AdSeen {
  std::string kind;
  // Sampled while the request is being logged, which lets a test prove that the load was requested
  // before the advertisement.
  bool loadPending;
  // The ground in the match settings at that same moment, or -1 if there were no settings.
  int mapNum;
};

// Builds the menu by hand, without loading a menu scene, and records battle starts and advertising
// requests as they happen.
class BeginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings and advertising requests are reached through static calls, not through the runtime
    // member, so they are reset here to keep one test's leftovers out of the next.
    SettingsStore::ConfigureInMemory();
    Ads::SetProvider(nullptr);
    Ads::ClearRequests();
    rt.RegisterScene(kBattleScene, "battle", [this](Runtime&) {
      battleStarts.push_back(DataManager::instance ? DataManager::instance->mapNum : -1);
    });
    // Advertising requests are picked out of the general log by their type; other entries are
    // ignored.
    rt.logs().AddListener([this](const nlohmann::json& e) {
      if (e.value("type", "") != "ad") return;
      ads.push_back({e.value("kind", ""), rt.sceneLoadPending(),
                     DataManager::instance ? DataManager::instance->mapNum : -1});
    });
    // Keeps the creation steps back until the end of SetUp, when the cues, panels and texts have
    // been assigned.
    Runtime::BuildScope scope(rt);
    GameObject* a = rt.CreateObject("AudioManager");
    audio = a->AddComponent<AudioManager>();
    for (const char* n : {"click1", "click2", "switch", "bgm1"}) audio->sounds.push_back(Cue(n));
    data = rt.CreateObject("DataManager")->AddComponent<DataManager>();
    begin = rt.CreateObject("Begin")->AddComponent<Begin>();
    // Order matters: index 0 is the control shown while sound is on, index 1 the one shown while
    // it is off.
    for (const char* n : {"SoundOn", "SoundOff"}) begin->sound_btn.push_back(rt.CreateObject(n));
    begin->info_panel = Hidden(control::kInfoPanel);
    begin->user_panel = Hidden(control::kUserPanel);
    begin->wait_panel = Hidden(control::kWaitPanel);
    begin->map_panel = Hidden(control::kMapPanel);
    begin->wait_info = rt.CreateObject("WaitInfo")->AddComponent<Text>();
    begin->maxScore_text = rt.CreateObject("MaxScore")->AddComponent<Text>();
  }
  void TearDown() override { SettingsStore::ConfigureInMemory(); }

  // Panels start inactive, so a later activeSelf() can only come from the controller opening them.
  GameObject* Hidden(const char* name) {
    GameObject* o = rt.CreateObject(name);
    o->SetActive(false);
    return o;
  }
  // True if at least one record of that name is sounding; a record that has no source yet counts
  // as silent.
  bool Playing(const std::string& cue) const {
    for (const Sound& s : audio->sounds)
      if (s.name == cue && s.source() && s.source()->isPlaying()) return true;
    return false;
  }
  void Frame() { rt.Frame(kStep); }
  // Advances in whole frames. The 1e-9 keeps a rounding shortfall in the clock from costing an
  // extra frame; 0.5 s is exactly 32 frames.
  void RunFor(double seconds) {
    const double until = rt.clock().time + seconds;
    while (rt.clock().time + 1e-9 < until) Frame();
  }
  int Count(AdKind kind) const {
    int n = 0;
    for (AdKind k : Ads::requests()) n += k == kind;
    return n;
  }

  Runtime rt;
  AudioManager* audio = nullptr;
  DataManager* data = nullptr;
  // Owned by the runtime and destroyed when the battle replaces the menu, so it must not be used
  // after that load.
  Begin* begin = nullptr;
  // One entry for each battle load, holding the ground number it found, or -1 without match
  // settings.
  std::vector<int> battleStarts;
  std::vector<AdSeen> ads;
};

TEST_F(BeginTest, OpeningShowsTheSoundOnControlAndAsksForABannerFiveSecondsLater) {
  Frame();
  EXPECT_TRUE(begin->sound_btn[0]->activeSelf());
  EXPECT_FALSE(begin->sound_btn[1]->activeSelf());
  // With the frame already run, this stops one step short of five seconds; the next two steps end
  // one step past it. The ten seconds after that show that the request is not repeated.
  RunFor(5.0 - 2 * kStep);
  EXPECT_EQ(Count(AdKind::Banner), 0);
  RunFor(2 * kStep);
  EXPECT_EQ(Count(AdKind::Banner), 1);
  RunFor(10);
  EXPECT_EQ(Count(AdKind::Banner), 1);
}

TEST_F(BeginTest, LeavingTheMenuBeforeFiveSecondsDropsTheBanner) {
  Frame();
  RunFor(2);
  begin->MultiplayerStartGame();
  // Ends at about eight seconds, well past the moment the banner was due.
  RunFor(6);
  EXPECT_EQ(battleStarts.size(), 1u);
  EXPECT_EQ(Count(AdKind::Banner), 0);
}

TEST_F(BeginTest, SetSoundTwiceReturnsTheSoundAndBothControlsToTheirFirstState) {
  Frame();
  begin->SetSound();
  EXPECT_FALSE(audio->GetHaveSound());
  EXPECT_FALSE(begin->sound_btn[0]->activeSelf());
  EXPECT_TRUE(begin->sound_btn[1]->activeSelf());
  // The switch has to reach the records themselves, since the controls could change while the
  // sound did not.
  for (const Sound& s : audio->sounds) EXPECT_EQ(s.volume, 0.0f) << s.name;
  begin->SetSound();
  EXPECT_TRUE(audio->GetHaveSound());
  EXPECT_TRUE(begin->sound_btn[0]->activeSelf());
  EXPECT_FALSE(begin->sound_btn[1]->activeSelf());
  for (const Sound& s : audio->sounds) EXPECT_EQ(s.volume, 1.0f) << s.name;
}

TEST_F(BeginTest, StartGameWritesTheGroundBeforeTheLoadAndAsksForAnInterstitialAfterIt) {
  Frame();
  begin->StartGame(2);
  EXPECT_TRUE(Playing("click2"));
  // The interstitial is asked for after the load was requested, with the ground already written.
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0].kind, "interstitial");
  EXPECT_TRUE(ads[0].loadPending);
  EXPECT_EQ(ads[0].mapNum, 2);
  // The load requested by StartGame is carried out here, and the battle reads the ground that was
  // written before it.
  Frame();
  EXPECT_THAT(battleStarts, ElementsAre(2));
  EXPECT_EQ(rt.currentScene(), kBattleScene);
}

TEST_F(BeginTest, MultiplayerStartLoadsTheBattleWithTheGroundChosenLastAndNoAdvertisement) {
  Frame();
  // MultiplayerStartGame takes no ground, so the value already in the settings must reach the
  // battle unchanged.
  data->mapNum = 1;
  begin->MultiplayerStartGame();
  EXPECT_TRUE(Playing("click2"));
  Frame();
  EXPECT_THAT(battleStarts, ElementsAre(1));
  EXPECT_TRUE(ads.empty());
}

TEST_F(BeginTest, PanelsOpenWithTheirCuesAndCloseWithout) {
  Frame();
  begin->ChooseMap();
  EXPECT_TRUE(begin->map_panel->activeSelf());
  EXPECT_TRUE(Playing("click2"));
  begin->OpenInfo();
  EXPECT_TRUE(begin->info_panel->activeSelf());
  EXPECT_TRUE(Playing("click1"));
  // Panels are independent: opening one leaves the other open.
  EXPECT_TRUE(begin->map_panel->activeSelf());
  // Silences the cues from opening, so that the checks below show that closing starts none, not
  // merely that old ones ran out.
  for (Sound& s : audio->sounds) s.Stop();
  begin->ClosePanel(begin->info_panel.get());
  begin->ClosePanel(begin->map_panel.get());
  EXPECT_FALSE(begin->info_panel->activeSelf());
  EXPECT_FALSE(begin->map_panel->activeSelf());
  EXPECT_FALSE(Playing("click1"));
  EXPECT_FALSE(Playing("click2"));
}

TEST_F(BeginTest, UserPanelShowsTheStoredBestScore) {
  Frame();
  begin->OpenUser();
  EXPECT_TRUE(begin->user_panel->activeSelf());
  EXPECT_TRUE(Playing("click1"));
  // Nothing has been stored yet, so the score falls back to 0.
  EXPECT_EQ(begin->maxScore_text->text, "最高分：0");
  Settings::SetInt("score", 1230);
  // The panel is still open here; the text is read from the settings on each call, not only when
  // the panel first appears.
  begin->OpenUser();
  EXPECT_EQ(begin->maxScore_text->text, "最高分：1230");
}

TEST_F(BeginTest, TankCountGoesToTheMatchSettingsAndCoinsOnlyAskForAVideo) {
  Frame();
  EXPECT_EQ(data->playerNum, 4);
  begin->ChangePlayerNum(6);
  EXPECT_EQ(data->playerNum, 6);
  EXPECT_TRUE(Playing("switch"));
  begin->AddCoin();
  // The whole request list is compared, so a banner or interstitial slipping in would fail too.
  EXPECT_THAT(Ads::requests(), ElementsAre(AdKind::Rewarded));
  EXPECT_EQ(rt.sceneLoadPending(), false);
}

// ---------------------------------------------------------------- the waiting routine

class WaitingTest : public BeginTest {
 protected:
  // A seed whose first draw of the step count is `s`.
  static uint64_t SeedFor(int s) {
    // Tries seeds in turn. Range excludes its upper bound, so s must lie in 3 to 9. The result
    // holds only if the routine makes the first draw after seeding; another draw in between would
    // shift the count.
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      RandomSource r(seed);
      if (r.Range(3, 10) == s) return seed;
    }
    // Reports the failure, then returns a usable seed so that the caller can finish.
    ADD_FAILURE() << "no seed draws " << s;
    return 1;
  }
  struct Seen {
    double at;  // seconds since the routine started
    std::string text;
  };
  struct Outcome {
    std::vector<Seen> texts;
    double loadedAt = -1;  // when the menu was replaced by the battle, -1: never
  };
  // Starts the routine on a frame boundary and notes each new text until the menu goes or
  // `seconds` pass.
  Outcome Run(double seconds) {
    Outcome out;
    Ref<Begin> alive(begin);
    const double start = rt.clock().time;
    // The routine runs up to its first wait inside this call, so the panel and the first text can
    // be checked before a frame passes, and that text is noted at time 0.
    begin->StartRoutine(begin->WaitingForPlayer());
    EXPECT_TRUE(begin->wait_panel->activeSelf());
    out.texts.push_back({0, begin->wait_info->text});
    while (rt.clock().time - start < seconds) {
      Frame();
      // The reference turns false once the load destroys the controller. This test must come
      // before wait_info is read, because begin then points at a dead object.
      if (!alive) {
        out.loadedAt = rt.clock().time - start;
        break;
      }
      // Notes changes only, so a text that stays up for 32 frames gives one entry.
      if (out.texts.back().text != begin->wait_info->text)
        out.texts.push_back({rt.clock().time - start, begin->wait_info->text});
    }
    return out;
  }
  // A fresh menu controller (the previous one left with its load).
  void NewMenu() {
    // Sets just the two fields the waiting routine is tested through; the sound controls and other
    // panels stay unassigned.
    Runtime::BuildScope scope(rt);
    begin = rt.CreateObject("Begin")->AddComponent<Begin>();
    begin->wait_panel = Hidden(control::kWaitPanel);
    begin->wait_info = rt.CreateObject("WaitInfo")->AddComponent<Text>();
  }
};

TEST_F(WaitingTest, ThreeStepsShowThreeDottedTextsThenTheMatchThenLoadAfterThreeAndAHalfSeconds) {
  rt.random().Seed(SeedFor(3));
  Frame();
  // Three dotted texts at 0, 0.5 and 1.0 s, the match at 1.5 s, then a two second wait: the load
  // comes at 3.5 s, inside the six allowed.
  Outcome o = Run(6);
  ASSERT_EQ(o.texts.size(), 4u);
  const char* texts[] = {"匹配中.", "匹配中..", "匹配中...", "匹配成功，正在进入游戏！"};
  const double at[] = {0, 0.5, 1.0, 1.5};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(o.texts[i].text, texts[i]);
    EXPECT_DOUBLE_EQ(o.texts[i].at, at[i]);
  }
  EXPECT_DOUBLE_EQ(o.loadedAt, 3.5);
  EXPECT_EQ(battleStarts.size(), 1u);
  EXPECT_EQ(rt.currentScene(), kBattleScene);
}

TEST_F(WaitingTest, EveryDrawnCountTakesHalfASecondPerDotAndTwoSecondsMore) {
  std::vector<int> drawn;
  for (uint64_t seed = 11; seed < 27; ++seed) {
    SCOPED_TRACE(seed);
    if (seed != 11) NewMenu();
    // Runs before seeding, so that nothing the new menu does in its first frame can use up the
    // draw.
    Frame();
    rt.random().Seed(seed);
    // A separate generator with the same seed foretells the count the routine will draw.
    const int s = RandomSource(seed).Range(3, 10);
    drawn.push_back(s);
    // The longest case, 9 steps, loads at 9 * 0.5 + 2 = 6.5 s, so eight seconds cover them all.
    Outcome o = Run(8);
    // One text per step and the final match text.
    ASSERT_EQ(o.texts.size(), static_cast<size_t>(s) + 1);
    for (int i = 0; i < s; ++i) {
      EXPECT_EQ(o.texts[static_cast<size_t>(i)].text, "匹配中" + std::string(static_cast<size_t>(i) + 1, '.'));
      EXPECT_DOUBLE_EQ(o.texts[static_cast<size_t>(i)].at, 0.5 * i);
    }
    EXPECT_EQ(o.texts.back().text, "匹配成功，正在进入游戏！");
    EXPECT_DOUBLE_EQ(o.loadedAt, s * 0.5 + 2.0);
  }
  // Each run must have loaded the battle exactly once.
  EXPECT_EQ(battleStarts.size(), drawn.size());
  for (int s : drawn) {
    EXPECT_GE(s, 3);
    EXPECT_LE(s, 9);
  }
}

TEST_F(WaitingTest, CancelledDuringTheLastWaitItLoadsNothingAndHidesThePanel) {
  rt.random().Seed(SeedFor(3));
  Frame();
  begin->StartRoutine(begin->WaitingForPlayer());
  // The match text appears at 1.5 s and the load is due at 3.5 s, so this stops halfway through
  // the last wait.
  RunFor(1.5 + 1.0);
  ASSERT_EQ(begin->wait_info->text, "匹配成功，正在进入游戏！");
  ASSERT_TRUE(begin->wait_panel->activeSelf());
  begin->StopWaitingForPlayer();
  EXPECT_FALSE(begin->wait_panel->activeSelf());
  EXPECT_EQ(begin->runningRoutineCount(), 0);
  // Runs well past the time the load was due, to show that it was dropped and not just delayed.
  RunFor(5);
  EXPECT_TRUE(battleStarts.empty());
  // Still -1, as the fixture builds its menu without loading a scene.
  EXPECT_EQ(rt.currentScene(), -1);
}

}  // namespace
