// Cutting outlines into the convex pieces a moving body is made of.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/physics/path_geometry.h"

namespace hf::paths {
namespace {

// Positive when b turns left of a, so a counter-clockwise outline gives no negative value at a
// convex corner.
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The pieces' areas must add up to the outline's area, so a gap or a doubled part shows up as a
// wrong sum.
TEST(PathGeometryTest, ConvexPiecesCoverTheOutlineWithAtMostEightConvexCorners) {
  std::vector<Vec2> disc, comb, star;
  for (int i = 0; i < 40; ++i) {
    float a = 2 * std::numbers::pi_v<float> * i / 40;
    disc.push_back({std::cos(a), std::sin(a)});
  }
  comb.push_back({0, 0});
  comb.push_back({10, 0});
  for (int t = 4; t >= 0; --t) {  // teeth pointing up, right to left
    comb.push_back({2.0f * t + 2, 3});
    comb.push_back({2.0f * t + 1, 3});
    comb.push_back({2.0f * t + 1, 1});
    comb.push_back({2.0f * t, 1});
  }
  // Overwrites the last point (0, 1), so the outline climbs a slant from (1, 1) to (0, 3) before
  // it closes down to (0, 0).
  comb.back() = {0, 3};
  for (int i = 0; i < 10; ++i) {
    // The radius alternates between 1 and 0.4, which makes five tips with a reflex corner between
    // each two.
    float a = 2 * std::numbers::pi_v<float> * i / 10, r = i % 2 ? 0.4f : 1.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  std::vector<Vec2> square{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}};  // straight corners
  for (const auto& poly : {disc, comb, star, square}) {
    ASSERT_GT(SignedArea(poly), 0);
    auto pieces = ConvexPieces(poly, 8);
    float area = 0;
    for (const auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_GE(p.size(), 3u);
      // Every corner must turn left or go straight on; the small negative limit lets collinear
      // corners and rounding through.
      for (size_t i = 0; i < p.size(); ++i)
        EXPECT_GE(Cross(p[(i + 1) % p.size()] - p[i], p[(i + 2) % p.size()] - p[(i + 1) % p.size()]), -1e-6f);
      area += SignedArea(p);
    }
    EXPECT_NEAR(area, SignedArea(poly), 1e-4f * SignedArea(poly));
  }
  EXPECT_EQ(ConvexPieces(square, 8).size(), 1u) << "a convex outline stays one piece";
}

TEST(PathGeometryTest, HullRejectsWhatBox2DWouldStopOn) {
  EXPECT_TRUE(PolygonHull(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}, 0.005f, 1e-6f).empty());
  // The three points lie closer together than the 0.005 passed in, so no polygon is left.
  EXPECT_TRUE(PolygonHull(std::vector<Vec2>{{0, 0}, {0.001f, 0}, {0, 0.001f}}, 0.005f, 1e-6f).empty());
  EXPECT_TRUE(PolygonHull(std::vector<Vec2>{{0, 0}, {1, 0}, {NAN, 1}}, 0.005f, 1e-6f).empty());
  auto h = PolygonHull(std::vector<Vec2>{{0, 0}, {1, 0}, {0.5f, 0}, {1, 1}, {0, 1}}, 0.005f, 1e-6f);
  EXPECT_EQ(h.size(), 4u) << "the point on an edge is dropped";
  EXPECT_NEAR(SignedArea(h), 1.0f, 1e-6f);
}

TEST(PathGeometryTest, WeldDropsNearPointsAndTheClosingRepeat) {
  // The second point is 0.001 from the first and the last one 0.002. Closed, both go and three
  // remain; open, the last point is not compared with the first, so four remain.
  std::vector<Vec2> p{{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {0, 0.002f}};
  EXPECT_EQ(Weld(p, true, 0.005f), (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(Weld(p, false, 0.005f).size(), 4u);
}

}  // namespace
}  // namespace hf::paths
