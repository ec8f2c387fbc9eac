/*
 * Paints the menu's sprites with a Painter and hands them out through a keyed cache. A public
 * function builds a key from its arguments and passes a lambda that paints the picture; what the
 * lambda captures must also be in the key, or two different pictures would share one entry. Inside
 * a lambda the order matters: shapes go from back to front, then Outline reads the alpha they
 * left, and DropShadow, where used, reads the alpha with the outline included. MapPreview differs
 * in that it shrinks paintings made by GroundArt instead of drawing its ground from shapes.
 */
#include "art/menu_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "art/art_cache.h"
#include "art/battle_art.h"
#include "art/ground_art.h"
#include "art/painter.h"
#include "platform/render/texture.h"

namespace hf {

namespace {

const Color kInk = kArtInk;

// As y points up, y0 is the lower edge and takes the first colour.
Painter::Shader Vertical(float y0, Color bottom, float y1, Color top) {
  return Painter::VerticalGradientShader(y0, bottom, y1, top);
}

// A widget draws its sprite stretched over its rectangle: one texture pixel per canvas unit.
SpritePtr ToUiSprite(const Painter& p) { return p.ToSprite(100); }

// The glyphs of the round buttons are white with the dark outline, like the battle's icons.
const Color kGlyph{1, 1, 1, 1};

}  // namespace

SpritePtr MenuArt::Button(Color c, int width, int height) {
  // The floor comes before the key, so all sizes under 24 share one entry. It also keeps the inner
  // height positive: 24 - 2 * 5 = 14.
  width = std::max(width, 24);
  height = std::max(height, 24);
  return CachedArt(ArtKey("menu-button", c, width, height), [c, width, height] {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    Painter p(width, height);
    // The radius is half the inner height, which makes the ends half circles: a height of 100
    // gives r = 45. The face below is 5 pixels shorter, and FillRoundedRect cuts its radius to
    // 42.5 by itself.
    const float pad = 5, r = (H - 2 * pad) * 0.5f;
    // The darker base shows under the face as a thick lower lip.
    p.FillRoundedRect(pad, pad, W - 2 * pad, H - 2 * pad, r, BattleArt::Darker(c, 0.55f));
    // The face starts 5 pixels higher than the base but ends at the same top, H - pad, so the base
    // stays visible along the bottom.
    p.FillRoundedRect(pad, pad + 5, W - 2 * pad, H - 2 * pad - 5, r,
                      Vertical(pad + 5, BattleArt::Darker(c, 0.85f), H - pad, BattleArt::Lighter(c, 0.3f)));
    // The highlight's blur grows with the button: 12 pixels at a height of 100, and no less than
    // 2. On a button much taller than wide the highlight's width falls to zero or below, and
    // FillRoundedRect then draws nothing.
    p.SetSoftness(std::max(2.0f, H * 0.12f));
    p.FillRoundedRect(pad + r * 0.6f, H * 0.58f, W - 2 * pad - r * 1.2f, H * 0.22f, H * 0.11f,
                      Color{1, 1, 1, 0.42f});
    p.SetSoftness(1);
    // The band fades out 4.5 pixels from the shape, so it just fits the padding of 5. A thicker
    // outline needs a larger pad or it is cut off at the picture's edge.
    p.Outline(3.5f, kInk);
    return ToUiSprite(p);
  });
}

// Layered like Button but at a fixed 72 x 72, so the colour alone makes the key. Base and face
// both end at y = 67, and the face starts 4 pixels higher, which leaves the lip.
SpritePtr MenuArt::Chip(Color c) {
  return CachedArt(ArtKey("chip", c), [c] {
    Painter p(72, 72);
    p.FillRoundedRect(5, 5, 62, 62, 16, BattleArt::Darker(c, 0.55f));
    p.FillRoundedRect(5, 9, 62, 58, 16, Vertical(9, BattleArt::Darker(c, 0.85f), 67, BattleArt::Lighter(c, 0.3f)));
    p.SetSoftness(6);
    p.FillEllipse(Vec2{36, 52}, Vec2{20, 6}, Color{1, 1, 1, 0.45f});
    p.SetSoftness(1);
    p.Outline(3, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::Card(Color header, int width, int height, int headerHeight) {
  // The header's height is added to the key by hand, since cards of equal size and colour can
  // still differ in it.
  return CachedArtWhileShown(ArtKey("card", header, width, height) + "/" + std::to_string(headerHeight),
                             [header, width, height, headerHeight] {
                               const float W = static_cast<float>(width), H = static_cast<float>(height);
                               const float hh = static_cast<float>(headerHeight);
                               Painter p(width, height);
                               const float pad = 10, r = 26;
                               p.FillRoundedRect(pad, pad, W - 2 * pad, H - 2 * pad, r,
                                                 Vertical(pad, Color{0.93f, 0.90f, 0.82f, 1}, H - pad,
                                                          Color{1.0f, 0.98f, 0.93f, 1}));
                               // The header band: the top of the card in the panel's colour, its lower edge straight.
                               const float y0 = H - pad - hh;
                               p.FillRoundedRect(pad, y0, W - 2 * pad, hh, r,
                                                 Vertical(y0, BattleArt::Darker(header, 0.85f), H - pad,
                                                          BattleArt::Lighter(header, 0.25f)));
                               // The rounded band above also has round lower corners, and this
                               // strip squares them. Its height matches the corner radius after
                               // FillRoundedRect's clamp: 26 for a header of 80, but 20 for one of
                               // 40, where the radius is cut to 20 too.
                               p.FillRect(pad, y0, W - 2 * pad, std::min(r, hh * 0.5f),
                                          Vertical(y0, BattleArt::Darker(header, 0.85f), y0 + r,
                                                   BattleArt::Darker(header, 0.92f)));
                               p.FillRect(pad, y0 - 3, W - 2 * pad, 3, BattleArt::Darker(header, 0.5f));
                               p.SetSoftness(10);
                               // The highlight is placed in shares of the header, so it follows
                               // its height: for 80 pixels it starts 33.6 below the card's top and
                               // is 17.6 tall.
                               p.FillRoundedRect(pad + 30, H - pad - hh * 0.42f, W - 2 * pad - 60, hh * 0.22f,
                                                 hh * 0.1f, Color{1, 1, 1, 0.35f});
                               p.SetSoftness(1);
                               p.Outline(4, kInk);
                               // Drawn after the outline so that the shadow has the silhouette of
                               // the outlined card. The negative y moves it down.
                               p.DropShadow(Vec2{0, -6}, 6, Color{0, 0, 0, 0.35f});
                               return ToUiSprite(p);
                             });
}

SpritePtr MenuArt::TitleRibbon() {
  return CachedArt("title_ribbon", [] {
    Painter p(760, 170);
    const Color red{0.90f, 0.25f, 0.18f, 1}, orange{1.0f, 0.62f, 0.16f, 1};
    // The folded tails behind the banner, then the banner.
    const Vec2 left[] = {{12, 40}, {120, 40}, {120, 110}, {12, 110}, {50, 75}};
    // The right tail mirrors the left about x = 380, the middle of the picture: 760 - 12 = 748.
    // Both tails run 40 pixels under the banner, which spans x = 80 to 680, so their inner ends
    // stay hidden; change one side and the other must follow.
    const Vec2 right[] = {{748, 40}, {640, 40}, {640, 110}, {748, 110}, {710, 75}};
    p.FillPolygon(left, BattleArt::Darker(red, 0.75f));
    p.FillPolygon(right, BattleArt::Darker(red, 0.75f));
    p.FillRoundedRect(80, 28, 600, 128, 30, Vertical(28, red, 156, orange));
    p.SetSoftness(14);
    p.FillRoundedRect(120, 110, 520, 26, 13, Color{1, 1, 1, 0.4f});
    p.SetSoftness(1);
    p.Outline(5, kInk);
    p.DropShadow(Vec2{0, -6}, 7, Color{0, 0, 0, 0.35f});
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::Plate(int width, int height) {
  // White merely fills the colour slot of the key, as the plate's own colours are fixed.
  return CachedArt(ArtKey("plate", Color::White(), width, height), [width, height] {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    Painter p(width, height);
    // Low plates get fully round ends, tall ones stop at 30: a height of 40 gives 16, half of the
    // inner 32.
    const float r = std::min(30.0f, H * 0.5f - 4);
    p.FillRoundedRect(4, 4, W - 8, H - 8, r,
                      Vertical(4, Color{0.07f, 0.08f, 0.16f, 1}, H - 4, Color{0.18f, 0.21f, 0.36f, 1}));
    // The rim lies 5 pixels further in than the fill, so its radius is 5 smaller to keep the
    // corners concentric. When a side is 18 pixels or less nothing is stroked.
    p.StrokeRoundedRect(9, 9, W - 18, H - 18, r - 5, 2, Color{1, 1, 1, 0.25f});
    p.Outline(3, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::Strip(int width, int height) {
  return CachedArt(ArtKey("strip", Color::White(), width, height), [width, height] {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    Painter p(width, height);
    const float r = std::min(28.0f, H * 0.5f - 3);
    // There is no Outline here on purpose of the see-through fill: its alpha of 0.55 counts as
    // solid there but not as opaque, so the ink would be laid under the whole strip and turn it
    // dark and opaque.
    p.FillRoundedRect(3, 3, W - 6, H - 6, r, Color{0.08f, 0.1f, 0.2f, 0.55f});
    p.StrokeRoundedRect(3, 3, W - 6, H - 6, r, 3, Color{1, 1, 1, 0.55f});
    return ToUiSprite(p);
  });
}

// ---------------------------------------------------------------- icons

namespace {

// A box on the left and a cone widening to x = 70, symmetric about y = 64. The sound icons place
// their rings and cross around that same height.
void Speaker(Painter& p) {
  const Vec2 body[] = {{22, 50}, {44, 50}, {70, 26}, {70, 102}, {44, 78}, {22, 78}};
  p.FillPolygon(body, kGlyph);
}

}  // namespace

SpritePtr MenuArt::IconSoundOn() {
  return CachedArt("icon_sound_on", [] {
    Painter p(128, 128);
    Speaker(p);
    p.StrokeCircle(Vec2{66, 64}, 22, 7, kGlyph);
    p.StrokeCircle(Vec2{66, 64}, 40, 7, kGlyph);
    // Only the right-hand arcs of the two rings stay: clear what lies left of the cone's mouth.
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - 66, dy = static_cast<float>(y) + 0.5f - 64;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d > 14 && (dx < 6 || std::abs(dy) > dx * 1.2f) && x > 60) p.Set(x, y, Color32{0, 0, 0, 0});
      }
    // The clearing also takes pixels of the cone, such as (66, 90), so the speaker is painted
    // again. This must come before Outline, which would otherwise trace the holes.
    Speaker(p);
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconSoundOff() {
  return CachedArt("icon_sound_off", [] {
    Painter p(128, 128);
    Speaker(p);
    // The two strokes cross at (94, 64), level with the speaker's middle, and their round ends
    // stay 5.5 pixels clear of the cone.
    p.Line(Vec2{80, 46}, Vec2{108, 82}, 9, Color{1.0f, 0.35f, 0.3f, 1});
    p.Line(Vec2{80, 82}, Vec2{108, 46}, 9, Color{1.0f, 0.35f, 0.3f, 1});
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconInfo() {
  return CachedArt("icon_info", [] {
    Painter p(128, 128);
    p.FillCircle(Vec2{64, 96}, 11, kGlyph);
    // Stem, foot and serif overlap in the same opaque white and so merge into one letter with a
    // single outline. The dot ends at y = 85, 5 pixels above the stem, and the outline fills that
    // gap.
    p.FillRoundedRect(54, 22, 20, 58, 7, kGlyph);
    p.FillRoundedRect(44, 22, 40, 12, 5, kGlyph);
    p.FillRoundedRect(44, 68, 24, 12, 5, kGlyph);
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconUser() {
  return CachedArt("icon_user", [] {
    Painter p(128, 128);
    p.FillCircle(Vec2{64, 82}, 22, kGlyph);
    p.FillEllipse(Vec2{64, 30}, Vec2{38, 24}, kGlyph);
    p.FillRect(20, 6, 88, 20, Color::Clear());
    // The ellipse's lower half is cut flat by clearing under the shoulders.
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 128; ++x) p.Set(x, y, Color32{0, 0, 0, 0});
    // Outlining after rows 0 to 21 are cleared gives the flat cut its own dark edge.
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconCoin() {
  return CachedArt("icon_coin", [] {
    Painter p(128, 128);
    // The gradient's ends are the disc's lowest and highest points, 64 - 40 and 64 + 40, so the
    // full colour range shows.
    p.FillCircle(Vec2{64, 64}, 40, Vertical(24, Color{0.85f, 0.55f, 0.05f, 1}, 104, Color{1.0f, 0.9f, 0.35f, 1}));
    p.StrokeCircle(Vec2{64, 64}, 30, 4, Color{0.8f, 0.5f, 0.05f, 1});
    // Outer and inner corners alternate, starting at the top point; the order of the points is
    // what makes the star.
    const Vec2 star[] = {{64, 86}, {70, 71}, {86, 71}, {73, 61}, {78, 45},
                         {64, 55}, {50, 45}, {55, 61}, {42, 71}, {58, 71}};
    p.FillPolygon(star, Color{1.0f, 0.98f, 0.75f, 1});
    p.SetSoftness(8);
    p.FillEllipse(Vec2{54, 86}, Vec2{16, 7}, Color{1, 1, 1, 0.6f});
    p.SetSoftness(1);
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconClose() {
  return CachedArt("icon_close", [] {
    Painter p(128, 128);
    p.Line(Vec2{40, 40}, Vec2{88, 88}, 16, kGlyph);
    p.Line(Vec2{40, 88}, Vec2{88, 40}, 16, kGlyph);
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconRestart() {
  return CachedArt("icon_restart", [] {
    Painter p(128, 128);
    p.StrokeCircle(Vec2{64, 62}, 32, 13, kGlyph);
    // A gap at the top right, and the arrow head in it.
    for (int y = 62; y < 128; ++y)
      for (int x = 64; x < 128; ++x)
        if (static_cast<float>(y - 62) > static_cast<float>(x - 64) * 0.2f) p.Set(x, y, Color32{0, 0, 0, 0});
    // The cut ring ends at x = 64 around y = 94, and the head points right from x = 72 at nearly
    // that height, so the arrow reads as clockwise. The outline closes the 8 pixels between them.
    const Vec2 head[] = {{72, 112}, {72, 74}, {104, 93}};
    p.FillPolygon(head, kGlyph);
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

SpritePtr MenuArt::IconPlay() {
  return CachedArt("icon_play", [] {
    Painter p(128, 128);
    // The corners average to (64, 64), so the triangle's weight sits in the centre of the picture,
    // although its bounding box is centred at x = 73.
    const Vec2 tri[] = {{46, 30}, {46, 98}, {100, 64}};
    p.FillPolygon(tri, kGlyph);
    p.Outline(4, kInk);
    return ToUiSprite(p);
  });
}

// ---------------------------------------------------------------- map previews

// The preview samples its paintings every other pixel of boxes about five pixels wide: a quarter
// of the battle's resolution is all it reads.
constexpr float kPreviewScale = 0.25f;

// Builds the picture from back to front: sky, clouds, far hills, ground, then the rounded cut and
// the frame. The layers start at the bottom row, so hills and ground cover the sky from below.
SpritePtr MenuArt::MapPreview(int look) {
  return CachedArt("preview" + std::to_string(look), [look] {
    const int W = kPreviewWidth, H = kPreviewHeight;
    Painter p(W, H);
    // Sky: the look's own gradient, sampled from its sky picture.
    const TexturePtr& sky = GroundArt::Sky(look)->texture();
    for (int y = 0; y < H; ++y) {
      const int sy =
          std::clamp(static_cast<int>((static_cast<float>(y) + 0.5f) / H * sky->height()), 0, sky->height() - 1);
      // One column is enough, since a whole preview row gets a single colour. The row is picked at
      // the pixel's centre: for a sky 600 high, y = 0 reads row 2 and y = 149 reads row 598.
      const Color c = sky->GetPixel(sky->width() / 2, sy);
      for (int x = 0; x < W; ++x) p.Blend(x, y, c);
    }
    // A cloud or two.
    p.SetSoftness(3);
    p.FillEllipse(Vec2{70, 128}, Vec2{30, 9}, Color{1, 1, 1, 0.85f});
    p.FillEllipse(Vec2{86, 134}, Vec2{18, 9}, Color{1, 1, 1, 0.85f});
    p.FillEllipse(Vec2{236, 118}, Vec2{24, 7}, Color{1, 1, 1, 0.75f});
    p.SetSoftness(1);
    // Box-averages `src` (texture pixels) into the preview rectangle `dst`, laid over the paint.
    auto blit = [&p](const Texture& src, float sx0, float sy0, float sw, float sh, int dx0, int dy0, int dw,
                     int dh) {
      for (int y = 0; y < dh; ++y) {
        // The source rows that fall on this preview row, at least one even when the source is
        // smaller than the target. With 1600 source columns for 320 pixels, x = 1 covers columns 5
        // to 9 and the loop below reads 5, 7 and 9.
        const int y0 = static_cast<int>(sy0 + sh * y / dh),
                  y1 = std::max(y0 + 1, static_cast<int>(sy0 + sh * (y + 1) / dh));
        for (int x = 0; x < dw; ++x) {
          const int x0 = static_cast<int>(sx0 + sw * x / dw),
                    x1 = std::max(x0 + 1, static_cast<int>(sx0 + sw * (x + 1) / dw));
          float r = 0, g = 0, b = 0, a = 0;
          int n = 0;
          for (int yy = y0; yy < y1; yy += 2)
            for (int xx = x0; xx < x1; xx += 2) {
              const Color32 c = src.GetPixel32(xx, yy);
              const float ca = c.a / 255.0f;
              // Colours are weighted by alpha so that clear pixels do not tint the edges. An
              // opaque red of 200 beside a clear pixel gives 200 at coverage 0.5, not 100.
              r += c.r * ca;
              g += c.g * ca;
              b += c.b * ca;
              a += ca;
              ++n;
            }
          // An entirely clear box leaves the paint below as it is and would otherwise divide by
          // zero.
          if (a <= 0 || n == 0) continue;
          p.Blend(dx0 + x, dy0 + y, Color{r / a / 255.0f, g / a / 255.0f, b / a / 255.0f, 1},
                  a / static_cast<float>(n));
        }
      }
    };
    // The far hills, then the middle two thirds of the ground itself, both from paintings small
    // enough for the preview and let go once it is made.
    const TexturePtr far = GroundArt::PaintFarHills(look, 2 * kPreviewScale)->texture();
    // Half the painting's width fills the whole preview width, and the height is scaled by the
    // same factor to keep the proportions: 640 x 200 source pixels become 320 x 100.
    const float farW = static_cast<float>(far->width()) * 0.5f;
    blit(*far, 0, 0, farW, static_cast<float>(far->height()), 0, 0, W,
         static_cast<int>(static_cast<float>(far->height()) * static_cast<float>(W) / farW));
    const TexturePtr ground = GroundArt::PaintSmall(look, GroundArt::kPixelsPerUnit * kPreviewScale);
    const float gw = static_cast<float>(ground->width()), gH = static_cast<float>(ground->height());
    // A ground 960 wide gives sw = 640 and sx0 = 160, leaving out a sixth on either side. Rows of
    // gh beyond the preview's height are dropped by Blend.
    const float sw = gw * 2.0f / 3.0f, sx0 = (gw - sw) * 0.5f;
    const int gh = static_cast<int>(gH * static_cast<float>(W) / sw);
    blit(*ground, sx0, 0, sw, gH, 0, 0, W, gh);
    // Round the corners, then frame it.
    Painter mask(W, H);
    mask.FillRoundedRect(3, 3, W - 6, H - 6, 18, Color::White());
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        Color32 c = p.Get(x, y);
        // The mask scales the alpha alone, so the anti-aliased corners fade without darkening.
        c.a = static_cast<uint8_t>(c.a * mask.Get(x, y).a / 255);
        p.Set(x, y, c);
      }
    // The frame is centred on the edge the mask has cut, 2.5 pixels to each side, and covers it.
    // Stroked before the mask, it would lose its outer half.
    p.StrokeRoundedRect(3, 3, W - 6, H - 6, 18, 5, kInk);
    return ToUiSprite(p);
  });
}

}  // namespace hf
