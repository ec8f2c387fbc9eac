// End to end on the spline-shaped grounds (maps 3 and 4): a new outline per seed, tanks that come
// to rest on it, craters that change the collider and show on screen, and whole battles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/launch_settings.h"
#include "art/grounds.h"
#include "battle/tank.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"
#include "support/headless_game.h"
#include "support/spline_ground.h"
#include "support/temp_dir.h"
#include "terrain/destructible_sprite_shape.h"

namespace hf {
namespace {

using nlohmann::json;

// The battle scene on one ground, headless, with a seed.
struct SplineBattle {
  Runtime rt;
  SplineBattle(int map, uint64_t seed) {
    rt.random().Seed(seed);
    test::PrepareHeadlessGame(rt);
    LaunchSettings::Apply(rt, map, std::nullopt);
    rt.LoadSceneNow(kBattleScene);
    rt.Frame(1.0f / 60);
  }
  std::vector<std::vector<float>> outline() {
    const auto lines = rt.logs().CapturedOfType("ground");
    if (lines.size() != 1) return {};
    return lines.front()["points"].get<std::vector<std::vector<float>>>();
  }
  DestructibleSpriteShape* ground() {
    for (GameObject* o : rt.FindWithTag("Ground"))
      if (o->activeInHierarchy())
        if (auto* d = o->GetComponent<DestructibleSpriteShape>()) return d;
    return nullptr;
  }
};

TEST(SplineGroundBattle, EachSeedBuildsItsOwnOutlineAndTheSameSeedTheSameOne) {
  // One battle at a time: the runtime that game code reaches is the one made last.
  auto outlineOf = [](int map, uint64_t seed) {
    SplineBattle b(map, seed);
    EXPECT_NE(b.ground(), nullptr);
    if (b.ground()) {
      EXPECT_GT(b.ground()->collider()->pathCount(), 0) << "traced at the first frame";
    }
    const auto lines = b.rt.logs().CapturedOfType("ground");
    EXPECT_EQ(lines.size(), 1u);
    if (!lines.empty()) {
      EXPECT_EQ(lines.front()["map"], map);
    }
    return b.outline();
  };
  const auto first = outlineOf(3, 21);
  ASSERT_EQ(first.size(), 9u) << "the template's four points and the five new ones";
  for (size_t k = 2; k <= 6; ++k) EXPECT_GT(first[k][0], first[k - 1][0]) << "the top runs left to right";
  EXPECT_EQ(outlineOf(3, 21), first);
  EXPECT_NE(outlineOf(3, 22), first);
}

TEST(SplineGroundBattle, TanksStandOnTheGroundTwoSecondsAfterTheStart) {
  for (int map : test::SplineGroundMaps()) {
    SplineBattle b(map, 5);
    b.rt.RunFrames(120);
    const std::vector<GameObject*> tanks = b.rt.FindWithTag("Tank");
    ASSERT_GE(tanks.size(), 4u);
    for (GameObject* t : tanks) {
      const Vec3 p = t->transform().position();
      const RaycastHit floor = Physics2D::Raycast(Vec2{p.x, 12}, Vec2{0, -1}, 40, Layers::GetMask({"Ground"}));
      ASSERT_TRUE(static_cast<bool>(floor)) << t->name;
      // The tracks' bottom lies 0.24 below the tank's centre: on the surface, give or take a lean.
      EXPECT_NEAR(p.y - 0.24f, floor.point.y, 0.2f) << t->name << " on map " << map << " at x " << p.x;
    }
  }
}

TEST(SplineGroundBattle, ACraterChangesTheColliderAndShowsWhereItStruck) {
  SplineBattle b(3, 9);
  b.rt.RunFrames(30);
  std::unique_ptr<Display> display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
  ASSERT_NE(display, nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  DestructibleSpriteShape* g = b.ground();
  ASSERT_NE(g, nullptr);
  // On the surface a little in front of the human's tank, in view.
  const float x = cam->transform()->position().x + 3;
  const RaycastHit floor = Physics2D::Raycast(Vec2{x, 12}, Vec2{0, -1}, 40, Layers::GetMask({"Ground"}));
  ASSERT_TRUE(static_cast<bool>(floor));
  const Vec2 hit{x, floor.point.y - 0.3f};  // well inside the ground: the whole crater is in soil
  display->DrawFrame(b.rt);
  const Vec3 s = cam->WorldToScreenPoint(Vec3{hit, 0}, 1280, 720);
  const Color32 before = display->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  // Just outside the crater's rim: the ground there must look the same afterwards.
  const Vec3 rim = cam->WorldToScreenPoint(Vec3{hit.x + 0.9f, hit.y - 0.3f, 0}, 1280, 720);
  const Color32 rimBefore = display->ReadPixel(static_cast<int>(rim.x), static_cast<int>(rim.y));
  std::vector<std::vector<Vec2>> paths;
  for (int i = 0; i < g->collider()->pathCount(); ++i) paths.push_back(g->collider()->GetPath(i));

  g->ApplyDamage(hit, 50);
  std::vector<std::vector<Vec2>> after;
  for (int i = 0; i < g->collider()->pathCount(); ++i) after.push_back(g->collider()->GetPath(i));
  EXPECT_NE(after, paths);
  display->DrawFrame(b.rt);
  const Color32 now = display->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_NE(now, before) << "the crater shows the sky or hills behind where it struck";
  EXPECT_EQ(display->ReadPixel(static_cast<int>(rim.x), static_cast<int>(rim.y)), rimBefore)
      << "just outside the rim the ground is as it was";
  // A ray down through the crater's middle now stops below the old surface.
  const RaycastHit through = Physics2D::Raycast(Vec2{x, 12}, Vec2{0, -1}, 40, Layers::GetMask({"Ground"}));
  ASSERT_TRUE(static_cast<bool>(through));
  EXPECT_LT(through.point.y, floor.point.y - 0.3f);
}

// The surface's height at x: where a ray down from high above meets the ground.
float SurfaceAt(float x) {
  const RaycastHit h = Physics2D::Raycast(Vec2{x, 12}, Vec2{0, -1}, 40, Layers::GetMask({"Ground"}));
  return h ? h.point.y : -100.0f;
}

TEST(SplineGroundBattle, ALumpCutLooseFallsAndRestsWhileTheFieldStays) {
  const std::filesystem::path out = std::filesystem::path(HF_BINARY_DIR) / "screens";
  std::filesystem::create_directories(out);
  for (int map : test::SplineGroundMaps()) {
    SplineBattle b(map, 9);
    b.rt.RunFrames(30);
    std::unique_ptr<Display> display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
    ASSERT_NE(display, nullptr);
    DestructibleSpriteShape* g = b.ground();
    ASSERT_NE(g, nullptr);
    // A bowl of craters under the surface a little right of the human's tank, breaking through
    // at both ends: what lies inside the bowl comes loose.
    const float x = Camera::main()->transform()->position().x + 2.5f;
    const float top = SurfaceAt(x);
    for (int k = 0; k <= 20; ++k) {
      const float a = std::numbers::pi_v<float> * (1 + static_cast<float>(k) / 20);
      g->ApplyDamage(Vec2{x + 1.1f * std::cos(a), top + 0.2f + 1.1f * std::sin(a)}, 24);
    }
    for (float side : {-1.1f, 1.1f})
      for (float y = top + 0.2f; y < SurfaceAt(x + side) + 0.3f; y += 0.15f) g->ApplyDamage(Vec2{x + side, y}, 24);
    b.rt.RunFrames(1);
    std::vector<GameObject*> pieces;
    for (const auto& o : b.rt.objects())
      if (o->name == "DestructibleSpritePiece" && !o->destroyRequested()) pieces.push_back(o.get());
    ASSERT_FALSE(pieces.empty()) << "map " << map;
    ASSERT_EQ(b.ground(), g) << "the field stays";
    GameObject* lump = pieces.front();
    for (GameObject* p : pieces)
      if (std::fabs(p->transform().position().x - x) < std::fabs(lump->transform().position().x - x)) lump = p;
    const Vec3 start = lump->transform().position();
    EXPECT_NEAR(start.x, x, 0.3f);
    b.rt.RunFrames(240);
    const Vec3 end = lump->transform().position();
    EXPECT_LT(end.y, start.y - 0.2f) << "it falls into the bowl";
    EXPECT_GT(end.y, top - 3) << "and stops on the ground";
    auto* body = lump->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(body->velocity().Length(), 0.05f) << "at rest";
    display->DrawFrame(b.rt);
    display->SaveScreenshot((out / ("spline-ground-" + std::to_string(map) + "-lump.png")).string());
  }
}

TEST(SplineGroundBattle, ShellsStrikeTheRidgeAndItStandsOverTheField) {
  // The first ground of the table with a ridge.
  int map = 0;
  while (map < Grounds::Count() && !Grounds::Get(map).ridge) ++map;
  ASSERT_LT(map, Grounds::Count()) << "no ground has a ridge";
  SplineBattle b(map, 9);
  b.rt.RunFrames(30);
  GameObject* ridge = b.rt.Find("Ridge");
  ASSERT_NE(ridge, nullptr);
  EXPECT_EQ(ridge->layer, Layers::NameToLayer("Ground"));
  // Its crest, half way along the 10-unit strip, stands well over the field on either side.
  const float crest = ridge->transform().position().x + 5;
  const float atCrest = SurfaceAt(crest);
  EXPECT_GT(atCrest, SurfaceAt(crest - 4) + 1.5f);
  EXPECT_GT(atCrest, SurfaceAt(crest + 4) + 1.5f);
  // The human's ordinary shell, dropped on the crest: it goes off there, and the spline ground's
  // bits are as they were (the ridge is not destructible).
  DestructibleSpriteShape* g = b.ground();
  ASSERT_NE(g, nullptr);
  const long solid = g->binaryImageView().Count();
  GameObject* player = b.rt.Find("Player");
  ASSERT_NE(player, nullptr);
  b.rt.logs().ClearCaptured();
  b.rt.Instantiate(player->GetComponent<Tank>()->bulletPrefab, Vec3{crest, atCrest + 1.5f, 0});
  b.rt.RunFrames(90);
  const auto impacts = b.rt.logs().CapturedOfType("impact");
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(impacts[0]["ground"], false);
  EXPECT_NEAR(impacts[0]["x"].get<float>(), crest, 0.3f);
  EXPECT_NEAR(impacts[0]["y"].get<float>(), atCrest, 0.3f);
  EXPECT_EQ(g->binaryImageView().Count(), solid);
}

// The program's own run: a headless autoplay battle on a map; returns its summary line.
json RunAutoplay(const std::filesystem::path& dir, int map, int seed) {
  std::vector<std::string> args = {"hillfire",
                                   "--headless",
                                   "--scene",
                                   "1",
                                   "--autoplay",
                                   "--battles",
                                   "1",
                                   "--seed",
                                   std::to_string(seed),
                                   "--map",
                                   std::to_string(map),
                                   "--events",
                                   (dir / ("map" + std::to_string(map) + ".jsonl")).string(),
                                   "--data-dir",
                                   (dir / "data").string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  const int rc = RunApp(static_cast<int>(argv.size()), argv.data());
  std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  const auto nl = line.find_last_of('\n');
  if (nl != std::string::npos) line = line.substr(nl + 1);
  return json::parse(line, nullptr, false);
}

TEST(SplineGroundBattle, AutoplayBattlesOnBothGroundsEndWithAResult) {
  const test::TempDir tmp("hf-spline-e2e");
  for (int map : test::SplineGroundMaps()) {
    const json summary = RunAutoplay(tmp.path(), map, 3);
    ASSERT_TRUE(summary.is_object()) << map;
    const std::string result = summary.value("result", "");
    EXPECT_TRUE(result == "won" || result == "lost") << "map " << map << ": " << summary.dump();
    // Shells cut craters into the spline ground.
    std::ifstream in(tmp.path() / ("map" + std::to_string(map) + ".jsonl"));
    int craters = 0, grounds = 0;
    for (std::string l; std::getline(in, l);) {
      const json e = json::parse(l, nullptr, false);
      if (e.value("type", "") == "ground") ++grounds;
      if (e.value("type", "") == "impact" && e.value("ground", false)) ++craters;
    }
    EXPECT_EQ(grounds, 1) << map;
    EXPECT_GT(craters, 0) << map;
  }
}

}  // namespace
}  // namespace hf
