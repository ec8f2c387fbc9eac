// Crater after crater on the battle grounds, clustered as a battle's shots cluster round the tanks
// (spikes, ridges, overhangs and lumps on thin necks between the craters): wherever the picture
// shows solid ground, the collider has an edge at its top, so what is drawn is what collides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "art/ground_art.h"
#include "scenes/spline_grounds.h"
#include "support/spline_ground.h"
#include "support/terrain_fixture.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf::test {
namespace {

// Rays straight down through the columns round a crater. A ray meets each run of solid pixels in
// the column; a run thicker than kThick must have an edge of the collider (all paths are set
// closed) within kReach of its top pixel. Paths are in pixels, as the tracer gives them.
constexpr int kThick = 2;
constexpr float kReach = 5;  // 0.05 units at 100 pixels per unit

struct Cover {
  long rays = 0, bare = 0, craters = 0, vertices = 0;
  int thickestBare = 0;
  void Add(const Cover& o) {
    rays += o.rays, bare += o.bare, craters += o.craters, vertices += o.vertices;
    thickestBare = std::max(thickestBare, o.thickestBare);
  }
};

float SquaredToSegment(float px, float py, Point a, Point b) {
  const float dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  const float t = len > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len, 0.0f, 1.0f) : 0.0f;
  const float ex = a.x + t * dx - px, ey = a.y + t * dy - py;
  return ex * ex + ey * ey;
}

void CheckColumns(const BinaryImage& solid, const Paths& paths, int c0, int c1, Cover& out) {
  c0 = std::max(c0, 0);
  c1 = std::min(c1, solid.x - 1);
  std::vector<std::pair<Point, Point>> edges;
  for (const Path& p : paths)
    for (std::size_t i = 0; i < p.size(); ++i) {
      const Point a = p[i], b = p[(i + 1) % p.size()];
      if (std::max(a.x, b.x) >= c0 - kReach && std::min(a.x, b.x) <= c1 + kReach) edges.emplace_back(a, b);
    }
  for (int c = c0; c <= c1; ++c)
    for (int r = solid.y - 1; r >= 0;) {
      while (r >= 0 && !solid.Get(c, r)) --r;
      if (r < 0) break;
      const int top = r;
      while (r >= 0 && solid.Get(c, r)) --r;
      if (top - r <= kThick) continue;
      ++out.rays;
      const bool near = std::any_of(edges.begin(), edges.end(), [&](const auto& e) {
        return SquaredToSegment(static_cast<float>(c), static_cast<float>(top), e.first, e.second) <=
               kReach * kReach;
      });
      if (!near) {
        ++out.bare;
        out.thickestBare = std::max(out.thickestBare, top - r);
      }
    }
}

// Shots land on the surface as it stands; half of them near the one before, as shots do when
// they bracket a target.
Cover Bombard(BinaryImage solid, unsigned seed, int craters) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  OutlineTracer tracer(solid);
  Cover cover;
  float cx = 0, cy = 0;
  for (int k = 0; k < craters; ++k) {
    const int radius = pick(0, 3) == 0 ? 30 : pick(0, 2) == 0 ? pick(20, 90) : 45;
    if (k == 0 || pick(0, 1) == 0) {
      const int c = pick(100, solid.x - 100);
      int top = solid.y - 1;
      while (top > 0 && !solid.Get(c, top)) --top;
      cx = static_cast<float>(c) + static_cast<float>(pick(0, 99)) / 100.0f;
      cy = static_cast<float>(top) + static_cast<float>(pick(0, 99)) / 100.0f;
    } else {
      cx += static_cast<float>(pick(-60, 60));
      cy += static_cast<float>(pick(-50, 20));
    }
    tracer.Update(solid, clearDisc(solid, cx, cy, radius));
    const Paths paths = tracer.Trace();
    CheckColumns(solid, paths, static_cast<int>(cx) - radius - 10, static_cast<int>(cx) + radius + 10, cover);
    ++cover.craters;
    for (const Path& p : paths) cover.vertices += static_cast<long>(p.size());
  }
  return cover;
}

using ColliderCover = TerrainWorld;

TEST_F(ColliderCover, EverySolidTopAfterClusteredCratersHasAColliderEdgeNearIt) {
  Cover all;
  auto report = [&](const std::string& ground, const Cover& c) {
    std::printf("%-10s %5ld craters %7ld rays %5ld bare (%.3f %%), thickest bare %d px, %.1f vertices\n",
                ground.c_str(), c.craters, c.rays, c.bare, 100.0 * double(c.bare) / double(std::max(c.rays, 1L)),
                c.thickestBare, double(c.vertices) / double(std::max(c.craters, 1L)));
  };
  constexpr int kCraters = 250;
  for (int look : {0, 1, 2}) {
    const BinaryImage solid = tidyBinaryImage(BinaryImageFromTex(*GroundArt::PaintGround(look)));
    for (unsigned s = 0; s < 2; ++s) {
      const Cover c = Bombard(solid, 3000u + 10u * unsigned(look) + s, kCraters);
      report("look " + std::to_string(look), c);
      all.Add(c);
    }
  }
  for (int map : hf::test::SplineGroundMaps()) {
    for (unsigned s = 0; s < 2; ++s) {
      GameObject* o = BuildSplineGroundAsABattleDoes(rt, map, uint64_t(10 * map) + s);
      auto* ground = o->GetComponent<DestructibleSprite>();
      ASSERT_TRUE(ground->hasBinaryImage());
      const Cover c = Bombard(ground->binaryImageView(), 4000u + 10u * unsigned(map) + s, kCraters);
      report("map " + std::to_string(map), c);
      all.Add(c);
      rt.Destroy(o);
      rt.Frame(kDt);
    }
  }
  report("all", all);
  EXPECT_GE(all.craters, 2000);
  EXPECT_GT(all.rays, 100 * all.craters);
  EXPECT_EQ(all.bare, 0);
}

}  // namespace
}  // namespace hf::test
