// The map maker: five random points on the template's top edge, smoothed; the index rules; and
// the outline edit by a list of points.
#include "ground/map_maker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ground/ground_fixture.h"
#include "platform/core/log.h"

namespace hf::test {
namespace {

struct MapMakerWorld : GroundWorld {
  // A ground with a map maker, built (its first frame has run) with `seed`; the previous one goes.
  Spline& built(uint64_t seed) {
    if (last) rt.Destroy(last);
    rt.random().Seed(seed);
    last = makeShape();
    last->AddComponent<MapMaker>();
    rt.Frame(kFrame);
    return splineOf(last);
  }
  GameObject* last = nullptr;
};

TEST(MapMakerIndex, ModNextPrevious) {
  struct Case {
    int x, m, mod;
  };
  for (const Case& c :
       {Case{0, 5, 0}, Case{-1, 5, 4}, Case{7, 5, 2}, Case{-6, 5, 4}, Case{-5, 5, 0}, Case{4, 5, 4}})
    EXPECT_EQ(MapMaker::Mod(c.x, c.m), c.mod) << c.x << " mod " << c.m;
  EXPECT_EQ(MapMaker::NextIndex(4, 5), 0);
  EXPECT_EQ(MapMaker::NextIndex(1, 5), 2);
  EXPECT_EQ(MapMaker::PreviousIndex(0, 5), 4);
  EXPECT_EQ(MapMaker::PreviousIndex(3, 5), 2);
}

TEST_F(MapMakerWorld, FivePointsInTheirRangesWithRisingXOverManySeeds) {
  int minX[7], maxX[7], minY = 99, maxY = -99;
  std::fill(std::begin(minX), std::end(minX), 99);
  std::fill(std::begin(maxX), std::end(maxX), -99);
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Spline& s = built(seed);
    ASSERT_EQ(s.GetPointCount(), 9) << seed;
    for (int k = 2; k <= 6; ++k) {
      const Vec3 p = s.GetPosition(k);
      const int lo = -20 + 8 * (k - 2);
      ASSERT_EQ(p.x, std::floor(p.x));
      ASSERT_EQ(p.y, std::floor(p.y));
      ASSERT_GE(p.x, lo) << seed;
      ASSERT_LT(p.x, lo + 8) << seed;
      ASSERT_GE(p.y, -2);
      ASSERT_LE(p.y, 2);
      ASSERT_EQ(p.z, 0);
      if (k > 2) {
        ASSERT_GT(p.x, s.GetPosition(k - 1).x) << seed;
      }
      minX[k] = std::min(minX[k], static_cast<int>(p.x));
      maxX[k] = std::max(maxX[k], static_cast<int>(p.x));
      minY = std::min(minY, static_cast<int>(p.y));
      maxY = std::max(maxY, static_cast<int>(p.y));
    }
    // The template's own points keep their places, modes and tangents.
    EXPECT_EQ(s.GetPosition(0), TemplatePoints()[0]);
    EXPECT_EQ(s.GetPosition(1), TemplatePoints()[1]);
    EXPECT_EQ(s.GetPosition(7), TemplatePoints()[2]);
    EXPECT_EQ(s.GetPosition(8), TemplatePoints()[3]);
    EXPECT_EQ(s.GetTangentMode(1), ShapeTangentMode::Linear);
    EXPECT_EQ(s.GetTangentMode(8), ShapeTangentMode::Broken);
    EXPECT_EQ(s.GetLeftTangent(8), (Vec3{0, 1, 0}));
    EXPECT_EQ(s.GetRightTangent(8), (Vec3{-1, 0, 0}));
  }
  // The extreme draws all happen; x = lo + 8 never does.
  EXPECT_EQ(minX[2], -20);
  EXPECT_EQ(maxX[3], -5);
  EXPECT_EQ(minX[3], -12);
  EXPECT_EQ(maxX[6], 19);
  EXPECT_EQ(minY, -2);
  EXPECT_EQ(maxY, 2);
}

TEST_F(MapMakerWorld, NewPointsAreContinuousWithTangentsOfAThirdOfTheShorterNeighbourDistance) {
  for (uint64_t seed : {3u, 11u, 42u}) {
    Spline& s = built(seed);
    for (int k = 2; k <= 6; ++k) {
      const Vec3 P = s.GetPosition(k);
      const float shorter = std::min((s.GetPosition(k + 1) - P).Length(), (s.GetPosition(k - 1) - P).Length());
      EXPECT_EQ(s.GetTangentMode(k), ShapeTangentMode::Continuous);
      EXPECT_NEAR(s.GetRightTangent(k).Length(), 0.33f * shorter, 1e-4f) << seed << " point " << k;
      EXPECT_EQ(s.GetLeftTangent(k), -s.GetRightTangent(k));
      // The right tangent leans toward the next point.
      EXPECT_GT(Vec3::Dot(s.GetRightTangent(k), s.GetPosition(k + 1) - P), 0);
    }
  }
}

TEST_F(MapMakerWorld, SameSeedSameOutlineAnotherSeedAnother) {
  const std::vector<Vec2> a = built(7).CopyPositions();
  ASSERT_EQ(a.size(), 9u);
  const std::vector<Vec2> b = built(7).CopyPositions();
  const std::vector<Vec2> c = built(8).CopyPositions();
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(MapMakerWorld, ARefusedPointIsLoggedAndTheBuildGoesOn) {
  rt.logs().SetKeepDebugLines(true);
  // A template point exactly where a draw may land: every seed whose point 2 lands on (-20, 0)
  // has it refused; the others are inserted. Either way the build ends and the log says why.
  std::vector<Vec3> pts = TemplatePoints();
  pts[1] = {-20.005f, 0};
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    rt.random().Seed(seed);
    GameObject* o = makeShape(pts);
    o->AddComponent<MapMaker>();
    rt.Frame(kFrame);
    const int n = splineOf(o).GetPointCount();
    EXPECT_TRUE(n == 9 || n == 8) << seed;
    rt.Destroy(o);
  }
  const auto& lines = rt.logs().debugLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("point left out") != std::string::npos; }));
}

struct EditCase {
  const char* name;
  std::vector<Vec2> given;
  std::vector<Vec2> after;
};

TEST_F(GroundWorld, DestructibleGroundInsertsIntoTheFirstGapAndRemovesBetweenTheFirstAndThird) {
  // Outline points: a top edge running right (x rising) and a bottom edge back (x falling).
  const std::vector<Vec3> outline{{-4, 0}, {0, 0}, {4, 0}, {4, -3}, {-6, -3}};
  for (const EditCase& c : std::vector<EditCase>{
           {"rising gap takes a point, the point between D0 and D2 goes",
            {{2, 0.5f}, {1, 0.2f}, {-2, 0.5f}},
            {{-4, 0}, {-2, 0.5f}, {1, 0.2f}, {2, 0.5f}, {4, 0}, {4, -3}, {-6, -3}}},
           {"x equal to an outline point inserts nothing (strict); nothing lies strictly between",
            {{4, 0}, {0, 5}, {0, 0}},
            {{-4, 0}, {0, 0}, {4, 0}, {4, -3}, {-6, -3}}},
           {"a gap toward smaller x takes a point only within 1 of its start's height",
            {{-5, -3.5f}, {-5, 0}, {-5.5f, 3}},
            {{-4, 0}, {0, 0}, {4, 0}, {4, -3}, {-5, -3.5f}, {-6, -3}}},
       }) {
    GameObject* o = makeShape(outline);
    splineOf(o).SetTangentMode(3, ShapeTangentMode::Linear);
    auto* mm = o->AddComponent<MapMaker>();
    mm->DestructibleGround(c.given);
    EXPECT_EQ(splineOf(o).CopyPositions(), c.after) << c.name;
    rt.Destroy(o);
    rt.Frame(kFrame);
  }
}

TEST_F(GroundWorld, DestructibleGroundReadsTheCopyAndHeightsRelativeToTheObject) {
  // The object stands at y 10: heights in the tests are taken relative to it, but the inserted
  // point keeps its given y. The removal test reads the copy: a point inserted by this call and
  // lying between D2 and D0 is not removed.
  const std::vector<Vec3> outline{{-4, 0}, {0, 0}, {4, 0}, {4, -3}, {-4, -3}};
  GameObject* o = makeShape(outline, {0, 10, 0});
  splineOf(o).SetTangentMode(3, ShapeTangentMode::Linear);
  auto* mm = o->AddComponent<MapMaker>();
  mm->DestructibleGround({{3, 10.2f}, {2, 10.5f}, {-3, 10.1f}});
  EXPECT_EQ(splineOf(o).CopyPositions(),
            (std::vector<Vec2>{{-4, 0}, {-3, 10.1f}, {2, 10.5f}, {3, 10.2f}, {4, 0}, {4, -3}, {-4, -3}}));
  // Fewer than three given points: refused with a log line.
  mm->DestructibleGround({{1, 1}, {0, 1}});
  EXPECT_EQ(splineOf(o).GetPointCount(), 7);
}

}  // namespace
}  // namespace hf::test
