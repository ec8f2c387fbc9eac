// End to end: the program's whole loop. The built program plays two battles by autoplay from the
// menu (its pilot taps the menu's and the results screen's real controls), then this process, as
// the next run over the same data folder, works the menu by injected taps and finds the best score
// in the user panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay_pilot.h"
#include "battle/game.h"
#include "battle/player_manager.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/scenes.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<json> ReadLines(const fs::path& p) {
  std::vector<json> out;
  std::ifstream in(p);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(json::parse(line));
  return out;
}

// Runs the built program in a process of its own, under a deadline; returns its exit code and
// its standard output.
int RunGame(const std::vector<std::string>& args, std::string& out) {
  const test::ProgramRun r = test::RunProgram(HF_BINARY_DIR "/hillfire", args, 300);
  out = r.out;
  return r.timedOut ? -1 : r.exitCode;
}

// The summary is the program's last line.
json SummaryOf(const std::string& out) {
  std::string s = out;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  const auto nl = s.find_last_of('\n');
  return json::parse(nl == std::string::npos ? s : s.substr(nl + 1));
}

class MenuEndToEnd : public ::testing::Test {
 protected:
  void TearDown() override { SettingsStore::ConfigureInMemory(); }
  test::TempDir tmp{"hf-menu-e2e"};
  fs::path dir = tmp.path(), data = dir / "data";
};

// The next run: the program's services and scenes in this process, over the same data folder.
class NextRun {
 public:
  explicit NextRun(const fs::path& data) {
    SettingsStore::Configure(data);
    AudioSystem::SetSilent(true);
    Screen::SetSize(1280, 720);
    rt.Service<InputSystem>().SetPollSdl(false);
    rt.Service<AudioSystem>();
    rt.Service<UiSystem>();
    rt.logs().SetCapture(true);
    RegisterScenes(rt);
    rt.LoadSceneNow(kMenuScene);
    rt.RunFrames(2);
  }
  Widget* Control(const std::string& name) {
    GameObject* o = rt.Find(name);
    auto* w = o ? o->GetComponent<Widget>() : nullptr;
    return w && w->laidOut() ? w : nullptr;
  }
  // A finger down and up at the middle of the control as laid out on screen.
  bool Tap(const std::string& name) {
    if (!Control(name)) rt.Frame(1.0f / 60);
    Widget* w = Control(name);
    if (!w) return false;
    const Rect r = w->screenRect();
    InputInjector::PointerDown(5, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    rt.Frame(1.0f / 60);
    InputInjector::PointerUp(5);
    rt.Frame(1.0f / 60);
    return true;
  }
  Runtime rt;
};

TEST_F(MenuEndToEnd, TwoAutoplayBattlesFromTheMenuStoreTheBestScoreTheNextRunShows) {
  std::string out;
  const fs::path events = dir / "run.jsonl";
  ASSERT_EQ(RunGame({"--headless", "--autoplay", "--seed", "5", "--data-dir", data.string(), "--events",
                     events.string()},
                    out),
            0)
      << out;
  const json summary = SummaryOf(out);
  const std::vector<json> log = ReadLines(events);

  // The run: menu, two battles with the results screen after each, and home to the menu.
  std::vector<int> scenes;
  std::vector<std::string> ads;
  std::vector<int> scores;
  for (const json& e : log) {
    const std::string type = e["type"];
    if (type == "scene") scenes.push_back(e["index"]);
    if (type == "ad") ads.push_back(e["kind"]);
    if (type == "gameover") scores.push_back(e["score"]);
  }
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 1, 2, 0}));
  ASSERT_EQ(scores.size(), 2u);
  // The battle from the menu, a banner on each results screen, an interstitial on leaving each.
  EXPECT_EQ(ads, (std::vector<std::string>{"interstitial", "banner", "interstitial", "banner", "interstitial"}));

  const int best = std::max({0, scores[0], scores[1]});
  EXPECT_EQ(summary.value("battles", -1), 2) << summary.dump();
  EXPECT_EQ(summary.value("best_score", -1), best) << summary.dump();
  // The stored settings file holds it. (With this seed the pilot scores: a best of 0 would store
  // nothing and prove nothing.)
  ASSERT_GT(best, 0);
  std::ifstream file(data / SettingsStore::kFileName);
  ASSERT_TRUE(file.good());
  EXPECT_EQ(json::parse(file).value("score", -1), best);

  // The next run finds it in the user panel.
  NextRun next(data);
  EXPECT_FALSE(next.rt.Find(control::kUserPanel));
  ASSERT_TRUE(next.Tap(control::kUserButton));
  GameObject* text = next.rt.Find(control::kMaxScoreText);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<Text>()->text, "最高分：" + std::to_string(best));
}

// The menu's choices reach the battle the program builds: tapped tank count and ground, then a
// battle played out by the pilot, which brings the run back to the menu.
TEST_F(MenuEndToEnd, TappedTankCountAndGroundReachTheBattle) {
  NextRun run(data);
  ASSERT_TRUE(run.Tap(control::PlayerNum(3)));
  ASSERT_TRUE(run.Tap(control::kStartButton));
  ASSERT_TRUE(run.Tap(control::MapButton(2)));
  run.rt.RunFrames(2);
  ASSERT_EQ(run.rt.currentScene(), kBattleScene);
  ASSERT_TRUE(Game::instance);
  GameObject* snow = run.rt.Find("Ground_snow");
  ASSERT_NE(snow, nullptr) << "the third ground is shown";
  EXPECT_FALSE(run.rt.Find("Ground_grassland"));
  run.rt.RunFrames(30);
  ASSERT_TRUE(PlayerManager::instance);
  EXPECT_EQ(PlayerManager::instance->roster().size(), 3u);

  AutoplayPilot pilot(run.rt, 1);
  ASSERT_TRUE(run.rt.RunUntil([&] { return pilot.finished(); }, 60 * 60 * 20));
  EXPECT_EQ(run.rt.currentScene(), kMenuScene);
  EXPECT_EQ(run.rt.logs().CapturedOfType("gameover").size(), 1u);
  EXPECT_EQ(DataManager::instance->playerNum, 3);
  EXPECT_EQ(DataManager::instance->mapNum, 2);
}

}  // namespace
}  // namespace hf
