// The ground eraser: a disc of 100 pixels made transparent in each picture of the shape.
#include "ground/destructible_ground.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ground/ground_fixture.h"

namespace hf::test {
namespace {

struct EraserWorld : GroundWorld {
  SpriteShapeController* shape = nullptr;
  DestructibleGround* eraser = nullptr;

  // A 6 x 4 unit box with an opaque fill, drawn as one picture (600 x 400 pixels over x -3..3,
  // y -2..2), at `at`.
  void build(Vec3 at = {}) {
    GameObject* o = makeShape({{-3, -2}, {-3, 2}, {3, 2}, {3, -2}}, at);
    shape = o->GetComponent<SpriteShapeController>();
    shape->spline().SetTangentMode(3, ShapeTangentMode::Linear);
    TexturePtr fill = Texture::Create(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) fill->SetPixel32(x, y, Color32{90, 60, 30, 255});
    shape->profile->fillTexture = fill;
    shape->BakeMesh();
    eraser = o->AddComponent<DestructibleGround>();
    rt.logs().SetKeepDebugLines(true);
    rt.Frame(kFrame);
  }
  const Texture& picture() const { return *shape->picture(); }
  long logged() { return static_cast<long>(rt.logs().debugLines().size()); }
};

TEST_F(EraserWorld, DiscOfOneHundredPixelsRimIncluded) {
  build({10, 5, 0});
  ASSERT_EQ(picture().width(), 600);
  // World (10, 5) is the box's centre: pixel (300, 200).
  eraser->ApplyDamage({10, 5});
  struct Case {
    int i, j;
    bool erased;
  };
  for (const Case& c : {Case{0, 0, true}, Case{100, 0, true}, Case{-100, 0, true}, Case{0, 100, true},
                        Case{71, 71, false}, Case{70, 70, true}, Case{101, 0, false}, Case{0, -101, false}}) {
    const Color32 px = picture().GetPixel32(300 + c.i, 200 + c.j);
    EXPECT_EQ(px.a == 0, c.erased) << c.i << ", " << c.j;
    EXPECT_EQ(px.r, 90) << "colour kept";
  }
}

TEST_F(EraserWorld, PatchAtTheEdgeLogsAndASecondHitChangesNothing) {
  build();
  // Centre on the picture's left edge, half way up: only the right half disc lies inside.
  const long before = logged();
  eraser->ApplyDamage({-3, 0});
  const auto& lines = rt.logs().debugLines();
  EXPECT_EQ(lines[static_cast<size_t>(before)], "600");
  int inside = 0;
  for (int i = 0; i <= 100; ++i)
    for (int j = -100; j <= 100; ++j)
      if (i * i + j * j <= 10000) ++inside;
  // One alpha per pixel looked at, one more for each pixel erased: all of them were opaque.
  EXPECT_EQ(logged() - before, 1 + 2 * inside);
  EXPECT_EQ(picture().GetPixel32(0, 200).a, 0);
  EXPECT_EQ(picture().GetPixel32(100, 200).a, 0);
  EXPECT_EQ(picture().GetPixel32(101, 200).a, 255);
  const std::vector<Color32> first = picture().GetPixels32();

  // Again: already transparent pixels are logged once and left as they are.
  const long second = logged();
  eraser->ApplyDamage({-3, 0});
  EXPECT_EQ(logged() - second, 1 + inside);
  EXPECT_EQ(picture().GetPixels32(), first);
  const auto& again = rt.logs().debugLines();
  EXPECT_TRUE(std::all_of(again.begin() + second + 1, again.end(), [](const std::string& l) { return l == "0"; }));
}

}  // namespace
}  // namespace hf::test
