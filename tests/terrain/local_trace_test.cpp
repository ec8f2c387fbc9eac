// Crater after crater on the battle grounds, the outline traced again only around each crater
// must give exactly the paths of a trace of the whole outline made from nothing: the same paths,
// the same points, in the same order and from the same start pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "art/ground_art.h"
#include "art/grounds.h"
#include "scenes/spline_grounds.h"
#include "support/spline_ground.h"
#include "support/terrain_fixture.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf::test {
namespace {

struct LocalTraceTest : TerrainWorld {
  // Craters mostly on the surface, some deep inside (new holes), some in the air or beyond the
  // edges, small and large; after each the kept tracer's paths against a whole trace.
  void ExpectLocalTracesMatchTheWholeTrace(BinaryImage solid, unsigned seed, int craters) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };
    OutlineTracer tracer(solid);
    BinaryImage whole = outline(solid);
    ASSERT_EQ(tracer.Trace(), getPaths(whole));
    for (int k = 0; k < craters && !HasFailure(); ++k) {
      const int c = pick(-20, solid.x + 20);
      int top = solid.y - 1;
      while (top > 0 && !solid.Get(std::clamp(c, 0, solid.x - 1), top)) --top;
      const int r = pick(0, 9) == 0 ? pick(0, solid.y - 1) : top + pick(-60, 20);
      const int radius = pick(0, 9) == 0 ? pick(0, 3) : pick(4, 70);
      const float cx = float(c) + float(pick(0, 99)) / 100.0f;
      const float cy = float(r) + float(pick(0, 99)) / 100.0f;
      const BitRect hit = clearDisc(solid, cx, cy, radius);
      tracer.Update(solid, hit);
      const Paths local = tracer.Trace();
      whole = outline(solid);
      ASSERT_EQ(tracer.Outline(), whole) << "crater " << k;
      ASSERT_EQ(local, getPaths(whole)) << "crater " << k << " at " << cx << ", " << cy << " r " << radius;
    }
    const OutlineTracer::TraceCounts& n = tracer.traceCounts();
    EXPECT_EQ(n.whole + n.local + n.unchanged, craters + 1);
    // Both forms must have been put to the test. Craters inside the solid (new holes) and those
    // that leave stray outline pixels for later walks are traced whole.
    EXPECT_GT(n.local, craters / 3) << "whole " << n.whole << ", unchanged " << n.unchanged;
    EXPECT_GT(n.whole, 1) << "local " << n.local;
  }
};

TEST_F(LocalTraceTest, PaintedGroundsTraceLocallyAsAWholeTraceWould) {
  for (int look : {0, 1}) {
    SCOPED_TRACE("look " + std::to_string(look));
    ExpectLocalTracesMatchTheWholeTrace(tidyBinaryImage(BinaryImageFromTex(*GroundArt::PaintGround(look))),
                                        1000u + unsigned(look), 150);
  }
}

TEST_F(LocalTraceTest, SplineGroundsTraceLocallyAsAWholeTraceWould) {
  for (int map = 0; map < Grounds::Count(); ++map) {
    if (!Grounds::IsSpline(map)) continue;
    SCOPED_TRACE("map " + std::to_string(map));
    GameObject* o = BuildSplineGroundAsABattleDoes(rt, map, uint64_t(map));
    auto* ground = o->GetComponent<DestructibleSprite>();
    ASSERT_NE(ground, nullptr);
    ASSERT_TRUE(ground->hasBinaryImage());
    ExpectLocalTracesMatchTheWholeTrace(ground->binaryImageView(), 2000u + unsigned(map), 150);
    rt.Destroy(o);
    rt.Frame(kDt);
  }
}

}  // namespace
}  // namespace hf::test
