// The menu and results scenes as the game builds them, worked by taps on their controls, with a
// stand-in battle that holds only the battle's controller and notes the settings it started with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/menu_art.h"
#include "battle/game.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/menu_scene.h"
#include "scenes/results_scene.h"
#include "scenes/screen_widgets.h"

using namespace hf;
using ::testing::ElementsAre;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFinger = 3;

struct BattleStart {
  int mapNum;
  int playerNum;
};

class MenuFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    SettingsStore::ConfigureInMemory();
    Ads::SetProvider(nullptr);
    Ads::ClearRequests();
    rt.Service<InputSystem>().SetPollSdl(false);
    rt.Service<UiSystem>();
    rt.RegisterScene(kMenuScene, "menu", BuildMenuScene);
    rt.RegisterScene(kBattleScene, "battle", [this](Runtime& r) {
      battles.push_back({DataManager::instance->mapNum, DataManager::instance->playerNum});
      r.CreateObject("Game")->AddComponent<Game>();
    });
    rt.RegisterScene(kResultsScene, "results", BuildResultsScene);
    rt.LoadSceneNow(kMenuScene);
    Frames(2);
  }
  void TearDown() override { SettingsStore::ConfigureInMemory(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Frame(kDt);
  }
  void RunFor(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }
  Widget* Control(const std::string& name) {
    GameObject* o = rt.Find(name);
    if (!o) return nullptr;
    auto* w = o->GetComponent<Widget>();
    return w && w->laidOut() ? w : nullptr;
  }
  // A finger down and up at the middle of a control, as laid out on screen.
  void Tap(const std::string& name) {
    // What was shown during the last frame is laid out at the next one.
    if (!Control(name)) rt.Frame(kDt);
    Widget* w = Control(name);
    ASSERT_NE(w, nullptr) << name << " is not on screen";
    const Rect r = w->screenRect();
    InputInjector::PointerDown(kFinger, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    rt.Frame(kDt);
    InputInjector::PointerUp(kFinger);
    rt.Frame(kDt);
  }
  bool Shown(const std::string& name) const {
    GameObject* o = rt.Find(name);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) const { return rt.Find(name)->GetComponent<Text>()->text; }
  int ObjectsNamed(const std::string& name) const {
    int n = 0;
    for (const auto& o : rt.objects()) n += o->name == name && !o->destroyRequested();
    return n;
  }
  // From the stand-in battle to the results screen.
  void EndBattle(bool won, int score) {
    ASSERT_EQ(rt.currentScene(), kBattleScene);
    ASSERT_TRUE(Game::instance);
    Game::instance->AddScore(score);
    Game::instance->GameOver(won);
    Frames(3);
    ASSERT_EQ(rt.currentScene(), kResultsScene);
  }

  Runtime rt;
  std::vector<BattleStart> battles;
};

TEST_F(MenuFlowTest, MenuBattleResultsMenuKeepsTheFirstSettingsAndTheChosenTankCount) {
  Ref<DataManager> first = DataManager::instance;
  Ref<AudioManager> sound = AudioManager::instance;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->playerNum, 4);

  Tap(control::PlayerNum(6));
  EXPECT_EQ(first->playerNum, 6);
  EXPECT_EQ(rt.Find(control::PlayerNum(6))->GetComponent<Image>()->sprite, MenuArt::Chip(ScreenWidgets::kGold));
  EXPECT_EQ(rt.Find(control::PlayerNum(4))->GetComponent<Image>()->sprite, MenuArt::Chip(ScreenWidgets::kBlue));

  EXPECT_FALSE(Shown(control::kMapPanel));
  Tap(control::kStartButton);
  EXPECT_TRUE(Shown(control::kMapPanel));
  Tap(control::MapButton(1));
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(battles[0].mapNum, 1);
  EXPECT_EQ(battles[0].playerNum, 6);

  EndBattle(true, 150);
  EXPECT_EQ(TextOf("Title"), "WIN");
  Tap(control::kHomeButton);
  Frames(2);
  ASSERT_EQ(rt.currentScene(), kMenuScene);

  // The second menu's copies removed themselves; the run's instances and values are the first's.
  EXPECT_EQ(DataManager::instance, first);
  EXPECT_EQ(AudioManager::instance, sound);
  EXPECT_EQ(ObjectsNamed("DataManager"), 1);
  EXPECT_EQ(ObjectsNamed("AudioManager"), 1);
  EXPECT_EQ(first->playerNum, 6);
  EXPECT_EQ(first->mapNum, 1);
  EXPECT_EQ(rt.Find(control::PlayerNum(6))->GetComponent<Image>()->sprite, MenuArt::Chip(ScreenWidgets::kGold));

  Tap(control::kUserButton);
  EXPECT_TRUE(Shown(control::kUserPanel));
  EXPECT_EQ(TextOf(control::kMaxScoreText), "最高分：150");
  Tap(control::kCloseUserButton);
  EXPECT_FALSE(Shown(control::kUserPanel));

  // Round again, this time into a new battle from the results screen.
  Tap(control::kStartButton);
  Tap(control::MapButton(0));
  EndBattle(false, 20);
  EXPECT_EQ(TextOf("Title"), "LOSE");
  Tap(control::kRestartButton);
  ASSERT_EQ(rt.currentScene(), kBattleScene);
  ASSERT_EQ(battles.size(), 3u);
  EXPECT_EQ(battles[2].mapNum, 0);
  EXPECT_EQ(battles[2].playerNum, 6);
  EXPECT_EQ(Settings::GetInt("score"), 150);
  EXPECT_TRUE(Game::instance);
}

TEST_F(MenuFlowTest, SoundPairAndVolumeSliderWorkOnEveryVisitToTheMenu) {
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    AudioManager* am = AudioManager::instance.get();
    ASSERT_TRUE(Shown(control::kSoundOnButton));
    ASSERT_FALSE(Shown(control::kSoundOffButton));
    Tap(control::kSoundOnButton);
    EXPECT_FALSE(am->GetHaveSound());
    EXPECT_TRUE(Shown(control::kSoundOffButton));
    EXPECT_FALSE(Shown(control::kSoundOnButton));
    Tap(control::kSoundOffButton);
    EXPECT_TRUE(am->GetHaveSound());
    for (const Sound& s : am->sounds) EXPECT_EQ(s.volume, 1.0f);

    // A press a quarter of the way along the slider sets every cue to about a quarter.
    Frames(1);
    Widget* slider = Control(control::kVolumeSlider);
    ASSERT_NE(slider, nullptr);
    const Rect r = slider->screenRect();
    InputInjector::PointerDown(kFinger, {r.x + r.width * 0.25f, r.y + r.height * 0.5f});
    Frames(1);
    InputInjector::PointerUp(kFinger);
    Frames(1);
    EXPECT_EQ(am->slider.get(), static_cast<Slider*>(slider));
    for (const Sound& s : am->sounds) EXPECT_NEAR(s.volume, 0.25f, 0.05f) << s.name;

    // Back to the menu through a battle for the second visit.
    Tap(control::kMultiplayerButton);
    EndBattle(true, 0);
    Tap(control::kHomeButton);
    Frames(2);
    // The new menu's slider shows the volume the cues have.
    if (visit == 0) {
      Frames(1);
      Widget* again = Control(control::kVolumeSlider);
      ASSERT_NE(again, nullptr);
      EXPECT_NEAR(static_cast<Slider*>(again)->value(), am->sounds.front().volume, 1e-6);
      static_cast<Slider*>(again)->SetValue(1);
    }
  }
}

// The menu's own tune: on while the menu is up, off in the battle and on the results screen,
// which sounds its outcome; the sound switch is heard on the tune at once.
TEST_F(MenuFlowTest, TheMenuHasItsTuneAndTheResultsTheirStings) {
  auto source = [&](const std::string& cue) {
    GameObject* o = rt.Find("Sound_" + cue);
    return o ? o->GetComponent<AudioSource>() : nullptr;
  };
  AudioSource* tune = source("bgm0");
  ASSERT_NE(tune, nullptr);
  EXPECT_TRUE(tune->isPlaying());
  EXPECT_TRUE(tune->loop);
  EXPECT_EQ(tune->volume, 1.0f);

  Tap(control::kSoundOnButton);  // off: the tune goes on, silent
  Frames(1);
  EXPECT_EQ(tune->volume, 0.0f);
  Tap(control::kSoundOffButton);  // on again
  Frames(1);
  EXPECT_EQ(tune->volume, 1.0f);
  EXPECT_TRUE(tune->isPlaying());

  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    Tap(control::kMultiplayerButton);
    Frames(1);
    EXPECT_FALSE(tune->isPlaying()) << "the battle has its own";
    EXPECT_TRUE(source("bgm1")->isPlaying());
    EndBattle(won, 10);
    EXPECT_FALSE(tune->isPlaying());
    EXPECT_TRUE(source(won ? "win" : "lose")->isPlaying());
    if (won) {
      EXPECT_FALSE(source("lose")->isPlaying());
    }
    Tap(control::kHomeButton);
    Frames(2);
    EXPECT_TRUE(tune->isPlaying()) << "back in the menu";
  }
}

TEST_F(MenuFlowTest, QuickMatchCanBeCancelledOrLeadsIntoTheBattle) {
  Tap(control::kQuickMatchButton);
  EXPECT_TRUE(Shown(control::kWaitPanel));
  EXPECT_EQ(TextOf(control::kWaitInfoText).rfind("匹配中.", 0), 0u);
  Tap(control::kCancelWaitButton);
  EXPECT_FALSE(Shown(control::kWaitPanel));
  RunFor(8);
  EXPECT_TRUE(battles.empty());
  EXPECT_EQ(rt.currentScene(), kMenuScene);

  Tap(control::kQuickMatchButton);
  RunFor(7);
  ASSERT_EQ(battles.size(), 1u);
  EXPECT_EQ(rt.currentScene(), kBattleScene);
}

TEST_F(MenuFlowTest, EveryPanelClosesAndTheCoinControlAsksForAVideo) {
  const std::pair<const char*, const char*> panels[] = {{control::kStartButton, control::kMapPanel},
                                                        {control::kInfoButton, control::kInfoPanel},
                                                        {control::kUserButton, control::kUserPanel}};
  const char* closers[] = {control::kCloseMapButton, control::kCloseInfoButton, control::kCloseUserButton};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(panels[i].second);
    Tap(panels[i].first);
    EXPECT_TRUE(Shown(panels[i].second));
    Tap(closers[i]);
    EXPECT_FALSE(Shown(panels[i].second));
  }
  Ads::ClearRequests();
  Tap(control::kCoinButton);
  EXPECT_THAT(Ads::requests(), ElementsAre(AdKind::Rewarded));
  // An open panel keeps presses from reaching the menu beneath it.
  Tap(control::kInfoButton);
  Widget* start = Control(control::kStartButton);
  ASSERT_NE(start, nullptr);
  Tap(control::kStartButton);
  EXPECT_FALSE(Shown(control::kMapPanel));
}

}  // namespace
