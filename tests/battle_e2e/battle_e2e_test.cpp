// End to end: the battle scene as the program builds it, played through injected input only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "art/grounds.h"
#include "battle/player.h"
#include "battle/tank.h"
#include "battle_rules/battle_rules.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/scenes.h"
#include "shells/physics_util.h"
#include "support/headless_game.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "terrain/destructible_sprite.h"
#include "terrain_core/morphology.h"

namespace hf {
namespace {

using nlohmann::json;

Vec2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
float Degrees(Vec3 v) { return std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>; }

// The battle scene in a headless runtime, wired up the way the program wires it.
class BattleScene : public ::testing::Test {
 protected:
  BattleScene() {
    test::PrepareHeadlessGame(rt);
    rt.LoadSceneNow(kBattleScene);
  }

  Widget* Control(const std::string& name) {
    GameObject* o = rt.Find(name);
    return o ? o->GetComponent<Widget>() : nullptr;
  }

  Runtime rt;
};

// The ground the tanks first stand on is the outline traced from the ground's bits, as after
// every crater, not the outline the strip was painted from: every vertex of the first collider
// sits on a pixel of the bit image's outline.
TEST_F(BattleScene, FirstColliderIsTracedFromTheGroundsBits) {
  rt.RunFrames(1);
  GameObject* o = rt.Find("Ground_grassland");
  ASSERT_NE(o, nullptr);
  auto* ground = o->GetComponent<DestructibleSprite>();
  ASSERT_TRUE(ground->hasBinaryImage());
  const BinaryImage edge = outline(ground->binaryImageView());
  PolygonCollider2D* collider = ground->collider();
  ASSERT_GT(collider->pathCount(), 0);
  int vertices = 0, offOutline = 0;
  for (int p = 0; p < collider->pathCount(); ++p)
    for (Vec2 v : collider->GetPath(p)) {
      const float px = (v.x + ground->xBounds) * ground->pixelsToUnits - ground->pixelOffset;
      const float py = (v.y + ground->yBounds) * ground->pixelsToUnits - ground->pixelOffset;
      const int c = static_cast<int>(std::lround(px)), r = static_cast<int>(std::lround(py));
      ++vertices;
      const bool onPixel =
          std::fabs(px - static_cast<float>(c)) < 0.01f && std::fabs(py - static_cast<float>(r)) < 0.01f;
      offOutline += !(onPixel && c >= 0 && r >= 0 && c < edge.x && r < edge.y && edge.Get(c, r));
    }
  EXPECT_GT(vertices, 100);
  EXPECT_EQ(offOutline, 0) << "of " << vertices << " vertices";
}

// A finger lays the gun on a lob to the ground just short of the nearest enemy, another holds
// the fire button until the power is right: the shell cuts a crater, the blast reaches the enemy.
TEST_F(BattleScene, InjectedShotCutsCraterAndHurtsEnemy) {
  GameObject* me = rt.Find("Player");
  ASSERT_NE(me, nullptr);
  auto* human = me->GetComponent<Player>();
  rt.RunFrames(120);  // the tanks fall onto the ground and settle
  ASSERT_TRUE(human->CanAction()) << "the first turn is the human's";

  Tank* enemy = nullptr;
  for (GameObject* o : rt.FindWithTag("Tank"))
    if (o->layer == Layers::NameToLayer("Enemy") &&
        (!enemy || o->transform().position().x < enemy->transform()->position().x))
      enemy = o->GetComponent<Tank>();
  ASSERT_NE(enemy, nullptr);
  const float aimX = enemy->transform()->position().x - 0.5f;
  RaycastHit floor = Physics2D::Raycast(Vec2{aimX, 10}, Vec2{0, -1}, 30, Layers::GetMask({"Ground"}));
  ASSERT_TRUE(floor);
  const Vec3 aim{aimX, floor.point.y, 0};
  auto launch = [&] {
    return PhysicsUtil::GetParabolaInitVelocity(human->GetMuzzle()->position(), aim, 4.0f, Physics2D::gravity().y);
  };

  auto* ground = rt.Find("Ground_grassland")->GetComponent<PolygonCollider2D>();
  const std::vector<Vec2> outlineBefore = ground->GetPath(0);

  // Lay the gun with a drag on the right half (0.3 degrees per pixel) and hold the fire button;
  // the tank rocks a little on the ground's pixel steps, so the finger keeps the gun laid while
  // the power rises, and the button is let go when the power is the launch speed.
  Vec2 finger{960, 400};
  InputInjector::PointerDown(2, finger);
  rt.Frame(1.0f / 60);
  Widget* fire = Control(control::kFireButton);
  ASSERT_NE(fire, nullptr);
  InputInjector::PointerDown(4, Centre(fire->screenRect()));
  float need = 0;
  for (int i = 0; i < 1200 && need == 0; ++i) {
    const Vec3 v = launch();
    const float diff = Degrees(v) - Degrees(human->GetGun()->right());
    const float step = 10.0f / 60;
    if (std::fabs(diff) < 0.3f && human->GetPowerAdd() > 0 &&
        std::fabs(human->GetPower() - v.Length()) < step / 2) {
      need = v.Length();
      InputInjector::PointerUp(4);
    }
    finger.y += std::clamp(diff, -4.0f, 4.0f) / (0.3f * static_cast<float>(human->GetFx()));
    InputInjector::PointerMove(2, finger);
    rt.Frame(1.0f / 60);
  }
  ASSERT_GT(need, 0) << "the gun laid and the power right in the same frame";
  InputInjector::PointerUp(2);
  ASSERT_TRUE(rt.RunUntil([&] { return !rt.logs().CapturedOfType("shot").empty(); }, 5));
  EXPECT_NEAR(rt.logs().CapturedOfType("shot")[0]["power"].get<float>(), need, 0.2f);

  ASSERT_TRUE(rt.RunUntil([&] { return !rt.logs().CapturedOfType("impact").empty(); }, 400));
  const json impact = rt.logs().CapturedOfType("impact")[0];
  EXPECT_TRUE(impact["ground"].get<bool>());
  EXPECT_NEAR(impact["x"].get<float>(), aim.x, 1.0f);  // the rocking tank lays it within a degree
  EXPECT_NE(ground->GetPath(0), outlineBefore) << "the crater reshapes the ground's collider";
  rt.RunFrames(10);
  EXPECT_LT(enemy->GetHealth(), 100) << "impact at " << impact.dump() << ", enemy at "
                                     << enemy->transform()->position().x << ", "
                                     << enemy->transform()->position().y;
  bool hurt = false;
  for (const json& h : rt.logs().CapturedOfType("hurt")) hurt |= h["tank"] == enemy->rosterIndex;
  EXPECT_TRUE(hurt);
}

// ---------------------------------------------------------------- autoplay battles

using test::ReadAll;

struct AutoplayRun {
  int seed = 1;
  int tanks = 4;
  int map = 0;
  int battles = 1;
};

std::vector<std::string> AutoplayArgs(const AutoplayRun& r, const std::filesystem::path& events,
                                      const std::filesystem::path& data) {
  return {"hillfire",
          "--headless",
          "--scene",
          "1",
          "--autoplay",
          "--battles",
          std::to_string(r.battles),
          "--seed",
          std::to_string(r.seed),
          "--tanks",
          std::to_string(r.tanks),
          "--map",
          std::to_string(r.map),
          "--events",
          events.string(),
          "--data-dir",
          data.string()};
}

using test::RunAppWith;

// The summary is the last line of the program's output.
json SummaryOf(const std::string& out) {
  std::string line = out;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  const auto nl = line.find_last_of('\n');
  if (nl != std::string::npos) line = line.substr(nl + 1);
  return json::parse(line, nullptr, false);
}

// The program's own run in this process; returns its summary line.
json RunAutoplay(const std::filesystem::path& dir, const std::string& events, const AutoplayRun& r) {
  testing::internal::CaptureStdout();
  const int rc = RunAppWith(AutoplayArgs(r, dir / events, dir / "data"));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  return SummaryOf(out);
}

// Every rule of the battle checker holds in the log.
void ExpectRulesHold(const std::filesystem::path& log, int battles) {
  std::ifstream in(log);
  const battle_rules::Report report = battle_rules::Check(in);
  EXPECT_EQ(report.battles, battles) << log;
  EXPECT_TRUE(report.malformed.empty()) << log;
  for (const auto& b : report.breaches)
    ADD_FAILURE() << log.string() << ':' << b.line << ": " << b.rule << ": " << b.detail;
}

TEST(AutoplayBattle, RunsToAnEndTheSameWayTwiceAndKeepsTheRules) {
  const test::TempDir tmp("hf-battle-e2e");
  const std::filesystem::path& dir = tmp.path();
  const AutoplayRun run{3, 4, 0, 1};
  const json first = RunAutoplay(dir, "a.jsonl", run);
  const json second = RunAutoplay(dir, "b.jsonl", run);
  ASSERT_TRUE(first.is_object());
  const std::string result = first.value("result", "");
  EXPECT_TRUE(result == "won" || result == "lost") << first.dump();
  EXPECT_EQ(second.value("result", ""), result);
  EXPECT_EQ(second.value("rounds", -1), first.value("rounds", -2));
  EXPECT_GE(first["autoplay"].value("shots", 0), 1) << "the pilot fired";

  const std::string a = ReadAll(dir / "a.jsonl"), b = ReadAll(dir / "b.jsonl");
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "same seed, same battle";
  ExpectRulesHold(dir / "a.jsonl", 1);
}

// On this seed's autumn ground with seven tanks the map maker makes the valley's west side steep
// and drops an allied tank (the roster's sixth) onto it: at the first standing report it is still
// sliding down, too far from the surface below its centre to count as on the ground. It comes to
// rest lower down and further into the valley, the late report says so, and every rule holds.
TEST(AutoplayBattle, ATankSlidingDownAWallAtTheStartIsReportedOnceItIsDown) {
  constexpr int kSliding = 6;
  const test::TempDir tmp("hf-battle-wall");
  const std::filesystem::path& dir = tmp.path();
  RunAutoplay(dir, "wall.jsonl", AutoplayRun{493, 7, 3, 1});
  std::ifstream in(dir / "wall.jsonl");
  std::vector<json> standing;
  for (std::string line; std::getline(in, line);) {
    const json e = json::parse(line, nullptr, false);
    if (e.is_object() && e.value("type", "") == "standing") standing.push_back(e);
  }
  ASSERT_EQ(standing.size(), 2u) << "the report at 2 s and the late one";
  ASSERT_EQ(standing[0]["tanks"].size(), 7u);
  for (const json& t : standing[0]["tanks"]) {
    const bool sliding = t.value("tank", -1) == kSliding;
    EXPECT_EQ(t.value("grounded", sliding), !sliding) << t.dump();
    if (sliding) {
      EXPECT_TRUE(t.value("moving", false)) << t.dump();
    }
  }
  EXPECT_TRUE(standing[1].value("late", false));
  ASSERT_EQ(standing[1]["tanks"].size(), 1u);
  const json& late = standing[1]["tanks"][0];
  const json& first = standing[0]["tanks"][kSliding];
  EXPECT_EQ(late.value("tank", -1), kSliding);
  EXPECT_TRUE(late.value("grounded", false)) << late.dump();
  EXPECT_LT(late.value("y", 1.0), first.value("y", 0.0)) << "lower down the wall";
  EXPECT_GT(late.value("x", 0.0), first.value("x", 0.0)) << "further into the valley";
  EXPECT_LT(late.value("x", 0.0), first.value("x", 0.0) + 1.5) << "still on the wall";
  ExpectRulesHold(dir / "wall.jsonl", 1);
}

// Many seeded runs of two battles each, the second started from the results screen, over every
// tank count and ground; each log keeps every rule, and the pilot counts two battles. Each run is
// the built program in a process of its own, started new (never a copy of this threaded process),
// a few at a time.
TEST(AutoplayBattle, ManySeededRunsOfTwoBattlesKeepTheRules) {
  // Six tank counts on every ground: each pairing comes up once in every 6 x grounds runs.
  const int kGrounds = Grounds::Count();
  const int kRuns = std::max(40, 6 * kGrounds);
  const test::TempDir tmp("hf-battle-many");
  const std::filesystem::path& dir = tmp.path();
  const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<AutoplayRun> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back({100 + i, 2 + i % 6, (i / 6) % kGrounds, 2});
  auto events = [&](int i) { return dir / ("run" + std::to_string(i) + ".jsonl"); };

  std::vector<test::ProgramRun> results(static_cast<size_t>(kRuns));
  std::atomic<int> next{0};
  std::vector<std::thread> pool;
  for (int w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (int i = next++; i < kRuns; i = next++) {
        std::vector<std::string> args =
            AutoplayArgs(runs[static_cast<size_t>(i)], events(i), dir / ("data" + std::to_string(i)));
        args.erase(args.begin());  // the program's own name
        results[static_cast<size_t>(i)] = test::RunProgram(HF_BINARY_DIR "/hillfire", args, 300);
      }
    });
  for (std::thread& t : pool) t.join();
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE("seed " + std::to_string(runs[static_cast<size_t>(i)].seed));
    const test::ProgramRun& r = results[static_cast<size_t>(i)];
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const json line = SummaryOf(r.out);
    ASSERT_TRUE(line.is_object()) << r.out << r.err;
    EXPECT_EQ(line["autoplay"].value("battles", 0), 2) << "the pilot counts each battle once";
    ExpectRulesHold(events(i), 2);
  }
}

}  // namespace
}  // namespace hf
