// A picture larger than the renderer's largest texture is drawn from tiles that fit: straight,
// mirrored or turned, it shows every texel where it shows in one piece (within one), with no gap
// along the joins, and a change that spans a join reaches every tile it touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/render_fixture.h"

namespace hf::test {
namespace {

// Texel (i, j) carries its own column in red and its row in green; blue marks it as drawn.
TexturePtr TexelPositions(int w, int h) {
  TexturePtr t = Texture::Create(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      t->SetPixel32(i, j, Color32{static_cast<uint8_t>(i), static_cast<uint8_t>(j), 200, 255});
  t->Apply();
  return t;
}

class TextureTiles : public RenderTest {
 protected:
  // 150 x 70 texels at 10 per unit: 390 x 182 pixels, inside the frame (drawn by the renderer's
  // own copy, not the offscreen blitter that large backgrounds take).
  static constexpr int kTexW = 150, kTexH = 70;

  // The frame with the renderer's textures held to `largest` texels a side (0: as it takes).
  std::vector<Color32> DrawHeldTo(int largest) {
    Texture::SetLargestTexture(display->renderer(), largest > 0 ? largest : Texture::kNoLimit);
    tex->Release();  // its copies go; the pixels come back from `pixels` below
    tex = Texture::FromPixels32(kTexW, kTexH, pixels);
    sprite->sprite = Sprite::Create(tex, {0, 0, float(kTexW), float(kTexH)}, {0.5f, 0.5f}, 10);
    return Draw();
  }

  // How far apart, in texels, the two frames show the same pixel; -1 when one shows nothing at a
  // pixel inside the picture (its eight neighbours drawn in `a`). Along the picture's own
  // outline a turned picture's parts may take a pixel more or less.
  static int Apart(const std::vector<Color32>& a, const std::vector<Color32>& b, int& drawn) {
    int worst = 0;
    drawn = 0;
    auto shown = [](Color32 c) { return c.b == 200; };
    for (int y = 1; y + 1 < kH; ++y)
      for (int x = 1; x + 1 < kW; ++x) {
        const size_t k = static_cast<size_t>(y) * kW + x;
        bool inside = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) inside = inside && shown(a[k + static_cast<size_t>(dy * kW + dx)]);
        if (shown(a[k]) != shown(b[k])) {
          if (inside) return -1;
          continue;
        }
        if (!shown(a[k])) continue;
        ++drawn;
        worst = std::max({worst, std::abs(a[k].r - b[k].r), std::abs(a[k].g - b[k].g)});
      }
    return worst;
  }

  void SetUp() override {
    RenderTest::SetUp();
    pixels = TexelPositions(kTexW, kTexH)->GetPixels32();
    tex = Texture::FromPixels32(kTexW, kTexH, pixels);
    sprite = AddSprite("picture", tex, {0, 0, 0});
  }

  std::vector<Color32> pixels;
  TexturePtr tex;
  SpriteRenderer* sprite = nullptr;
};

TEST_F(TextureTiles, StraightMirroredOrTurnedTheTilesShowWhatOnePieceShows) {
  struct Case {
    const char* name;
    Vec3 euler, scale;
  } cases[] = {
      {"straight", {0, 0, 0}, {1, 1, 1}},
      {"mirrored", {0, 0, 0}, {-1, 1, 1}},
      {"upside down", {0, 0, 0}, {1, -1, 1}},
      {"turned", {0, 0, 17}, {0.8f, 0.8f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sprite->transform()->SetEulerAngles(c.euler);
    sprite->transform()->SetLocalScale(c.scale);
    const std::vector<Color32> whole = DrawHeldTo(0);
    EXPECT_EQ(tex->GpuTiles(display->renderer()).size(), 1u);
    const std::vector<Color32> tiled = DrawHeldTo(64);
    EXPECT_EQ(tex->GpuTiles(display->renderer()).size(), 6u) << "tiles of 62 texels inside their border";
    int drawn = 0;
    EXPECT_GE(Apart(whole, tiled, drawn), 0) << "the same pixels drawn, no gap along a join";
    EXPECT_LE(Apart(whole, tiled, drawn), 1);
    EXPECT_GT(drawn, 20000);
  }
}

TEST_F(TextureTiles, AChangeAcrossAJoinReachesEveryTileItTouches) {
  DrawHeldTo(64);
  // Texels 55 to 69 by 55 to 69 lie in four tiles (the joins come after column 61 and row 61).
  for (int j = 55; j < 70; ++j)
    for (int i = 55; i < 70; ++i) tex->SetPixel32(i, j, Color32{255, 255, 200, 255});
  tex->Apply();
  const std::vector<Color32> px = Draw();
  // The patch in the frame: the 15 x 15 texels at 2.6 pixels each, where they belong.
  const PixelBox patch = Find(px, [](Color32 c) { return c.r == 255 && c.g == 255; });
  EXPECT_NEAR(patch.x1 - patch.x0 + 1, 15 * 2.598f, 2);
  EXPECT_NEAR(patch.y1 - patch.y0 + 1, 15 * 2.598f, 2);
  const Vec3 corner = camera->WorldToScreenPoint({-7.5f + 5.5f, -3.5f + 5.5f, 0}, kW, kH);
  EXPECT_NEAR(patch.x0, corner.x, 1.5f);
  EXPECT_NEAR(patch.y0, corner.y, 1.5f);
  EXPECT_EQ(patch.count, (patch.x1 - patch.x0 + 1) * (patch.y1 - patch.y0 + 1)) << "all of it, in every tile";
}

}  // namespace
}  // namespace hf::test
