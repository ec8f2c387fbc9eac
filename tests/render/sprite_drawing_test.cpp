// Sprites drawn through the camera land where the projection says, turned, mirrored, tinted,
// layered by drawing order and depth.
#include <cmath>

#include "render_fixture.h"

namespace hf::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST_F(RenderTest, SpriteLandsOnTheProjectedScreenRectangle) {
  // 40 x 20 pixels = 4 x 2 units, pivot at its bottom-left corner.
  AddSprite("s", Solid(40, 20, kRed), {1.5f, -0.75f, 0}, {0, 0});
  const auto px = Draw();
  const PixelBox b = Find(px, [](Color32 c) { return Near(c, kRed); });
  const Vec3 lo = camera->WorldToScreenPoint({1.5f, -0.75f, 0}, kW, kH);
  const Vec3 hi = camera->WorldToScreenPoint({5.5f, 1.25f, 0}, kW, kH);
  ASSERT_FALSE(b.empty());
  EXPECT_NEAR(b.x0, lo.x, 1.0);
  EXPECT_NEAR(b.x1 + 1, hi.x, 1.0);
  EXPECT_NEAR(b.y0, lo.y, 1.0);
  EXPECT_NEAR(b.y1 + 1, hi.y, 1.0);
  // Fully covered inside: no holes along the triangle seam.
  EXPECT_EQ(b.count, (b.x1 - b.x0 + 1) * (b.y1 - b.y0 + 1));
  EXPECT_NEAR(lo.x, 200 + 1.5 * kPxPerUnit, 0.01);
  EXPECT_NEAR(lo.y, 150 - 0.75 * kPxPerUnit, 0.01);
}

struct TurnCase {
  const char* name;
  Vec3 euler;
  Vec3 scale;
  // Which colour is found on each side of the sprite's centre.
  enum Side { Left, Right, Below, Above } redSide;
};

TEST_F(RenderTest, TurnsAndMirroringFollowTheTransform) {
  // Red left half, blue right half, 60 x 60 pixels, centred on the screen centre.
  const TurnCase cases[] = {
      {"unturned", {0, 0, 0}, {1, 1, 1}, TurnCase::Left},
      {"turned 180 about y mirrors", {0, 180, 0}, {1, 1, 1}, TurnCase::Right},
      {"negative x scale mirrors", {0, 0, 0}, {-1, 1, 1}, TurnCase::Right},
      {"90 about z is counterclockwise", {0, 0, 90}, {1, 1, 1}, TurnCase::Below},
      {"-90 about z", {0, 0, -90}, {1, 1, 1}, TurnCase::Above},
  };
  SpriteRenderer* r = AddSprite("s", Solid(60, 60, kRed, kBlue), {0, 0, 0});
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    r->transform()->SetEulerAngles(c.euler);
    r->transform()->SetLocalScale(c.scale);
    const auto px = Draw();
    const int d = 40;  // pixels from the centre, inside the 156-pixel square
    const Color32 left = At(px, 200 - d, 150), right = At(px, 200 + d, 150);
    const Color32 below = At(px, 200, 150 - d), above = At(px, 200, 150 + d);
    switch (c.redSide) {
      case TurnCase::Left:
        EXPECT_TRUE(Near(left, kRed) && Near(right, kBlue));
        break;
      case TurnCase::Right:
        EXPECT_TRUE(Near(left, kBlue) && Near(right, kRed));
        break;
      case TurnCase::Below:
        EXPECT_TRUE(Near(below, kRed) && Near(above, kBlue));
        break;
      case TurnCase::Above:
        EXPECT_TRUE(Near(below, kBlue) && Near(above, kRed));
        break;
    }
  }
}

TEST_F(RenderTest, RotationTurnsTheOutline) {
  // A 10 x 1 unit bar turned 45°: its screen outline spans the same width and height.
  SpriteRenderer* r = AddSprite("bar", Solid(100, 10, kRed), {0, 0, 0});
  r->transform()->SetEulerAngles({0, 0, 45});
  const PixelBox b = Find(Draw(), [](Color32 c) { return Near(c, kRed, 60); });
  const float span = (10.0f + 1.0f) * std::sqrt(0.5f) * kPxPerUnit;
  EXPECT_NEAR(b.x1 - b.x0 + 1, span, 2.0);
  EXPECT_NEAR(b.y1 - b.y0 + 1, span, 2.0);
  // Far less than the bounding square is covered: it really is a thin diagonal bar.
  EXPECT_LT(b.count, 0.3 * span * span);
}

TEST_F(RenderTest, TintMultipliesAndAlphaBlends) {
  SpriteRenderer* r = AddSprite("s", Solid(40, 40, {255, 255, 255, 255}), {0, 0, 0});
  r->color = {1, 0.5f, 0, 1};
  EXPECT_TRUE(Near(At(Draw(), 200, 150), {255, 128, 0, 255}, 2));
  r->color = {0, 0, 1, 0.5f};
  EXPECT_TRUE(Near(At(Draw(), 200, 150), {0, 0, 128, 255}, 3));
  r->color = {1, 1, 1, 0};
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kBg, 0));
}

TEST_F(RenderTest, DrawingOrderThenDepthDecideWhatIsOnTop) {
  // Created front to back so creation order alone would give the wrong answer.
  SpriteRenderer* nearer = AddSprite("near", Solid(40, 40, kRed), {0, 0, 0});
  SpriteRenderer* further = AddSprite("far", Solid(40, 40, kBlue), {0, 0, 5});
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kRed)) << "same order: the nearer one covers";
  further->sortingOrder = 1;
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kBlue)) << "higher order on top whatever the depth";
  further->sortingOrder = 0;
  nearer->gameObject()->SetActive(false);
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kBlue)) << "inactive objects are not drawn";
  further->enabled = false;
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kBg, 0)) << "disabled renderers are not drawn";
}

TEST_F(RenderTest, FurtherObjectsMoveLessWhenTheCameraMoves) {
  AddSprite("near", Solid(10, 10, kRed), {0, 0, 0});
  AddSprite("far", Solid(10, 10, kBlue), {0, 0, 10});
  camera->transform()->SetPosition({-3, 0, -10});
  const auto px = Draw();
  const PixelBox n = Find(px, [](Color32 c) { return Near(c, kRed); });
  const PixelBox f = Find(px, [](Color32 c) { return Near(c, kBlue); });
  const float nearShift = (n.x0 + n.x1 + 1) * 0.5f - 200, farShift = (f.x0 + f.x1 + 1) * 0.5f - 200;
  EXPECT_NEAR(nearShift, 3 * kPxPerUnit, 1.0);
  EXPECT_NEAR(farShift, nearShift / 2, 1.0);
  EXPECT_NEAR(f.x1 - f.x0 + 1, (n.x1 - n.x0 + 1) / 2.0, 1.0) << "and look smaller";
}

TEST_F(RenderTest, SpriteRectangleAndRowOrderComeFromTheTexture) {
  // A 4 x 2 texture: bottom row red, top row blue; the sprite shows only its right half.
  auto t = Texture::Create(4, 2);
  for (int x = 0; x < 4; ++x) {
    t->SetPixel32(x, 0, kRed);
    t->SetPixel32(x, 1, x < 2 ? Color32{0, 255, 0, 255} : kBlue);
  }
  t->Apply();
  GameObject* o = rt.CreateObject("s");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Create(t, {2, 0, 2, 2}, {0.5f, 0.5f}, 0.25f);  // 8 x 8 units
  const auto px = Draw();
  EXPECT_TRUE(Near(At(px, 200, 150 - 60), kRed)) << "texture row 0 is the bottom";
  EXPECT_TRUE(Near(At(px, 200, 150 + 60), kBlue)) << "the left half (green) is outside the rect";
  EXPECT_TRUE(Find(px, [](Color32 c) { return Near(c, {0, 255, 0, 255}); }).empty());
}

TEST_F(RenderTest, ReleasedTexturesAndBehindTheCameraDrawNothing) {
  SpriteRenderer* r = AddSprite("s", Solid(40, 40, kRed), {0, 0, 0});
  r->sprite->texture()->Release();
  AddSprite("behind", Solid(40, 40, kBlue), {0, 0, -12});
  const auto px = Draw();
  EXPECT_TRUE(Find(px, [](Color32 c) { return !Near(c, kBg, 0); }).empty());
  EXPECT_EQ(display->lastDrawCount(), 0);
}

TEST_F(RenderTest, PictureMadeOnFirstDrawIsPaintedOnceAndShownThatFrame) {
  int painted = 0;
  SpriteRenderer* r = AddSprite("s", Solid(1, 1, kBlue), {0, 0, 0});
  r->sprite = nullptr;
  r->paintSprite = [&painted] {
    ++painted;
    return Sprite::Create(Solid(40, 40, kRed), {0, 0, 40, 40}, {0.5f, 0.5f}, 10);
  };
  r->gameObject()->SetActive(false);
  // Hidden: never drawn, so never painted.
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kBg, 0));
  EXPECT_EQ(painted, 0);
  r->gameObject()->SetActive(true);
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kRed));
  EXPECT_TRUE(Near(At(Draw(), 200, 150), kRed));
  EXPECT_EQ(painted, 1);
  EXPECT_NE(r->sprite, nullptr);
}

TEST(SpriteBounds, CentreIsRelativeToThePivot) {
  auto t = Texture::Create(200, 100);
  const Bounds centred = Sprite::Create(t)->bounds();
  EXPECT_EQ(centred.center, (Vec3{0, 0, 0}));
  EXPECT_EQ(centred.extents, (Vec3{1, 0.5f, 0}));
  const Bounds corner = Sprite::Create(t, {0, 0, 200, 100}, {0, 0}, 50)->bounds();
  EXPECT_EQ(corner.center, (Vec3{2, 1, 0}));
  EXPECT_EQ(corner.extents, (Vec3{2, 1, 0}));
}

}  // namespace
}  // namespace hf::test
