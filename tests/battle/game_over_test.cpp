// The results screen as the game builds it (scene 2), reached from a stand-in battle that holds
// only the battle's controller, with the run's sound manager and match settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/game.h"
#include "battle/game_over.h"
#include "frontend/audio_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"
#include "scenes/results_scene.h"
#include "support/temp_dir.h"

using namespace hf;
namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Makes a quiet clip of 16000 samples at 8000 per second, which is 2 seconds. That outlasts the
// few 1/60 s frames a test runs, so a cue that was started is still playing when it is checked.
Sound Cue(const std::string& name, bool loop = false) {
  Sound s;
  s.name = name;
  s.clip = AudioClip::FromSamples(name, std::vector<float>(16000, 0.1f), 8000);
  s.isLoop = loop;
  return s;
}

class GameOverTest : public ::testing::Test {
 protected:
  // Settings go to a directory of the fixture's own, and the ad provider and request list are
  // reset because both are shared by the whole process.
  void SetUp() override {
    SettingsStore::Configure(dir);
    Ads::SetProvider(nullptr);
    Ads::ClearRequests();
    rt.RegisterScene(kMenuScene, "menu", [this](Runtime&) { ++menus; });
    rt.RegisterScene(kBattleScene, "battle", [](Runtime& r) { r.CreateObject("Game")->AddComponent<Game>(); });
    rt.RegisterScene(kResultsScene, "results", BuildResultsScene);
    // Records each ad event as it is logged, adding "+load" if a scene load was already pending at
    // that moment. This lets a test check the order of the load and the ad request, not just that
    // both happened.
    rt.logs().AddListener([this](const nlohmann::json& e) {
      if (e.value("type", "") == "ad") ads.push_back(e.value("kind", "") + (rt.sceneLoadPending() ? "+load" : ""));
    });
    {
      // The sound manager is built once and reached through a raw pointer after several scene
      // loads, so it has to outlive them.
      Runtime::BuildScope scope(rt);
      rt.CreateObject("DataManager")->AddComponent<DataManager>();
      audio = rt.CreateObject("AudioManager")->AddComponent<AudioManager>();
      audio->sounds = {Cue("bgm1", true), Cue("win"), Cue("lose"), Cue("click1")};
    }
    rt.Frame(kDt);
  }
  // Detaches the process-wide store from this fixture's directory, so later tests do not write
  // there.
  void TearDown() override { SettingsStore::ConfigureInMemory(); }

  // What the next run of the program would read.
  std::optional<int> StoredBest() const {
    // A second store opened on the same directory sees only what was saved there, not what the
    // process store holds in memory. An absent key gives nullopt, which keeps "never stored" apart
    // from a stored 0.
    SettingsStore fresh(dir);
    if (!fresh.HasKey("score")) return std::nullopt;
    return fresh.GetInt("score");
  }
  void Store(std::optional<int> best) {
    if (best) SettingsStore::Process().SetInt("score", *best);
  }
  bool Playing(const std::string& cue) const {
    // The source is used without a null check, so the manager must have set up its sources first;
    // SetUp's frame comes before any call.
    for (const Sound& s : audio->sounds)
      if (s.name == cue && s.source()->isPlaying()) return true;
    return false;
  }
  Text* Label(const char* name) const {
    GameObject* o = rt.Find(name);
    return o ? o->GetComponent<Text>() : nullptr;
  }
  // A battle that ends with `won` and `score`, then the results screen's first frame.
  void EndBattle(bool won, int score) {
    rt.LoadSceneNow(kBattleScene);
    rt.Frame(kDt);
    // A failed ASSERT returns from this helper only, and the calling test carries on.
    ASSERT_TRUE(Game::instance);
    battle = Game::instance.get();
    // The results screen's opening steps destroy the controller, which leaves the raw pointer
    // dangling. The Ref turns false instead, so use that one after this helper returns.
    battleRef = battle;
    if (score != 0) battle->AddScore(score);
    battle->GameOver(won);
    rt.Frame(kDt);  // the results scene is built at the end of this frame
    ASSERT_EQ(rt.currentScene(), kResultsScene);
    ASSERT_TRUE(Game::instance) << "the controller survives the load";
    rt.Frame(kDt);  // its opening steps
  }

  // Order matters: dir is initialised from tmp, and rt, declared later, is destroyed before the
  // directory object.
  test::TempDir tmp{"hf-results"};
  fs::path dir = tmp.path();
  Runtime rt;
  AudioManager* audio = nullptr;
  Game* battle = nullptr;
  Ref<Game> battleRef;
  int menus = 0;
  std::vector<std::string> ads;
};

TEST_F(GameOverTest, ShowsTheOutcomeAndScoreAndOffersTheScoreAsTheBest) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool won;
    int score;
    std::optional<int> after;
  };
  // A score is stored only when it beats the best, with nothing stored counting as 0: 130 replaces
  // 120, 40 leaves it, and 0 or -10 with no best write no key at all.
  const Case cases[] = {
      {"lost with nothing stored", std::nullopt, false, 0, std::nullopt},
      {"won, equal to the best", 120, true, 120, 120},
      {"won, higher than the best", 120, true, 130, 130},
      {"lost, lower than the best", 120, false, 40, 120},
      {"negative with nothing stored", std::nullopt, false, -10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The process store lets go of the directory before it is deleted, then opens the empty one,
    // so no case inherits the best score of the one before.
    SettingsStore::ConfigureInMemory();
    fs::remove_all(dir);
    fs::create_directories(dir);
    SettingsStore::Configure(dir);
    Store(c.stored);
    Ads::ClearRequests();
    // The clips last longer than a case, so without this the previous case's "win" or "lose" could
    // still be heard in the next.
    for (Sound& s : audio->sounds) s.Stop();

    EndBattle(c.won, c.score);

    Text* title = Label("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, c.won ? "WIN" : "LOSE");
    EXPECT_EQ(title->color, c.won ? (Color{0, 1, 0, 1}) : (Color{1, 0, 0, 1}));
    EXPECT_EQ(Label(control::kScoreText)->text, "score:" + std::to_string(c.score));
    EXPECT_TRUE(Playing(c.won ? "win" : "lose"));
    EXPECT_FALSE(Playing(c.won ? "lose" : "win"));
    EXPECT_EQ(StoredBest(), c.after);
    // The controller went at the end of the opening frame; the banner was asked for once.
    EXPECT_FALSE(Game::instance);
    EXPECT_EQ(Ads::requests(), std::vector<AdKind>{AdKind::Banner});
  }
}

TEST_F(GameOverTest, KillnumKeepsTheTextTheSceneGivesIt) {
  // The text the scene gives it, read before the opening steps run.
  rt.LoadSceneNow(kResultsScene);
  const std::string given = Label(control::kKillnumText)->text;
  ASSERT_FALSE(given.empty());
  EndBattle(true, 250);
  EXPECT_EQ(Label(control::kKillnumText)->text, given);
}

TEST_F(GameOverTest, HomeAndRestartClickLoadAndThenAskForAnInterstitial) {
  for (int scene : {kMenuScene, kBattleScene}) {
    SCOPED_TRACE(scene);
    EndBattle(false, 10);
    audio->Play("bgm1");  // stopped by either control even if something restarted it
    // Drops what the results screen logged while opening, so only the control's own request is
    // compared below.
    ads.clear();
    auto* over = rt.Find("GameOver")->GetComponent<GameOver>();
    if (scene == kMenuScene)
      over->BackHome();
    else
      over->ReStart();
    EXPECT_FALSE(Playing("bgm1"));
    EXPECT_TRUE(Playing("click1"));
    EXPECT_EQ(ads, std::vector<std::string>{"interstitial+load"});
    rt.Frame(kDt);
    EXPECT_EQ(rt.currentScene(), scene);
  }
}

// A controller that finds another one in place removes itself. The old one must therefore be gone
// before the restart, or the new battle would keep the old score of 100 instead of 0.
TEST_F(GameOverTest, AfterRestartTheNewBattlesControllerIsTheInstance) {
  EndBattle(true, 100);
  EXPECT_FALSE(battleRef) << "removed by the opening steps";
  rt.Find("GameOver")->GetComponent<GameOver>()->ReStart();
  rt.Frame(kDt);
  ASSERT_EQ(rt.currentScene(), kBattleScene);
  ASSERT_TRUE(Game::instance);
  EXPECT_EQ(Game::instance->GetScore(), 0);
  EXPECT_EQ(Game::instance->gameObject(), rt.Find("Game"));
}

TEST_F(GameOverTest, OpenedWithoutABattleItShowsALossWithNoScoreAndStoresNothing) {
  // Switched on before the load so that lines written during the opening steps are kept.
  rt.logs().SetKeepDebugLines(true);
  rt.LoadSceneNow(kResultsScene);
  rt.Frame(kDt);
  EXPECT_EQ(Label("Title")->text, "LOSE");
  EXPECT_EQ(Label(control::kScoreText)->text, "score:0");
  EXPECT_EQ(StoredBest(), std::nullopt);
  bool said = false;
  for (const std::string& l : rt.logs().debugLines()) said |= l.find("without a battle") != std::string::npos;
  EXPECT_TRUE(said);
}

}  // namespace
