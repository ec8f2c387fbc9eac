// The screen-pixel primitives the interface draws with, and text with CJK glyphs.
#include "platform/render/draw_context.h"
#include "platform/render/font.h"
#include "render_fixture.h"

namespace hf::test {
namespace {

TEST_F(RenderTest, FillRectUsesTheBottomLeftOrigin) {
  // The rectangle covers columns 0 to 9 and rows 0 to 19: its far edges, 10 and 20, are not drawn.
  display->AddOverlay([](DrawContext& ctx) { ctx.FillRect({0, 0, 10, 20}, {0, 1, 0, 1}); });
  const PixelBox b = Find(Draw(), [](Color32 c) { return Near(c, {0, 255, 0, 255}); });
  EXPECT_EQ(b.x0, 0);
  EXPECT_EQ(b.y0, 0);
  EXPECT_EQ(b.x1, 9);
  EXPECT_EQ(b.y1, 19);
}

TEST_F(RenderTest, OverlaysDrawAfterTheWorldInOrderAndCanBeRemoved) {
  AddSprite("s", Solid(40, 40, {255, 0, 0, 255}), {0, 0, 0});
  // Blue covers columns 190 to 209 and rows 140 to 159, with the smaller green square centred on
  // it. Pixel (200, 150) lies in both and shows which was drawn last, while (191, 141) lies in
  // blue alone.
  display->AddOverlay([](DrawContext& ctx) { ctx.FillRect({190, 140, 20, 20}, {0, 0, 1, 1}); });
  const int second = display->AddOverlay([](DrawContext& ctx) { ctx.FillRect({195, 145, 10, 10}, {0, 1, 0, 1}); });
  auto px = Draw();
  EXPECT_TRUE(Near(At(px, 200, 150), {0, 255, 0, 255}));
  EXPECT_TRUE(Near(At(px, 191, 141), {0, 0, 255, 255}));
  // The id that AddOverlay returned removes just that overlay; the blue one below it must still
  // draw.
  display->RemoveOverlay(second);
  px = Draw();
  EXPECT_TRUE(Near(At(px, 200, 150), {0, 0, 255, 255}));
}

TEST_F(RenderTest, TextureIntoRectangleWithSubRectangleAndTint) {
  // Bottom half red, top half blue; draw only the top half, tinted half-green.
  auto t = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel32(x, y, y < 2 ? Color32{255, 0, 0, 255} : Color32{255, 255, 255, 255});
  t->Apply();
  display->AddOverlay([t](DrawContext& ctx) {
    // The source rectangle takes rows 2 and 3, which are white, so the tint comes out unchanged:
    // 0.5 of 255 rounds to 128, giving (0, 128, 255).
    ctx.DrawTexture(*t, {0, 2, 4, 2}, {100, 100, 40, 20}, {0, 0.5f, 1, 1});
    // Without a source rectangle the whole texture is drawn. Four rows over 40 pixels make 10
    // pixels a row, so y = 5 samples row 0 and y = 35 samples row 3.
    ctx.DrawTexture(*t, {300, 0, 20, 40});
  });
  const auto px = Draw();
  const PixelBox tinted = Find(px, [](Color32 c) { return Near(c, {0, 128, 255, 255}, 2); });
  EXPECT_EQ(tinted.count, 40 * 20);
  EXPECT_EQ(tinted.x0, 100);
  EXPECT_EQ(tinted.y0, 100);
  EXPECT_TRUE(Near(At(px, 310, 5), {255, 0, 0, 255})) << "whole texture, bottom row at the bottom";
  EXPECT_TRUE(Near(At(px, 310, 35), {255, 255, 255, 255}));
}

// A picture wider than the screen is cut to its visible texels before it is drawn; mirrored, the
// cut keeps the texels that show after mirroring (each texel four pixels wide here).
TEST_F(RenderTest, PictureWiderThanTheScreenShowsTheRightTexelsPlainAndMirrored) {
  // Red holds the texel's own column, and 250 columns fit in a byte, so any screen pixel tells
  // which texel it came from.
  auto t = Texture::Create(250, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 250; ++x)
      t->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x), 0, 255});
  t->Apply();
  display->AddOverlay([t](DrawContext& ctx) {
    ctx.DrawTexture(*t, {-200, 10, 1000, 20});
    // Starting at 800 and running 1000 to the left covers -200 to 800, the same span as the plain
    // picture above.
    ctx.DrawTexture(*t, {800, 50, -1000, 20});  // a negative width mirrors
  });
  const auto px = Draw();
  for (int x = 0; x < kW; ++x) {
    SCOPED_TRACE(x);
    // At x = 0, 200 pixels are cut off on the left, which is 50 texels: the plain picture shows
    // texel 50 and the mirrored one 249 - 50 = 199.
    const int plain = (x + 200) / 4, mirrored = 249 - (x + 200) / 4;
    EXPECT_EQ(At(px, x, 20).r, plain);
    EXPECT_EQ(At(px, x, 60).r, mirrored);
  }
}

TEST_F(RenderTest, TrianglesWithVertexColoursAndBadIndicesLeftOut) {
  const DrawContext::Vertex v[3] = {{{10, 10}, {}, {1, 0, 0, 1}},
                                    {{110, 10}, {}, {1, 0, 0, 1}},
                                    {{10, 110}, {}, {1, 0, 0, 1}}};
  // The second triangle names vertex 7 where there are only three. It must be dropped without
  // taking the first triangle with it.
  const int idx[6] = {0, 1, 2, 0, 1, 7};
  display->AddOverlay([&](DrawContext& ctx) { ctx.DrawTriangles(v, idx); });
  const PixelBox b = Find(Draw(), [](Color32 c) { return Near(c, {255, 0, 0, 255}); });
  // Half of a 100 x 100 square is 5000 pixels; the tolerance allows for how pixels along the
  // slanted side are counted.
  EXPECT_NEAR(b.count, 100 * 100 / 2, 150);
  EXPECT_EQ(b.x0, 10);
  EXPECT_EQ(b.y0, 10);
}

// Counts pixels that are clearly lit (text is drawn white on black).
int Lit(const std::vector<Color32>& px) {
  int n = 0;
  for (Color32 c : px) n += (c.r > 128) ? 1 : 0;
  return n;
}

TEST_F(RenderTest, ChineseTextDrawsRealGlyphs) {
  Font& font = display->font();
  ASSERT_TRUE(font.available()) << "no font found; install fonts-wqy-microhei";
  for (char32_t cp : {U'最', U'高', U'分', U'：', U'匹', U'配', U'中', U'A'})
    EXPECT_TRUE(font.HasGlyph(cp)) << int(cp);

  std::string text = "最高分：";
  // The lambda holds text by reference, so assigning a new string below changes what this same
  // overlay draws in the next frame.
  display->AddOverlay([&](DrawContext& ctx) { ctx.DrawText(text, 40, Color::White(), Vec2{20, 100}); });
  const auto best = Draw();
  text = "匹配中";
  const auto matching = Draw();
  EXPECT_GT(Lit(best), 300);
  EXPECT_GT(Lit(matching), 300);
  // Different glyphs give different pictures (missing-glyph boxes would look alike).
  int differ = 0;
  // Counts the pixels lit in one picture but not in the other.
  for (size_t i = 0; i < best.size(); ++i) differ += (best[i].r > 128) != (matching[i].r > 128);
  EXPECT_GT(differ, 300);
  // The glyphs sit above the given origin, within the measured size.
  const Vec2 size = display->context().MeasureText("最高分：", 40);
  const PixelBox b = Find(best, [](Color32 c) { return c.r > 128; });
  // The origin is the text's bottom-left corner, so the glyphs extend up and to the right from
  // (20, 100).
  EXPECT_GE(b.y0, 100);
  EXPECT_LE(b.y1, 100 + size.y);
  EXPECT_GE(b.x0, 20);
  EXPECT_LE(b.x1, 20 + size.x);
  // Two strings were drawn, and measuring the first one again must not add a third entry.
  EXPECT_EQ(font.cachedCount(), 2u) << "one cached texture per string";
}

TEST_F(RenderTest, TextAlignsInItsBox) {
  ASSERT_TRUE(display->font().available());
  const Rect box{50, 100, 300, 60};
  const TextAlign aligns[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  // Starting at -1 makes the first comparison easy to pass; after that each alignment must move
  // the text's centre more than 50 pixels right of the one before.
  int lastCentre = -1;
  for (TextAlign a : aligns) {
    const int id =
        display->AddOverlay([&](DrawContext& ctx) { ctx.DrawText("SCORE:", 28, Color::White(), box, a); });
    const PixelBox b = Find(Draw(), [](Color32 c) { return c.r > 128; });
    // Removed before the next alignment is drawn, or the box found would span both texts.
    display->RemoveOverlay(id);
    ASSERT_FALSE(b.empty());
    EXPECT_GE(b.x0, 50);
    EXPECT_LE(b.x1, 350);
    // The box starts at y = 100 and is 60 high, so its middle is 130.
    EXPECT_NEAR((b.y0 + b.y1) / 2.0, 130, 8) << "centred vertically";
    EXPECT_GT((b.x0 + b.x1) / 2, lastCentre + 50);
    lastCentre = (b.x0 + b.x1) / 2;
  }
}

}  // namespace
}  // namespace hf::test
