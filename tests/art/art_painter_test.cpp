// The painter behind every texture made in code (it links with the sound tests).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/painter.h"
#include "art/value_noise.h"

using namespace hf;

namespace {

// Adds alpha as a fraction of a pixel, so a half-covered edge pixel counts one half and, for
// opaque paint, the sum is the painted area in pixels.
float CoverageSum(const Painter& p) {
  float sum = 0;
  for (Color32 c : p.pixels()) sum += c.a / 255.0f;
  return sum;
}

float DistToCentre(int x, int y, Vec2 c) { return std::hypot(x + 0.5f - c.x, y + 0.5f - c.y); }

const Color kRed{0.9f, 0.2f, 0.1f, 1};

}  // namespace

TEST(Painter, FilledCircleCoversItsDiscWithASmoothEdge) {
  Painter p(40, 40);
  const Vec2 c{20, 18};
  p.FillCircle(c, 12, kRed);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const float d = DistToCentre(x, y, c);
      const Color32 px = p.Get(x, y);
      // The radius is 12. Pixels within 0.6 of the rim are not checked one by one, as the smooth
      // edge covers them partly.
      if (d < 11.4f) {
        ASSERT_EQ(px, ToColor32(kRed)) << x << "," << y;
      } else if (d > 12.6f) {
        ASSERT_EQ(px.a, 0) << x << "," << y;
      }
    }
  // The area, about 452 pixels, checks those skipped edge pixels by their total.
  EXPECT_NEAR(CoverageSum(p), 3.14159f * 144, 3.14159f * 144 * 0.01f);
}

TEST(Painter, ShapesLandWhereTheirCoordinatesSay) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*paint)(Painter&);
    // Pixels that must be nearly opaque, and pixels that must stay wholly empty.
    std::vector<std::pair<int, int>> inside, outside;
    float area;
  };
  // Expected areas: the 20 by 10 rectangle loses (4 - pi) * 9, about 7.7, at its rounded corners;
  // the L is a 20 by 8 bar and an 8 by 12 upright, 256; the line's two round caps add one disc of
  // radius 2; the ring is circumference times width, about 126.
  const Case cases[] = {
      {"rounded rect",
       [](Painter& p) { p.FillRoundedRect(4, 6, 20, 10, 3, kRed); },
       {{4, 10}, {23, 10}, {14, 6}, {14, 15}},
       {{3, 10}, {24, 10}, {14, 5}, {14, 16}, {4, 6}, {23, 15}},
       200 - (4 - 3.14159f) * 9},
      // An L: the notch at the top right stays empty (concave polygons fill correctly).
      {"L polygon",
       [](Painter& p) {
         // Anticlockwise with y upwards; the inward corner at (12, 12) makes the shape concave.
         const Vec2 l[] = {{4, 4}, {24, 4}, {24, 12}, {12, 12}, {12, 24}, {4, 24}};
         p.FillPolygon(l, kRed);
       },
       {{5, 5}, {22, 10}, {6, 22}},
       {{18, 18}, {13, 13}, {25, 5}, {3, 20}},
       20 * 8 + 8 * 12},
      {"thick line",
       [](Painter& p) {
         // A width of 4 about y = 16 fills rows 14 to 17, and the caps reach 2 further, to x = 2
         // and x = 28.
         p.Line({4, 16}, {26, 16}, 4, kRed);
       },
       {{10, 14}, {10, 17}, {3, 16}, {27, 15}},
       {{10, 13}, {10, 18}, {1, 16}},
       22 * 4 + 3.14159f * 4},
      {"ring",
       [](Painter& p) {
         // The stroke straddles the circle, from radius 9 to 11.
         p.StrokeCircle({16, 16}, 10, 2, kRed);
       },
       {{16, 26}, {26, 16}, {16, 6}},
       {{16, 16}, {16, 23}, {16, 29}},
       2 * 3.14159f * 10 * 2},
  };
  for (const Case& k : cases) {
    Painter p(32, 32);
    k.paint(p);
    for (auto [x, y] : k.inside) EXPECT_GT(p.Get(x, y).a, 200) << k.name << " " << x << "," << y;
    for (auto [x, y] : k.outside) EXPECT_EQ(p.Get(x, y).a, 0) << k.name << " " << x << "," << y;
    EXPECT_NEAR(CoverageSum(p), k.area, k.area * 0.03f) << k.name;
  }
}

TEST(Painter, GradientRunsFromBottomToTopAndBlendsOver) {
  Painter p(4, 64);
  p.VerticalGradient(0, 0, 4, 64, Color::Black(), Color::White());
  // Row centres lie half a pixel inside the gradient, so the ends are not pure black and white:
  // about 2 at the bottom and 253 at the top.
  EXPECT_LT(p.Get(1, 0).r, 4);
  EXPECT_GT(p.Get(1, 63).r, 251);
  for (int y = 1; y < 64; ++y) ASSERT_GE(p.Get(2, y).r, p.Get(2, y - 1).r);
  // Half-transparent red over the grey middle: half way between them.
  p.FillRect(0, 30, 4, 4, Color{1, 0, 0, 0.5f});
  // Row 31 has its centre at 31.5 of 64, a grey of about 126. Half red over it gives about 190 red
  // and 63 green, and the opaque ground keeps alpha at 255.
  const Color32 m = p.Get(1, 31);
  const Color32 under = ToColor32(Color::Lerp(Color::Black(), Color::White(), 31.5f / 64));
  EXPECT_NEAR(m.r, (255 + under.r) / 2, 2);
  EXPECT_NEAR(m.g, under.g / 2, 2);
  EXPECT_EQ(m.a, 255);
}

TEST(Painter, OutlineAndShadowGoUnderThePainting) {
  Painter p(48, 48);
  const Vec2 c{24, 26};
  p.FillCircle(c, 10, kRed);
  p.Outline(3, Color::Black());
  p.DropShadow({0, -4}, 3, Color{0, 0, 0, 0.5f});
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const float d = DistToCentre(x, y, c);
      const Color32 px = p.Get(x, y);
      if (d < 9.4f) {
        ASSERT_EQ(px, ToColor32(kRed)) << x << "," << y;  // fill untouched
      }
      // The outline fills radius 10 to 13; the check stays clear of the soft edges on either side.
      if (d > 10.8f && d < 12.4f) {
        ASSERT_EQ(px, (Color32{0, 0, 0, 255})) << x << "," << y;  // the band
      }
    }
  // Above the circle nothing but the outline; below it the shadow shows past the outline.
  EXPECT_EQ(p.Get(24, 26 + 15).a, 0);
  // This pixel is about 14.5 from the centre, past the outline's rim but within the shadow moved
  // down by 4. A shadow of alpha 0.5 stays near or below 128, so the upper bound tells it from the
  // opaque outline.
  const Color32 shade = p.Get(24, 26 - 15);
  EXPECT_GT(shade.a, 20);
  EXPECT_LT(shade.a, 160);
}

TEST(Painter, HandsOverItsPixelsAsATextureAndSprite) {
  Painter p(20, 10);
  // Opposite corners in different colours, so a picture flipped either way would be caught.
  p.Set(0, 0, {255, 0, 0, 255});   // bottom-left
  p.Set(19, 9, {0, 0, 255, 255});  // top-right
  auto sprite = p.ToSprite(50, {0.5f, 0});
  ASSERT_TRUE(sprite && sprite->texture());
  const TexturePtr& t = sprite->texture();
  EXPECT_EQ(t->width(), 20);
  EXPECT_EQ(t->height(), 10);
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(t->GetPixel32(19, 9), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(sprite->rect(), (Rect{0, 0, 20, 10}));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 50);
  EXPECT_FLOAT_EQ(sprite->pivot().y, 0);
}

TEST(ValueNoiseTest, SameSeedSameFieldSmoothAndInRange) {
  const ValueNoise a(7), b(7), other(8);
  int differ = 0;
  float lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    // x runs from -40 to about 107.6, so negative coordinates are sampled too.
    const float x = i * 0.37f - 40, y = i * 0.21f + 3;
    const float v = a.Fractal(x, y, 4);
    ASSERT_EQ(v, b.Fractal(x, y, 4));
    // Adds 0 or 1, so the bound below lets at most 9 of the 400 samples agree between seeds 7 and
    // 8.
    differ += v != other.Fractal(x, y, 4);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    // Smooth: a small step moves the value a little.
    ASSERT_LT(std::fabs(a.At(x, y) - a.At(x + 0.01f, y)), 0.05f);
  }
  EXPECT_GT(differ, 390);
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.3f);  // not flat
}
