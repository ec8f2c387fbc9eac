// A spline ground built with its scene makes its outline, picture and bits when the scene's build
// ends, and its first frame then does only the rest: the same outline, picture, bits, collider,
// event-log line and log lines, at the same frame, as a ground that does all of it at its first
// frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/sprite_shape_controller.h"
#include "scenes/spline_grounds.h"
#include "support/spline_ground.h"
#include "terrain/destructible_sprite_shape.h"

namespace hf {
namespace {

struct Started {
  std::vector<Vec2> points;
  std::vector<uint8_t> picture;
  std::vector<uint64_t> bits;
  std::vector<std::vector<Vec2>> paths;
  std::vector<nlohmann::json> events;  // the ground line and the log lines, time included
};

// Map `map` from seed `seed`, built inside a scene's build or on its own, then its first frame.
Started StartGround(int map, uint64_t seed, bool withScene) {
  Runtime rt;
  rt.logs().SetCapture(true);
  rt.random().Seed(seed);
  GameObject* o = nullptr;
  if (withScene) {
    Runtime::BuildScope scope(rt);
    o = SplineGrounds::Build(rt, map);
  } else {
    o = SplineGrounds::Build(rt, map);
  }
  auto* d = o->GetComponent<DestructibleSpriteShape>();
  EXPECT_NE(d, nullptr);
  if (!d) return {};
  // Built with its scene: ready before the first frame, with nothing written yet.
  EXPECT_EQ(d->hasBinaryImage(), withScene);
  EXPECT_EQ(d->tex != nullptr, withScene);
  EXPECT_EQ(o->GetComponent<SpriteShapeController>()->spline().GetPointCount(), withScene ? 9 : 4);
  EXPECT_TRUE(rt.logs().captured().empty());
  rt.Frame(1.0f / 60);
  Started s;
  s.points = o->GetComponent<SpriteShapeController>()->spline().CopyPositions();
  EXPECT_TRUE(d->tex && d->hasBinaryImage());
  if (!d->tex || !d->hasBinaryImage()) return s;
  s.picture.assign(d->tex->data(), d->tex->data() + static_cast<size_t>(d->tex->width()) * d->tex->height() * 4);
  const auto words = d->binaryImageView().Words();
  s.bits.assign(words.begin(), words.end());
  for (int p = 0; p < d->collider()->pathCount(); ++p) s.paths.push_back(d->collider()->GetPath(p));
  s.events = rt.logs().captured();
  return s;
}

TEST(SplineGrounds, BuiltWithItsSceneTheGroundStartsAsOneThatDoesItAllInItsFirstFrame) {
  for (int map : test::SplineGroundMaps()) {
    const Started early = StartGround(map, 17, true);
    const Started late = StartGround(map, 17, false);
    ASSERT_EQ(early.points.size(), 9u) << map;
    EXPECT_EQ(early.points, late.points) << map;
    EXPECT_TRUE(early.picture == late.picture) << map;
    EXPECT_EQ(early.bits, late.bits) << map;
    EXPECT_EQ(early.paths, late.paths) << map;
    ASSERT_FALSE(early.paths.empty()) << map;
    EXPECT_EQ(early.events, late.events) << map;
    int grounds = 0;
    for (const nlohmann::json& e : early.events) grounds += e["type"] == "ground";
    EXPECT_EQ(grounds, 1) << map;
  }
}

// A crater cut before the first frame, into the bits and trace made at the scene's load, leaves
// the same bits and collider as one cut after a first frame that did all of it.
TEST(SplineGrounds, ACraterBeforeTheFirstFrameMeetsTheTraceMadeAtTheLoad) {
  auto crateredPaths = [](bool withScene, std::vector<uint64_t>& bits) {
    Runtime rt;
    rt.random().Seed(4);
    GameObject* o = nullptr;
    if (withScene) {
      Runtime::BuildScope scope(rt);
      o = SplineGrounds::Build(rt, test::SplineGroundMaps().front());
    } else {
      o = SplineGrounds::Build(rt, test::SplineGroundMaps().front());
    }
    auto* d = o->GetComponent<DestructibleSpriteShape>();
    const Vec2 at{1.5f, 0.5f};  // over the middle of the field, into its top
    if (withScene) d->ApplyDamage(at, 45);
    rt.Frame(1.0f / 60);
    if (!withScene) d->ApplyDamage(at, 45);
    const auto words = d->binaryImageView().Words();
    bits.assign(words.begin(), words.end());
    std::vector<std::vector<Vec2>> paths;
    for (int p = 0; p < d->collider()->pathCount(); ++p) paths.push_back(d->collider()->GetPath(p));
    return paths;
  };
  std::vector<uint64_t> earlyBits, lateBits, untouched;
  const auto early = crateredPaths(true, earlyBits);
  const auto late = crateredPaths(false, lateBits);
  EXPECT_EQ(earlyBits, lateBits);
  ASSERT_FALSE(early.empty());
  EXPECT_EQ(early, late);
  // And the crater did cut: the ground without it has more solid.
  {
    Runtime rt;
    rt.random().Seed(4);
    {
      Runtime::BuildScope scope(rt);
      SplineGrounds::Build(rt, test::SplineGroundMaps().front());
    }
    rt.Frame(1.0f / 60);
    for (const auto& o : rt.objects())
      if (auto* d = o->GetComponent<DestructibleSpriteShape>()) {
        const auto words = d->binaryImageView().Words();
        untouched.assign(words.begin(), words.end());
      }
  }
  EXPECT_NE(untouched, earlyBits);
}

}  // namespace
}  // namespace hf
