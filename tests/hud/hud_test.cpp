// The battle's messages and extra controls, in the battle scene as the program builds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay_pilot.h"
#include "app/launch_settings.h"
#include "art/hud_art.h"
#include "battle/player.h"
#include "battle/tank.h"
#include "frontend/scene_names.h"
#include "hud/battle_watch.h"
#include "hud/outcome_banner.h"
#include "hud/pause_menu.h"
#include "hud/spectator_view.h"
#include "hud/turn_speed.h"
#include "platform/audio/audio_system.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"

namespace hf {
namespace {

using nlohmann::json;
constexpr float kDt = 1.0f / 60.0f;

class Hud : public ::testing::Test {
 protected:
  explicit Hud(int tanks = 4, uint64_t seed = 7) {
    rt.random().Seed(seed);
    test::PrepareHeadlessGame(rt);
    LaunchSettings::Apply(rt, 0, tanks);
  }
  void Start() { rt.LoadSceneNow(kBattleScene); }
  std::string TextOf(const std::string& name) {
    GameObject* o = rt.Find(name);
    auto* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "";
  }
  bool Shown(const std::string& name) { return rt.Find(name) != nullptr; }
  // Drops a tank onto the line under the battlefield, which destroys it.
  static void Drop(Tank* t) { t->transform()->SetPosition(Vec3{t->transform()->position().x, -10, 0}); }
  Runtime rt;
};

TEST_F(Hud, HumansTurnHasItsBannerArrowAndAimNumbersAndEveryTankItsSideMark) {
  Start();
  rt.RunFrames(30);
  Player* me = BattleWatch::Human();
  ASSERT_NE(me, nullptr);
  ASSERT_TRUE(me->CanAction());
  EXPECT_TRUE(Shown("TurnBanner"));
  EXPECT_EQ(TextOf(control::kTurnBannerText), "轮到你了！");
  GameObject* arrow = rt.Find("TurnArrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(arrow->transform().position().x, me->transform()->position().x, 1e-4);
  EXPECT_GT(arrow->transform().position().y, me->transform()->position().y + 1);
  EXPECT_EQ(TextOf("AimReadout").rfind("角度 ", 0), 0u) << TextOf("AimReadout");

  // One mark per tank; the shape says the side.
  const std::vector<GameObject*> marks = [&] {
    std::vector<GameObject*> v;
    for (const auto& o : rt.objects())
      if (o->name == "SideMark" && o->activeInHierarchy()) v.push_back(o.get());
    return v;
  }();
  const std::vector<Tank*> tanks = BattleWatch::LiveTanks();
  ASSERT_EQ(marks.size(), tanks.size());
  int enemyMarks = 0;
  for (GameObject* m : marks) enemyMarks += m->GetComponent<SpriteRenderer>()->sprite == HudArt::EnemyMark();
  int enemies = 0;
  for (Tank* t : tanks) enemies += BattleWatch::IsEnemy(*t);
  EXPECT_EQ(enemyMarks, enemies);

  // The banner goes after its moment; the arrow stays while the turn lasts.
  rt.RunFrames(120);
  EXPECT_FALSE(Shown("TurnBanner"));
  EXPECT_TRUE(Shown("TurnArrow"));
}

// The live tanks come from the tanks' roster; they must be the ones a search of the scene finds,
// in the same order, as tanks are hidden, removed and made.
TEST_F(Hud, LiveTanksAreTheTaggedTanksOfTheSceneInOrder) {
  Start();
  rt.RunFrames(5);
  auto searched = [&] {
    std::vector<Tank*> out;
    for (GameObject* o : rt.FindWithTag("Tank"))
      if (auto* t = o->GetComponent<Tank>(); t && !t->wrecked()) out.push_back(t);
    return out;
  };
  std::vector<Tank*> live = BattleWatch::LiveTanks();
  ASSERT_EQ(live.size(), 4u);
  EXPECT_EQ(live, searched());

  live[1]->gameObject()->SetActive(false);  // hidden
  rt.Destroy(live[2]->gameObject());        // removal asked for: gone at once from the list
  EXPECT_EQ(BattleWatch::LiveTanks(), (std::vector<Tank*>{live[0], live[3]}));
  EXPECT_EQ(BattleWatch::LiveTanks(), searched());
  rt.RunFrames(1);  // the removed tank's component is destroyed
  live[1]->gameObject()->SetActive(true);
  EXPECT_EQ(BattleWatch::LiveTanks(), (std::vector<Tank*>{live[0], live[1], live[3]}));
  {
    Runtime other;  // another runtime (now the current one) sees only its own tanks
    GameObject* stray = other.CreateObject("Stray");
    stray->tag = "Tank";
    Tank* t = stray->AddComponent<Tank>();
    EXPECT_EQ(BattleWatch::LiveTanks(), std::vector<Tank*>{t});
  }
  EXPECT_EQ(BattleWatch::LiveTanks(), searched());
}

TEST_F(Hud, HurtsShowTheirNumbersAndASettledBattleItsBannerAtOnce) {
  Start();
  rt.RunFrames(60);
  std::vector<Tank*> enemies;
  for (Tank* t : BattleWatch::LiveTanks())
    if (BattleWatch::IsEnemy(*t)) enemies.push_back(t);
  ASSERT_EQ(enemies.size(), 2u);
  Drop(enemies[0]);
  ASSERT_TRUE(rt.RunUntil([&] { return enemies[0]->wrecked(); }, 120));
  rt.Frame(kDt);
  bool hundred = false;
  for (const auto& o : rt.objects())
    if (o->name.rfind("HitNumber", 0) == 0 && o->name.find("Shadow") == std::string::npos)
      hundred |= o->GetComponent<Text>()->text == "-100";
  EXPECT_TRUE(hundred) << "the dead line's 100 points show over the tank";
  auto* banner = rt.Find("BattleHud")->GetComponent<OutcomeBanner>();
  EXPECT_FALSE(banner->shown()) << "one enemy is left";

  Drop(enemies[1]);
  ASSERT_TRUE(rt.RunUntil([&] { return banner->shown(); }, 120));
  EXPECT_TRUE(banner->won());
  EXPECT_EQ(TextOf(control::kOutcomeText), "胜利！");
  EXPECT_EQ(rt.currentScene(), kBattleScene) << "the banner comes before the results screen";
}

TEST_F(Hud, WithTheHumansTankGoneItsControlsArePutAwayAndThePlayerWatches) {
  Start();
  rt.RunFrames(60);
  Player* me = BattleWatch::Human();
  ASSERT_NE(me, nullptr);
  Drop(me);
  ASSERT_TRUE(rt.RunUntil([&] { return !Shown(control::kJoystick); }, 120));
  for (const std::string& name : {std::string(control::kFireButton), std::string(control::kPowerBar),
                                  control::BuffButton(1), control::BuffButton(4)})
    EXPECT_FALSE(Shown(name)) << name;
  EXPECT_TRUE(Shown(control::kWatchingText));
  EXPECT_EQ(rt.currentScene(), kBattleScene) << "the ally fights on";
  EXPECT_FALSE(rt.Find("BattleHud")->GetComponent<OutcomeBanner>()->shown());
}

// Two runs of the same seeded autoplay battle; `pauseAt` >= 0 pauses the second for `pauseFor`
// frames there (by Escape) and then resumes it (by Escape again).
std::vector<json> PlayWithPause(int frames, int pauseAt, int pauseFor, double* timeDuringPause = nullptr) {
  Runtime rt;
  rt.random().Seed(21);
  test::PrepareHeadlessGame(rt);
  LaunchSettings::Apply(rt, 0, 4);
  AutoplayPilot pilot(rt, 1);
  rt.LoadSceneNow(kBattleScene);
  for (int f = 0; f < frames; ++f) {
    if (f == pauseAt || f == pauseAt + pauseFor) InputInjector::KeyDown(Key::Escape);
    rt.Frame(kDt);
    if (f == pauseAt || f == pauseAt + pauseFor) InputInjector::KeyUp(Key::Escape);
    if (f == pauseAt + 1) {
      EXPECT_TRUE(rt.clock().paused);
      EXPECT_NE(rt.Find(control::kPausePanel), nullptr);
      if (timeDuringPause) *timeDuringPause = rt.clock().time;
    }
    if (f == pauseAt + pauseFor - 1 && timeDuringPause) {
      EXPECT_EQ(rt.clock().time, *timeDuringPause);
    }
  }
  std::vector<json> out;
  for (json e : rt.logs().captured()) {
    e.erase("frame");  // paused frames are frames too; what happened, and when in game time, must match
    out.push_back(e);
  }
  return out;
}

TEST(Pause, TimeStandsStillAndTheBattleGoesOnWhereItStopped) {
  const std::vector<json> straight = PlayWithPause(2400, -10, 0);
  double t = -1;
  // Paused in the middle of the first shot's flight (the human fires within the first seconds).
  const std::vector<json> paused = PlayWithPause(2400 + 300, 400, 300, &t);
  EXPECT_GT(t, 0);
  ASSERT_GT(straight.size(), 20u);
  EXPECT_EQ(paused, straight);
}

TEST_F(Hud, HomeFromTheBattleAsksFirstAndLeavesOnlyWhenConfirmed) {
  Start();
  rt.RunFrames(10);
  auto click = [&](const std::string& name) {
    rt.Service<UiSystem>().Layout();  // a panel just opened is laid out as it is drawn
    GameObject* o = rt.Find(name);
    ASSERT_NE(o, nullptr) << name;
    Widget* w = o->GetComponent<Widget>();
    const Rect r = w->screenRect();
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    InputInjector::PointerDown(3, at);
    rt.Frame(kDt);
    InputInjector::PointerUp(3);
    rt.Frame(kDt);
  };
  click(control::kHomeButton);
  EXPECT_TRUE(rt.clock().paused);
  EXPECT_TRUE(Shown(control::kConfirmPanel));
  click(control::kCancelHomeButton);
  EXPECT_TRUE(Shown(control::kPausePanel));
  click(control::kResumeButton);
  EXPECT_FALSE(rt.clock().paused);
  EXPECT_EQ(rt.currentScene(), kBattleScene);
  click(control::kHomeButton);
  click(control::kConfirmHomeButton);
  EXPECT_EQ(rt.currentScene(), kMenuScene);
  EXPECT_FALSE(rt.clock().paused) << "the menu runs";
}

// The speed-up runs more frames per drawn frame and nothing else: the same seeded battle gives
// the same event log with it on, and it is on only while computer tanks play.
TEST(TurnSpeedTest, SameBattleAtRaisedSpeedAndOnlyInComputerTurns) {
  auto play = [](bool fast, int* fastFramesInHumanTurn, int* fastFrames) {
    Runtime rt;
    rt.random().Seed(5);
    test::PrepareHeadlessGame(rt);
    LaunchSettings::Apply(rt, 1, 3);
    AutoplayPilot pilot(rt, 1);
    pilot.SetSpeedsUpComputerTurns(false);
    rt.LoadSceneNow(kBattleScene);
    for (int f = 0; f < 3000 && rt.currentScene() == kBattleScene; ++f) {
      if (fast && f == 1) InputInjector::KeyDown(Key::F);
      rt.Frame(kDt);
      if (fast && f == 1) InputInjector::KeyUp(Key::F);
      if (rt.currentScene() != kBattleScene) break;
      if (rt.clock().framesPerDraw > 1) {
        ++*fastFrames;
        if (Tank* t = BattleWatch::TankInTurn(); t && t->GetPlayerType() == 0) ++*fastFramesInHumanTurn;
      }
    }
    return rt.logs().captured();
  };
  int humanFast = 0, fastFrames = 0, unused = 0;
  const std::vector<json> normal = play(false, &unused, &unused);
  EXPECT_EQ(unused, 0);
  const std::vector<json> raised = play(true, &humanFast, &fastFrames);
  EXPECT_GT(fastFrames, 300) << "computer turns were sped up";
  EXPECT_EQ(humanFast, 0) << "the human's own turn is never hurried";
  EXPECT_EQ(raised, normal);
}

}  // namespace
}  // namespace hf
