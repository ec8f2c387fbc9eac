// The spline of a spline-shaped sprite, its tangent calculation, the bake and the baked picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/height_curve.h"
#include "platform/render/polygon_triangulator.h"
#include "platform/render/shape_picture.h"
#include "platform/render/spline.h"
#include "platform/render/sprite_shape_bake.h"

namespace hf {
namespace {

Spline Box(float hw, float hh) {
  Spline s;
  for (Vec3 p : {Vec3{-hw, -hh}, Vec3{-hw, hh}, Vec3{hw, hh}, Vec3{hw, -hh}})
    EXPECT_TRUE(s.InsertPointAt(s.GetPointCount(), p));
  return s;
}

TexturePtr Solid(int w, int h, Color32 c) {
  TexturePtr t = Texture::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
  t->Apply();
  return t;
}

float TriangleArea(const std::vector<Vec2>& o, const std::vector<int>& tri) {
  float a = 0;
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    const Vec2 p = o[tri[k]], q = o[tri[k + 1]], r = o[tri[k + 2]];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

TEST(Spline, InsertRemoveAndRefusals) {
  Spline s = Box(2, 1);
  ASSERT_EQ(s.GetPointCount(), 4);
  EXPECT_TRUE(s.InsertPointAt(2, {0, 1.5f}));
  EXPECT_EQ(s.GetPosition(2), (Vec3{0, 1.5f}));
  EXPECT_EQ(s.GetPosition(3), (Vec3{2, 1}));
  struct Bad {
    int index;
    Vec3 at;
    const char* why;
  };
  for (const Bad& b : {Bad{2, {-2, 1.005f}, "beside point 1"}, Bad{2, {0, 1.5f}, "on point 2"},
                       Bad{0, {2, -1}, "beside the last point (closed)"}, Bad{9, {5, 5}, "index"},
                       Bad{-1, {5, 5}, "index"}, Bad{1, {NAN, 0}, "not finite"}}) {
    std::string why;
    EXPECT_FALSE(s.InsertPointAt(b.index, b.at, &why)) << b.why;
    EXPECT_FALSE(why.empty()) << b.why;
    EXPECT_EQ(s.GetPointCount(), 5) << b.why;
  }
  EXPECT_TRUE(s.RemovePointAt(2));
  EXPECT_FALSE(s.RemovePointAt(4));
  EXPECT_EQ(s.CopyPositions(), (std::vector<Vec2>{{-2, -1}, {-2, 1}, {2, 1}, {2, -1}}));
}

TEST(SplineTangents, BisectorLineAndCoincidentNeighbours) {
  const Vec3 F{0, 0, 1};
  struct Case {
    const char* name;
    Vec3 P, R, N;
    Vec3 right;
  };
  const float r = std::sqrt(0.5f);
  for (const Case& c : {
           // A peak: the tangent lies across the vertical bisector, toward N.
           Case{"peak", {0, 1}, {-1, 0}, {1, 0}, {1, 0}},
           // A right angle: the bisector points down-right, the tangent across it toward N.
           Case{"corner", {0, 0}, {-1, 0}, {0, -1}, {r, -r}},
           // Straight on: toward N.
           Case{"line", {0, 0}, {-1, 0}, {3, 0}, {1, 0}},
           // N and R the same point: the forward axis stands in for the plane's normal.
           Case{"same", {0, 0}, {1, 0}, {1, 0}, {0, 1}},
       }) {
    const SplineTangents t = SplineUtility::CalculateTangents(c.P, c.R, c.N, F, 0.5f);
    EXPECT_NEAR(t.right.x, c.right.x * 0.5f, 1e-5f) << c.name;
    EXPECT_NEAR(t.right.y, c.right.y * 0.5f, 1e-5f) << c.name;
    EXPECT_EQ(t.left, -t.right) << c.name;
  }
}

TEST(Triangulator, CoversSimpleOutlinesOfEitherWindingAndSurvivesCrossings) {
  const std::vector<Vec2> ccw{{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}};  // a notch: one reflex corner
  const std::vector<Vec2> cw(ccw.rbegin(), ccw.rend());
  for (const auto* o : {&ccw, &cw}) {
    const std::vector<int> tri = TriangulateOutline(*o);
    EXPECT_EQ(tri.size(), 9u);
    EXPECT_NEAR(TriangleArea(*o, tri), std::fabs(SignedDoubleArea(*o)) * 0.5f, 1e-4f);
  }
  const std::vector<Vec2> bowtie{{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  EXPECT_LE(TriangulateOutline(bowtie).size(), 6u);  // ends, whatever it makes of it
}

TEST(Bake, SmoothCurvesStraightLinesAndAPixelBox) {
  Spline s = Box(2, 1);
  const BakedShape straight = BakeSpriteShape(s, SpriteShapeProfile{});
  EXPECT_EQ(straight.outline.size(), 4u);  // linear points: one point per segment
  EXPECT_EQ(straight.fill.triangles.size(), 6u);
  EXPECT_EQ(straight.min, (Vec2{-2, -1}));
  EXPECT_EQ(straight.max, (Vec2{2, 1}));

  // A smooth bump on top: many points, none straying from the cubic's hull.
  ASSERT_TRUE(s.InsertPointAt(2, {0, 2}));
  s.SetTangentMode(2, ShapeTangentMode::Continuous);
  s.SetLeftTangent(2, {-1, 0});
  s.SetRightTangent(2, {1, 0});
  const BakedShape bump = BakeSpriteShape(s, SpriteShapeProfile{});
  EXPECT_GT(bump.outline.size(), 40u);
  float top = -1e9f;
  for (Vec2 p : bump.outline) top = std::max(top, p.y);
  EXPECT_NEAR(top, 2, 1e-4f);
  // Neighbouring points at most a few pixels apart on the curve.
  for (size_t i = 2; i + 1 < bump.outline.size(); ++i)
    if (bump.outline[i].y > 1.01f) {
      EXPECT_LT((bump.outline[i + 1] - bump.outline[i]).Length(), 0.08f);
    }
  EXPECT_NEAR(TriangleArea(bump.outline, bump.fill.triangles), std::fabs(SignedDoubleArea(bump.outline)) * 0.5f,
              1e-3f);
}

TEST(Bake, EdgeSpritesFollowTheOutwardNormalAndWidenTheBox) {
  // Only upward-facing stretches get the edge: a 64 x 20 pixel tile whose middle is on the line.
  SpriteShapeProfile profile;
  profile.fillTexture = Solid(8, 8, {10, 200, 10, 255});
  TexturePtr edge = Solid(64, 20, {200, 10, 10, 255});
  profile.angleRanges.push_back({45, 135, {Sprite::Create(edge)}});
  for (bool reversed : {false, true}) {
    Spline s;
    std::vector<Vec3> pts{{-2, -1}, {-2, 1}, {2, 1}, {2, -1}};
    if (reversed) pts = {pts.rbegin(), pts.rend()};
    for (Vec3 p : pts) ASSERT_TRUE(s.InsertPointAt(s.GetPointCount(), p));
    const BakedShape b = BakeSpriteShape(s, profile);
    ASSERT_EQ(b.edges.size(), 1u);
    // Four units of top at 0.64 per tile: six tiles of eight columns, two triangles each.
    EXPECT_EQ(b.edges[0].mesh.triangles.size(), 6u * 8u * 6u);
    EXPECT_NEAR(b.max.y, 1.1f, 1e-5f);
    EXPECT_NEAR(b.min.y, -1, 1e-5f);

    const TexturePtr pic = PaintShapePicture(b, profile);
    ASSERT_EQ(pic->width(), 400);
    ASSERT_EQ(pic->height(), 210);
    EXPECT_EQ(pic->GetPixel32(200, 50), (Color32{10, 200, 10, 255})) << "fill inside";
    EXPECT_EQ(pic->GetPixel32(200, 205), (Color32{200, 10, 10, 255})) << "edge above the line";
    EXPECT_EQ(pic->GetPixel32(200, 195), (Color32{200, 10, 10, 255})) << "edge below the line";
    EXPECT_EQ(pic->GetPixel32(0, 100).a, 255) << "left side has no edge, just fill";
  }
}

TEST(HeightCurve, HermiteBetweenKeysClampedOutside) {
  const HeightCurve c{{0, 1, 0, 0}, {1, 3, 0, 0}};
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2);  // flat tangents: the smooth step's middle
  EXPECT_NEAR(c.Evaluate(0.25f), 1 + 2 * 0.15625f, 1e-6f);
  EXPECT_FLOAT_EQ(c.Evaluate(7), 3);
  const HeightCurve line{{0, 0, 2, 2}, {2, 4, 2, 2}};
  for (float t : {0.3f, 1.0f, 1.7f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f);
  EXPECT_FLOAT_EQ(HeightCurve{}.Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(HeightCurve::Constant(2).Evaluate(0.9f), 2);
}

}  // namespace
}  // namespace hf
