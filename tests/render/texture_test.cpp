// Texture pixels on the CPU in both forms, wrap modes, and uploads of only what changed.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/render/texture.h"
#include "render_fixture.h"

namespace hf::test {
namespace {

// Checks how a texture's CPU pixels, the record of what changed and the renderer's copies keep in
// step. Byte and float access share one array of four bytes per texel, so a float comes back as
// the byte it was rounded to. Writes inside the texture also grow a pending rectangle, which Apply
// clears, and mark 64-texel tiles, which TakeWrittenTiles clears. The last two tests draw frames,
// where pixels are sent only after Apply or when the renderer has no copy yet.
TEST(Texture, StartsTransparentBlackAndReadsBackWhatWasWrittenInBothForms) {
  auto t = Texture::Create(3, 2);
  EXPECT_EQ(t->GetPixel32(2, 1), (Color32{0, 0, 0, 0}));
  t->SetPixel32(2, 1, {10, 20, 30, 40});
  // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75: truncation would store 127 and 63, rounding stores
  // 128 and 64.
  t->SetPixel(0, 0, {1, 0.5f, 0.25f, 1});
  EXPECT_EQ(t->GetPixel32(2, 1), (Color32{10, 20, 30, 40}));
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{255, 128, 64, 255}));  // rounded to nearest
  const Color f = t->GetPixel(2, 1);
  EXPECT_FLOAT_EQ(f.r, 10 / 255.0f);
  EXPECT_FLOAT_EQ(f.a, 40 / 255.0f);
  // Pixel-array order is x + y * width, rows from the bottom; data() holds the same bytes.
  const auto all = t->GetPixels32();
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[2 + 1 * 3], (Color32{10, 20, 30, 40}));
  // Texel 5 starts at byte 20, red first, so byte 21 is its green.
  EXPECT_EQ(t->data()[(2 + 1 * 3) * 4 + 1], 20);
  EXPECT_FLOAT_EQ(t->GetPixels()[0].g, 128 / 255.0f);
  // Out-of-range channels clamp.
  t->SetPixel(1, 0, {2, -1, 0.5f, 1});
  EXPECT_EQ(t->GetPixel32(1, 0), (Color32{255, 0, 128, 255}));
}

TEST(Texture, WholeArrayWritesNeedTheExactSize) {
  auto t = Texture::Create(2, 2);
  std::vector<Color32> px{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
  t->SetPixels32(px);
  EXPECT_EQ(t->GetPixel32(1, 1), (Color32{4, 4, 4, 4}));
  std::vector<Color32> tooFew{{9, 9, 9, 9}};
  t->SetPixels32(tooFew);
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{1, 1, 1, 1})) << "a wrong-sized write changes nothing";
  std::vector<Color> floats(4, Color{0, 1, 0, 1});
  t->SetPixels(floats);
  EXPECT_EQ(t->GetPixel32(1, 0), (Color32{0, 255, 0, 255}));
  std::vector<Color> tooMany(5);
  t->SetPixels(tooMany);
  EXPECT_EQ(t->GetPixel32(1, 0), (Color32{0, 255, 0, 255}));
}

TEST(Texture, ReadsOutsideFollowTheWrapModeAndWritesOutsideAreIgnored) {
  auto t = Texture::Create(4, 1);
  // Red holds the column, so the red read back below names the texel that was hit.
  for (int x = 0; x < 4; ++x) t->SetPixel32(x, 0, {uint8_t(x), 0, 0, 255});
  // If writes wrapped or clamped as reads do, 7 would land on column 3 and -1 on column 0 or 3,
  // and 99 would show up in the cases below.
  t->SetPixel32(7, 0, {99, 99, 99, 99});
  t->SetPixel32(-1, 0, {99, 99, 99, 99});
  struct Case {
    WrapMode mode;
    int x, y;
    uint8_t r;
  };
  // Clamp takes -3 to column 0 and 9 to column 3; Repeat takes -1 to 3, 6 to 2 and 4 to 0. With
  // one row, y of 5 or -2 comes back to row 0 in either mode.
  const Case cases[] = {{WrapMode::Clamp, -3, 0, 0},
                        {WrapMode::Clamp, 9, 5, 3},
                        {WrapMode::Repeat, -1, 0, 3},
                        {WrapMode::Repeat, 6, -2, 2},
                        {WrapMode::Repeat, 4, 0, 0}};
  for (const Case& c : cases) {
    t->SetWrapMode(c.mode);
    EXPECT_EQ(t->GetPixel32(c.x, c.y).r, c.r) << c.x << "," << c.y;
  }
}

TEST(Texture, ChangedRectangleGrowsUntilApplied) {
  auto t = Texture::Create(16, 16);
  EXPECT_FALSE(t->pendingRect());
  t->SetPixel32(2, 3, {});
  t->SetPixel32(5, 7, {});
  // The rectangle is x, y, width, height with both end texels counted: columns 2 to 5 make 4, rows
  // 3 to 7 make 5.
  EXPECT_EQ(*t->pendingRect(), (PixelRect{2, 3, 4, 5}));
  // Columns 14 to 23 are cut to 14 and 15, rows -4 to 1 to 0 and 1; joined with the earlier
  // rectangle that gives columns 2 to 15 and rows 0 to 7.
  t->MarkDirty(14, -4, 10, 6);  // clipped to the texture
  EXPECT_EQ(*t->pendingRect(), (PixelRect{2, 0, 14, 8}));
  t->Apply();
  EXPECT_FALSE(t->pendingRect());
  t->MarkDirty(20, 20, 3, 3);
  EXPECT_FALSE(t->pendingRect()) << "a rectangle outside changes nothing";
}

TEST(Texture, WrittenTilesListEveryTileAnyWriteTouchedOnceEach) {
  auto t = Texture::Create(150, 70);  // tiles of 64: three columns (the last 22 wide), two rows
  EXPECT_TRUE(t->TakeWrittenTiles().empty());
  t->SetPixel32(5, 5, {1, 2, 3, 4});
  // Rows 60 to 64 reach just one row into the upper tiles, which is enough to list them. The lower
  // left tile was already touched by the write at (5, 5) and is still listed once.
  t->MarkDirty(60, 60, 10, 5);          // four tiles around the corner at (64, 64)
  t->MarkDirty(140, 0, 50, 1);          // clipped to the last column
  t->SetPixel32(500, 5, {1, 2, 3, 4});  // outside: nothing
  const std::vector<PixelRect> written = t->TakeWrittenTiles();
  // Tiles come row by row from the bottom, left to right; the untouched upper right one is absent.
  const std::vector<PixelRect> expected{
      {0, 0, 64, 64}, {64, 0, 64, 64}, {128, 0, 22, 64}, {0, 64, 64, 6}, {64, 64, 64, 6}};
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(t->TakeWrittenTiles().empty()) << "taking the list starts it afresh";
  t->SetPixels32(std::vector<Color32>(150 * 70));
  EXPECT_EQ(t->TakeWrittenTiles().size(), 6u);
}

TEST(Texture, CopyIsIndependentAndReleaseFreesEverything) {
  auto t = Texture::Create(2, 2);
  t->SetPixel32(1, 1, {7, 7, 7, 7});
  t->SetWrapMode(WrapMode::Repeat);
  auto c = t->Copy();
  c->SetPixel32(1, 1, {8, 8, 8, 8});
  EXPECT_EQ(t->GetPixel32(1, 1).r, 7);
  EXPECT_EQ(c->GetPixel32(1, 1).r, 8);
  EXPECT_EQ(c->wrapMode(), WrapMode::Repeat);
  t->Release();
  EXPECT_TRUE(t->released());
  EXPECT_EQ(t->width(), 0);
  EXPECT_TRUE(t->GetPixels32().empty());
  t->SetPixel32(0, 0, {});  // harmless
  // With no size left there is no texel to wrap or clamp to, so the read gives transparent black.
  EXPECT_EQ(t->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

TEST_F(RenderTest, ApplyUploadsOnlyTheChangedRectangleAtTheNextDraw) {
  // 100 x 100 texture pixels = 10 x 10 units from (-5, -5).
  auto tex = Solid(100, 100, {255, 0, 0, 255});
  // With its pivot at the corner, texel (x, y) shows at (-5 + x / 10, -5 + y / 10).
  SpriteRenderer* r = AddSprite("s", tex, {-5, -5, 0}, {0, 0});
  Draw();
  EXPECT_EQ(tex->uploadCount(), 1);
  EXPECT_EQ(tex->lastUpload(), (PixelRect{0, 0, 100, 100})) << "first draw makes the GPU copy";
  Draw();
  EXPECT_EQ(tex->uploadCount(), 1) << "nothing changed, nothing sent";

  for (int y = 10; y < 20; ++y)
    for (int x = 30; x < 50; ++x) tex->SetPixel32(x, y, {0, 255, 0, 255});
  auto px = Draw();
  EXPECT_EQ(tex->uploadCount(), 1) << "changes wait for Apply";
  // The patch covers x -2 to 0 and y -4 to -3, and this is its centre. Drawn upside down it would
  // lie at y 3 to 4, leaving this point red.
  const Vec3 inPatch = camera->WorldToScreenPoint({-1, -3.5f, 0}, kW, kH);
  EXPECT_TRUE(Near(At(px, int(inPatch.x), int(inPatch.y)), {255, 0, 0, 255}));

  tex->Apply();
  px = Draw();
  EXPECT_EQ(tex->uploadCount(), 2);
  EXPECT_EQ(tex->lastUpload(), (PixelRect{30, 10, 20, 10}));
  EXPECT_TRUE(Near(At(px, int(inPatch.x), int(inPatch.y)), {0, 255, 0, 255})) << "the patch shows, right side up";
  // Texel row 25, above the patch's last row 19.
  const Vec3 outside = camera->WorldToScreenPoint({-1, -2.5f, 0}, kW, kH);
  EXPECT_TRUE(Near(At(px, int(outside.x), int(outside.y)), {255, 0, 0, 255}));
  (void)r;
}

TEST_F(RenderTest, GpuCopiesGoWithTheirRenderer) {
  auto tex = Solid(8, 8, {255, 0, 0, 255});
  AddSprite("s", tex, {0, 0, 0});
  Draw();
  // Used only before the resize, which replaces the renderer this points to.
  SDL_Renderer* first = display->renderer();
  EXPECT_FALSE(tex->GpuTiles(first).empty());
  // A new surface means a new renderer: the texture is uploaded again for it.
  ASSERT_TRUE(display->Resize(200, 100));
  EXPECT_EQ(display->width(), 200);
  EXPECT_EQ(Screen::width(), 200);
  display->DrawFrame(rt);
  // The second upload needs no write and no Apply: the new renderer simply has no copy.
  EXPECT_EQ(tex->uploadCount(), 2);
  EXPECT_TRUE(Near(display->ReadPixel(100, 50), {255, 0, 0, 255}));
  display.reset();  // copies are destroyed with the renderer; the texture lives on
  EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
}

}  // namespace
}  // namespace hf::test
