/*
 * Draws the battle's pictures from shapes and gradients in code: tank parts, shells, effects,
 * scenery and interface. A request goes to CachedArt with a key, and the drawing function behind
 * it runs only when that key has no picture yet, so a key has to name whatever the drawing depends
 * on. Inside, shapes are laid on a Painter from back to front, mostly closed by an outline. Tank
 * parts then leave through UnitSprite as 1 x 1 unit squares, while the rest leave through ToSprite
 * at a chosen number of pixels per unit. Heights grow upward throughout.
 */
#include "art/battle_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

#include "art/art_cache.h"
#include "art/painter.h"
#include "platform/core/portable_math.h"
#include "platform/render/texture.h"

namespace hf {

namespace {

const Color kInk = kArtInk;
// Partly see-through, so the colour below still tints the highlight.
const Color kHighlight{1, 1, 1, 0.55f};

// A picture painted at its real proportions, stretched into a square texture so that the sprite
// is 1 x 1 units (see the header). Rows are resampled linearly.
SpritePtr UnitSprite(const Painter& p) {
  // The square takes the picture's width, so columns map one to one and only rows are resampled:
  // 200 x 96 becomes 200 x 200.
  const int W = p.width(), H = p.height(), S = W;
  TexturePtr tex = Texture::Create(S, S);
  uint8_t* out = tex->data();
  const auto& src = p.pixels();
  for (int y = 0; y < S; ++y) {
    // Maps pixel centres, not edges, hence the two halves. With H = 96 and S = 200, row 100 gives
    // 100.5 * 0.48 - 0.5 = 47.74, a blend of rows 47 and 48 with t = 0.74.
    float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(H) / static_cast<float>(S) - 0.5f;
    // The first rows fall a little below 0 (row 0 gives -0.26) and floor to -1; the clamp here and
    // the one on t make them plain copies of source row 0.
    int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, H - 1);
    // At the top edge there is no next row, so the last one is blended with itself instead of
    // reading past the pixels.
    int y1 = std::min(y0 + 1, H - 1);
    float t = std::clamp(sy - static_cast<float>(y0), 0.0f, 1.0f);
    for (int x = 0; x < W; ++x) {
      const Color32 a = src[static_cast<size_t>(x + y0 * W)], b = src[static_cast<size_t>(x + y1 * W)];
      // Premultiplied blend so transparent neighbours do not darken the edge.
      float aa = a.a / 255.0f, ba = b.a / 255.0f;
      float alpha = aa + (ba - aa) * t;
      uint8_t* o = out + (static_cast<size_t>(y) * S + static_cast<size_t>(x)) * 4;
      // Two transparent pixels have no colour to mix, and the division by alpha below would be by
      // zero.
      if (alpha <= 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      auto ch = [&](uint8_t ca, uint8_t cb) {
        // Colours are weighted by their alpha and then divided by the blended alpha. Halfway
        // between an opaque 200 and a transparent 0 this is (200 - 100 * 2 * 0.5) / 0.5 = 200, so
        // the edge fades without darkening.
        float v = (ca * aa + (cb * ba - ca * aa) * t) / alpha;
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      o[0] = ch(a.r, b.r);
      o[1] = ch(a.g, b.g);
      o[2] = ch(a.b, b.b);
      o[3] = static_cast<uint8_t>(std::clamp(std::lround(alpha * 255.0f), 0L, 255L));
    }
  }
  // The pixels were written straight through data(), so the whole square is marked as changed
  // before it is applied.
  tex->MarkDirty(0, 0, S, S);
  tex->Apply();
  // S pixels across at S pixels per unit is what makes the sprite 1 x 1 units; the pivot is its
  // centre.
  return Sprite::Create(tex, Rect{0, 0, static_cast<float>(S), static_cast<float>(S)}, Vec2{0.5f, 0.5f},
                        static_cast<float>(S));
}

Painter::Shader Vertical(float y0, Color bottom, float y1, Color top) {
  // Callers usually pass the shape's own lower and upper edge as y0 and y1, so the gradient spans
  // exactly that shape; move both together when a shape moves.
  return Painter::VerticalGradientShader(y0, bottom, y1, top);
}

// A glossy blob: the gradient fill, then a soft highlight over its upper part.
void GlossEllipse(Painter& p, Vec2 c, Vec2 r, Color base) {
  p.FillEllipse(c, r,
                Vertical(c.y - r.y, BattleArt::Darker(base, 0.75f), c.y + r.y, BattleArt::Lighter(base, 0.25f)));
  // Softness stays set on the painter until it is changed, so it is put back to 1 after the
  // highlight. It scales with the blob's height: a radius of 38 gives 13.3.
  p.SetSoftness(r.y * 0.35f);
  // Up and to the left of the centre, half as wide as the blob. For centre (64, 64) and radius 56
  // it lies at (52.8, 89.2) with radii 28 and 15.68.
  p.FillEllipse(Vec2{c.x - r.x * 0.2f, c.y + r.y * 0.45f}, Vec2{r.x * 0.5f, r.y * 0.28f}, kHighlight);
  p.SetSoftness(1);
}

}  // namespace

// Here k is the share of the colour kept, so a smaller k is darker: 0.4 at k = 0.75 becomes 0.3.
// Alpha is untouched, and nothing is clamped, so k belongs in 0 to 1.
Color BattleArt::Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Here k is how far to go towards white, so a larger k is lighter: 0.4 at k = 0.25 becomes 0.4 +
// 0.6 * 0.25 = 0.55.
Color BattleArt::Lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// ---------------------------------------------------------------- tank parts

SpritePtr BattleArt::TankBody(TankColors c) {
  // Both colours are used below, so both are in the key; with one left out, tanks differing only
  // in that colour would share whichever body was painted first.
  return CachedArt(ArtKey("body", c.main) + ArtKey("/", c.accent), [c] {
    // 200 pixels per unit: 1.0 x 0.48 units.
    Painter p(200, 96);
    // The track belt, under everything.
    p.FillRoundedRect(10, 6, 180, 40, 20,
                      Vertical(6, Color{0.16f, 0.16f, 0.2f, 1}, 46, Color{0.36f, 0.36f, 0.42f, 1}));
    // Twelve treads along the belt's lower edge, the last from x = 177.5 to 182.5, inside the
    // belt's right end at 190.
    for (int i = 0; i < 12; ++i)
      p.FillRect(18.0f + 14.5f * static_cast<float>(i), 6, 5, 5, Color{0.1f, 0.1f, 0.13f, 1});
    // The turret dome, half hidden by the hull.
    p.FillEllipse(Vec2{92, 58}, Vec2{44, 32}, Vertical(40, Darker(c.main, 0.8f), 90, Lighter(c.main, 0.2f)));
    // Starts at 66, above the hull's deck at 62, so the hull painted later does not cover it.
    p.FillRect(52, 66, 80, 6, c.accent);  // the turret band
    p.SetSoftness(8);
    p.FillEllipse(Vec2{80, 80}, Vec2{20, 6}, kHighlight);
    p.SetSoftness(1);
    // The hull: a wedge with a sloped front (the right, the way it faces).
    const Vec2 hull[] = {{4, 36}, {14, 62}, {178, 62}, {198, 42}, {190, 30}, {12, 30}};
    p.FillPolygon(hull, Vertical(30, Darker(c.main, 0.7f), 62, Lighter(c.main, 0.15f)));
    // Ends 3 px under the deck's edge and is narrower than the hull there, so it stays within the
    // sloping sides.
    p.FillRect(16, 55, 160, 4, Lighter(c.main, 0.5f));  // a light edge along the deck
    p.FillCircle(Vec2{40, 44}, 4, Darker(c.main, 0.5f));
    p.FillCircle(Vec2{150, 44}, 4, Darker(c.main, 0.5f));
    p.FillRoundedRect(80, 86, 22, 7, 3, c.accent);  // the hatch
    // Comes after the parts, so one line runs round the joined shape, and before the stretch. In
    // the square texture it is about 7.3 rows high (3.5 * 200 / 96) but still 3.5 columns wide;
    // showing the sprite at its real proportions evens it out.
    p.Outline(3.5f, kInk);
    return UnitSprite(p);
  });
}

SpritePtr BattleArt::TankGun(TankColors c) {
  // Only the main colour is drawn with, so tanks that differ in accent share one gun. If the
  // accent is ever used here, it must join the key.
  return CachedArt(ArtKey("gun", c.main), [c] {
    // 0.58 x 0.11 units at 200 pixels per unit; the muzzle end on the right.
    Painter p(116, 22);
    p.FillRoundedRect(3, 5, 104, 12, 4, Vertical(5, Darker(c.main, 0.45f), 17, Darker(c.main, 0.85f)));
    // The muzzle reaches 2 px above and below the barrel and is painted over its end, hiding the
    // barrel's rounded corners at x = 107.
    p.FillRoundedRect(96, 3, 17, 16, 4, Vertical(3, Color{0.2f, 0.2f, 0.25f, 1}, 19, Color{0.5f, 0.5f, 0.56f, 1}));
    // The glint stops at x = 96, where the muzzle begins.
    p.FillRect(8, 13, 88, 2, Color{1, 1, 1, 0.35f});
    p.Outline(2.5f, kInk);
    return UnitSprite(p);
  });
}

SpritePtr BattleArt::Wheel() {
  return CachedArt("wheel", [] {
    Painter p(64, 64);
    p.FillCircle(Vec2{32, 32}, 27, Vertical(5, Color{0.15f, 0.15f, 0.18f, 1}, 59, Color{0.38f, 0.38f, 0.44f, 1}));
    p.FillCircle(Vec2{32, 32}, 15, Vertical(17, Color{0.55f, 0.56f, 0.6f, 1}, 47, Color{0.86f, 0.87f, 0.9f, 1}));
    for (int i = 0; i < 5; ++i) {
      // Five bolts 72 degrees apart, the first at (41, 32). They reach 11.5 px from the centre,
      // inside the hub's radius of 15.
      float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 5.0f;
      p.FillCircle(Vec2{32 + 9 * pm::Cos(a), 32 + 9 * pm::Sin(a)}, 2.5f, Color{0.3f, 0.3f, 0.35f, 1});
    }
    p.StrokeCircle(Vec2{32, 32}, 15, 2, kInk);
    p.Outline(3, kInk);
    // This picture is already square, so in UnitSprite sy equals y and t is 0: the rows are
    // copied, not blended.
    return UnitSprite(p);
  });
}

SpritePtr BattleArt::Shadow() {
  return CachedArt("shadow", [] {
    Painter p(128, 24);
    // The blur is the shadow's only edge; an outline as on the other parts would draw a hard line
    // round it.
    p.SetSoftness(10);
    p.FillEllipse(Vec2{64, 12}, Vec2{56, 8}, Color{0, 0, 0, 0.35f});
    return UnitSprite(p);
  });
}

// ---------------------------------------------------------------- shells and effects

SpritePtr BattleArt::Shell() {
  return CachedArt("shell", [] {
    Painter p(52, 26);
    const Vec2 body[] = {{4, 6}, {30, 6}, {46, 13}, {30, 20}, {4, 20}};
    p.FillPolygon(body, Vertical(6, Color{0.55f, 0.45f, 0.2f, 1}, 20, Color{1.0f, 0.88f, 0.35f, 1}));
    p.FillRect(8, 6, 6, 14, Color{0.85f, 0.25f, 0.2f, 1});
    p.FillRect(10, 15, 26, 2.5f, Color{1, 1, 1, 0.6f});
    p.Outline(3, kInk);
    // The same 200 pixels per unit as the tank's body and gun, which makes the shell 0.26 x 0.13
    // units, its tip to the right.
    return p.ToSprite(200);
  });
}

SpritePtr BattleArt::BombShell() {
  return CachedArt("bomb", [] {
    Painter p(56, 56);
    // Set low and to the left to leave room for the fuse and its spark at the upper right.
    GlossEllipse(p, Vec2{26, 24}, Vec2{19, 19}, Color{0.25f, 0.25f, 0.32f, 1});
    p.FillRoundedRect(34, 36, 10, 8, 2, Color{0.45f, 0.45f, 0.5f, 1});
    p.Line(Vec2{40, 44}, Vec2{46, 50}, 2.5f, Color{0.6f, 0.45f, 0.25f, 1});
    p.SetSoftness(3);
    p.FillCircle(Vec2{48, 51}, 4.5f, Color{1.0f, 0.75f, 0.2f, 1});
    p.SetSoftness(1);
    p.Outline(3, kInk);
    return p.ToSprite(215);
  });
}

std::vector<SpritePtr> BattleArt::BubbleFrames() {
  std::vector<SpritePtr> frames;
  frames.reserve(4);
  // One cycle of wobble: round, wide, round, tall. The radii come to 30 x 30, 33 x 27, 30 x 30 and
  // 27 x 33, so width gained is height lost.
  const std::array<Vec2, 4> squash{{{1, 1}, {1.1f, 0.9f}, {1, 1}, {0.9f, 1.1f}}};
  for (int i = 0; i < 4; ++i) {
    // The table is captured by reference, which holds because CachedArt calls the function before
    // it returns, if at all; it must not be kept for later. The frame number in the key keeps the
    // four pictures apart.
    frames.push_back(CachedArt("bubble" + std::to_string(i), [i, &squash] {
      Painter p(80, 80);
      const Vec2 r{30 * squash[static_cast<size_t>(i)].x, 30 * squash[static_cast<size_t>(i)].y};
      p.FillEllipse(Vec2{40, 40}, r,
                    Painter::RadialGradientShader(Vec2{40, 40}, 32, Color{0.55f, 0.85f, 1.0f, 0.25f},
                                                  Color{0.25f, 0.6f, 1.0f, 0.75f}));
      p.SetSoftness(5);
      // The two glints keep their places in every frame; only the body and the outline round it
      // change shape.
      p.FillEllipse(Vec2{30, 52}, Vec2{10, 6}, Color{1, 1, 1, 0.85f});
      p.SetSoftness(1);
      p.FillCircle(Vec2{52, 28}, 3, Color{1, 1, 1, 0.7f});
      p.Outline(2.5f, Color{0.1f, 0.25f, 0.55f, 1});
      return p.ToSprite(220);
    }));
  }
  return frames;
}

SpritePtr BattleArt::RocketShell() {
  return CachedArt("rocket", [] {
    Painter p(76, 30);
    const Vec2 finTop[] = {{6, 15}, {2, 27}, {18, 17}};
    const Vec2 finBottom[] = {{6, 15}, {2, 3}, {18, 13}};
    // Fins first, so the body painted next covers their roots.
    p.FillPolygon(finTop, Color{0.85f, 0.2f, 0.2f, 1});
    p.FillPolygon(finBottom, Color{0.85f, 0.2f, 0.2f, 1});
    p.FillRoundedRect(8, 8, 48, 14, 5, Vertical(8, Color{0.7f, 0.72f, 0.78f, 1}, 22, Color{1, 1, 1, 1}));
    // Starts at x = 54, 2 px before the body ends, so no gap shows between them.
    const Vec2 nose[] = {{54, 8}, {72, 15}, {54, 22}};
    p.FillPolygon(nose, Vertical(8, Color{0.7f, 0.12f, 0.12f, 1}, 22, Color{1.0f, 0.35f, 0.3f, 1}));
    p.FillRect(30, 8, 5, 14, Color{0.85f, 0.2f, 0.2f, 1});
    p.Outline(2.5f, kInk);
    return p.ToSprite(210);
  });
}

SpritePtr BattleArt::ExplosionBurst() {
  return CachedArt("explosion", [] {
    // The outer puffs reach 74 px from the centre and their outline 3.5 more: a canvas 85 px
    // each side keeps them round. The scale stays 140 px to 1.7 units.
    Painter p(170, 170);
    // A ring of puffs around a hot core: orange outside, yellow then white inside.
    const Vec2 c{85, 85};
    for (int i = 0; i < 9; ++i) {
      float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / 9.0f + 0.3f;
      // Radii run 22, 28, 34 and repeat, giving an uneven rim; 40 + 34 is the 74 px reach that the
      // canvas size is worked out from. Larger puffs need a larger canvas.
      float rr = 22.0f + 6.0f * static_cast<float>(i % 3);
      p.FillCircle(Vec2{c.x + 40 * pm::Cos(a), c.y + 40 * pm::Sin(a)}, rr, Color{0.95f, 0.42f, 0.12f, 1});
    }
    // Covers the middle, where the puffs' inner edges meet, before the softer and hotter layers go
    // on top.
    p.FillCircle(c, 48, Color{1.0f, 0.6f, 0.15f, 1});
    p.SetSoftness(14);
    p.FillCircle(c, 34, Color{1.0f, 0.9f, 0.35f, 1});
    p.SetSoftness(10);
    p.FillCircle(Vec2{c.x - 4, c.y + 4}, 16, Color{1, 1, 0.9f, 1});
    p.SetSoftness(1);
    p.Outline(3.5f, Color{0.45f, 0.12f, 0.05f, 1});
    // About 82.4 pixels per unit, so the whole canvas is about 2.06 units wide. Because the scale
    // does not depend on the canvas, adding margin leaves the burst's size alone.
    return p.ToSprite(140.0f / 1.7f);
  });
}

SpritePtr BattleArt::Smoke() {
  return CachedArt("smoke", [] {
    Painter p(100, 100);
    // Each entry is centre x, centre y and radius. The gradient spans one puff at a time, which
    // keeps them readable as separate balls.
    const std::array<std::array<float, 3>, 6> puffs{
        {{50, 46, 26}, {30, 40, 18}, {70, 40, 19}, {40, 62, 17}, {62, 62, 16}, {50, 30, 16}}};
    for (const auto& q : puffs)
      p.FillCircle(Vec2{q[0], q[1]}, q[2],
                   Vertical(q[1] - q[2], Color{0.55f, 0.55f, 0.6f, 0.9f}, q[1] + q[2],
                            Color{0.92f, 0.92f, 0.95f, 0.9f}));
    p.Outline(2.5f, Color{0.3f, 0.3f, 0.36f, 0.8f});
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::Plane() {
  return CachedArt("plane", [] {
    Painter p(220, 90);
    const Color body{1.0f, 0.78f, 0.2f, 1}, wing{0.9f, 0.25f, 0.2f, 1};
    const Vec2 tail[] = {{10, 44}, {4, 76}, {26, 76}, {44, 48}};
    // The tail goes down before the fuselage, which then covers its foot; the wing comes later and
    // so lies on the near side.
    p.FillPolygon(tail, Vertical(44, Darker(wing, 0.8f), 76, wing));
    p.FillEllipse(Vec2{104, 44}, Vec2{92, 22}, Vertical(22, Darker(body, 0.75f), 66, Lighter(body, 0.3f)));
    p.FillEllipse(Vec2{130, 58}, Vec2{22, 12}, Color{0.55f, 0.85f, 1.0f, 1});  // the cockpit
    p.SetSoftness(4);
    p.FillEllipse(Vec2{124, 62}, Vec2{10, 4}, Color{1, 1, 1, 0.8f});
    p.SetSoftness(1);
    p.FillRoundedRect(70, 30, 80, 14, 7, Vertical(30, Darker(wing, 0.75f), 44, Lighter(wing, 0.2f)));
    // Bridges the fuselage, which ends at x = 196, and the propeller, which begins at 200.
    p.FillRoundedRect(192, 30, 10, 28, 4, Color{0.35f, 0.35f, 0.4f, 1});          // the nose hub
    p.FillEllipse(Vec2{205, 44}, Vec2{5, 38}, Color{0.75f, 0.75f, 0.8f, 0.55f});  // the spinning prop
    p.FillRoundedRect(98, 8, 6, 16, 2, Color{0.3f, 0.3f, 0.35f, 1});
    // Painted over the strut's lower end, so the two read as one wheel leg.
    p.FillCircle(Vec2{101, 8}, 7, Color{0.2f, 0.2f, 0.24f, 1});
    p.Outline(3.5f, kInk);
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::Crate() {
  return CachedArt("crate", [] {
    Painter p(64, 64);
    p.FillRoundedRect(4, 4, 56, 56, 6,
                      Vertical(4, Color{0.62f, 0.4f, 0.18f, 1}, 60, Color{0.9f, 0.66f, 0.34f, 1}));
    p.StrokeRoundedRect(9, 9, 46, 46, 4, 4, Color{0.5f, 0.3f, 0.12f, 1});
    p.Line(Vec2{12, 12}, Vec2{52, 52}, 5, Color{0.5f, 0.3f, 0.12f, 1});
    // A bright star: what is inside is good.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
      float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
      // Points and notches alternate at radii 16 and 7, 36 degrees apart, starting straight up:
      // first (32, 48), then about (27.9, 37.7). The gradient's 16 to 48 is the star's full
      // height.
      float r = i % 2 == 0 ? 16.0f : 7.0f;
      star.push_back({32 + r * pm::Cos(a), 32 + r * pm::Sin(a)});
    }
    p.FillPolygon(star, Vertical(16, Color{1.0f, 0.75f, 0.1f, 1}, 48, Color{1.0f, 0.95f, 0.5f, 1}));
    p.StrokePolygon(star, 2, kInk);
    p.Outline(3, kInk);
    return p.ToSprite(128);
  });
}

SpritePtr BattleArt::Cloud(int variant) {
  // The same remainder is used for the key and the painting, so variants 0 and 3 are one cached
  // picture.
  return CachedArt("cloud" + std::to_string(variant % 3), [variant] {
    Painter p(256, 128);
    const int v = variant % 3;
    const std::array<std::array<float, 3>, 5> puffs{
        {{70, 52, 34}, {120, 66, 46}, {170, 56, 36}, {200, 44, 26}, {44, 42, 24}}};
    for (size_t i = 0; i < puffs.size(); ++i) {
      // Three shapes from one table: variant 1 drops the small puff on the left, variant 2 the one
      // on the right, and the puffs shift 6 px to the right per variant.
      if (v == 1 && i == 4) continue;
      if (v == 2 && i == 3) continue;
      const auto& q = puffs[i];
      p.FillCircle(Vec2{q[0] + 6.0f * static_cast<float>(v), q[1]}, q[2],
                   Vertical(q[1] - q[2], Color{0.84f, 0.9f, 0.98f, 1}, q[1] + q[2], Color{1, 1, 1, 1}));
    }
    // The puffs' undersides lie at 18 to 20, above this slab's lower edge at 16, so it gives the
    // cloud a flat base.
    p.FillRoundedRect(30, 16, 196, 34, 16, Color{0.86f, 0.91f, 0.98f, 1});
    p.Outline(3, Color{0.55f, 0.66f, 0.82f, 1});
    // At 40 pixels per unit the canvas covers 6.4 x 3.2 units, so clouds are drawn far coarser
    // than the tanks.
    return p.ToSprite(40);
  });
}

SpritePtr BattleArt::GuideDot() {
  return CachedArt("guide", [] {
    Painter p(28, 28);
    p.FillCircle(Vec2{14, 14}, 9, Color{1, 1, 1, 0.95f});
    // The dark ring keeps the white dot visible against a light background.
    p.StrokeCircle(Vec2{14, 14}, 9, 3, Color{0.1f, 0.1f, 0.15f, 0.8f});
    return p.ToSprite(230);
  });
}

// ---------------------------------------------------------------- interface

SpritePtr BattleArt::RoundButton(Color c) {
  return CachedArt(ArtKey("round-button", c), [c] {
    Painter p(128, 128);
    p.DropShadow(Vec2{0, -4}, 6, Color{0, 0, 0, 0.35f});
    p.FillCircle(Vec2{64, 64}, 56, Vertical(8, Darker(c, 0.7f), 120, Lighter(c, 0.25f)));
    p.StrokeCircle(Vec2{64, 64}, 50, 3, Lighter(c, 0.45f));
    p.SetSoftness(12);
    p.FillEllipse(Vec2{64, 96}, Vec2{34, 14}, Color{1, 1, 1, 0.45f});
    p.SetSoftness(1);
    p.Outline(4, kInk);
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::IconFire() {
  return CachedArt("icon_fire", [] {
    Painter p(128, 128);
    // A flame.
    const Vec2 outer[] = {{64, 118}, {86, 84}, {98, 58}, {92, 30}, {64, 12},
                          {36, 30},  {30, 58}, {44, 80}, {52, 70}};
    p.FillPolygon(outer, Vertical(12, Color{0.95f, 0.25f, 0.1f, 1}, 118, Color{1.0f, 0.65f, 0.15f, 1}));
    const Vec2 inner[] = {{64, 82}, {78, 56}, {76, 36}, {64, 26}, {52, 36}, {50, 56}};
    p.FillPolygon(inner, Vertical(26, Color{1.0f, 0.85f, 0.2f, 1}, 82, Color{1.0f, 1.0f, 0.7f, 1}));
    p.Outline(4, kInk);
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::IconHome() {
  return CachedArt("icon_home", [] {
    Painter p(128, 128);
    // Despite its name this is the whole house in one polygon: eaves from x = 16 to 112 at y = 64,
    // walls from 32 to 96 below them.
    const Vec2 roof[] = {{64, 108}, {112, 64}, {96, 64}, {96, 22}, {32, 22}, {32, 64}, {16, 64}};
    p.FillPolygon(roof, Vertical(22, Color{0.92f, 0.92f, 0.96f, 1}, 108, Color{1, 1, 1, 1}));
    p.FillRoundedRect(54, 22, 20, 30, 4, Color{0.95f, 0.55f, 0.2f, 1});
    p.Outline(4, kInk);
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::IconOverview() {
  return CachedArt("icon_overview", [] {
    Painter p(128, 128);
    // A magnifier over a small hill.
    p.FillCircle(Vec2{56, 70}, 30, Color{0.75f, 0.92f, 1.0f, 1});
    const Vec2 hill[] = {{30, 58}, {46, 74}, {58, 64}, {72, 78}, {84, 62}, {84, 50}, {30, 50}};
    p.FillPolygon(hill, Color{0.4f, 0.75f, 0.3f, 1});
    // The rim and the handle come after the hill, so they cover its ends at the edge of the lens.
    p.StrokeCircle(Vec2{56, 70}, 30, 8, Color{1, 1, 1, 1});
    p.Line(Vec2{78, 48}, Vec2{104, 22}, 14, Color{1, 1, 1, 1});
    p.Outline(4, kInk);
    return p.ToSprite(100);
  });
}

namespace {

// A buff icon: 128 x 128 pixels with the style's outline round whatever `paint` draws.
SpritePtr BuffIcon(const std::string& name, const std::function<void(Painter&)>& paint) {
  // The prefix matters: BombShell and RocketShell already use the keys "bomb" and "rocket", and
  // CachedArt would hand back those shells instead of painting the icons.
  return CachedArt("icon_" + name, [paint] {
    Painter p(128, 128);
    paint(p);
    p.Outline(4, kInk);
    return p.ToSprite(100);
  });
}

}  // namespace

SpritePtr BattleArt::IconTripleShot() {
  return BuffIcon("triple_shot", [](Painter& p) {
    auto shell = [&](Vec2 at, float scale) {
      // Sizes are relative to `at`: 24 wide, 22 below and 26 above, times the scale. At 1.0 around
      // (64, 68) that spans 52 to 76 across and 46 to 94 in height.
      const Vec2 b[] = {{at.x - 12 * scale, at.y - 22 * scale},
                        {at.x + 12 * scale, at.y - 22 * scale},
                        {at.x + 12 * scale, at.y + 8 * scale},
                        {at.x, at.y + 26 * scale},
                        {at.x - 12 * scale, at.y + 8 * scale}};
      p.FillPolygon(b, Vertical(at.y - 22 * scale, Color{0.75f, 0.55f, 0.15f, 1}, at.y + 26 * scale,
                                Color{1.0f, 0.9f, 0.4f, 1}));
      p.FillRect(at.x - 12 * scale, at.y - 22 * scale, 24 * scale, 8 * scale, Color{0.9f, 0.25f, 0.2f, 1});
    };
    // The side shells end at x = 46.2 and begin at 81.8, leaving 5.8 px to the middle one. That is
    // less than two outlines of 4 px, so the ink between them joins.
    shell(Vec2{36, 58}, 0.85f);
    shell(Vec2{92, 58}, 0.85f);
    shell(Vec2{64, 68}, 1.0f);
  });
}

SpritePtr BattleArt::IconBomb() {
  return BuffIcon("bomb", [](Painter& p) {
    GlossEllipse(p, Vec2{60, 56}, Vec2{38, 38}, Color{0.28f, 0.28f, 0.36f, 1});
    p.Line(Vec2{86, 88}, Vec2{100, 104}, 6, Color{0.65f, 0.5f, 0.3f, 1});
    p.SetSoftness(4);
    p.FillCircle(Vec2{104, 108}, 10, Color{1.0f, 0.75f, 0.2f, 1});
    p.SetSoftness(1);
  });
}

SpritePtr BattleArt::IconBubble() {
  return BuffIcon("bubble", [](Painter& p) {
    p.FillCircle(Vec2{64, 64}, 44,
                 Painter::RadialGradientShader(Vec2{64, 64}, 46, Color{0.6f, 0.88f, 1.0f, 0.5f},
                                               Color{0.25f, 0.6f, 1.0f, 0.95f}));
    p.SetSoftness(8);
    p.FillEllipse(Vec2{48, 86}, Vec2{16, 9}, Color{1, 1, 1, 0.9f});
    p.SetSoftness(1);
  });
}

SpritePtr BattleArt::IconRocket() {
  return BuffIcon("rocket", [](Painter& p) {
    const Vec2 body[] = {{30, 24}, {86, 80}, {100, 110}, {70, 96}, {16, 40}};
    p.FillPolygon(body, Vertical(24, Color{0.7f, 0.72f, 0.8f, 1}, 110, Color{1, 1, 1, 1}));
    // Shares three corners with the body's front end and is painted over it, so the two must be
    // moved together; the fins share a corner with its rear in the same way.
    const Vec2 nose[] = {{86, 80}, {106, 106}, {100, 110}, {70, 96}};
    p.FillPolygon(nose, Color{0.9f, 0.2f, 0.2f, 1});
    const Vec2 fin1[] = {{30, 24}, {18, 8}, {40, 34}};
    const Vec2 fin2[] = {{16, 40}, {4, 30}, {26, 50}};
    p.FillPolygon(fin1, Color{0.9f, 0.2f, 0.2f, 1});
    p.FillPolygon(fin2, Color{0.9f, 0.2f, 0.2f, 1});
  });
}

SpritePtr BattleArt::BarFrame() {
  return CachedArt("bar_frame", [] {
    Painter p(128, 32);
    p.FillRoundedRect(1, 1, 126, 30, 12, Color{0.1f, 0.09f, 0.14f, 0.9f});
    // Inset by 3 px on every side, which leaves the darker shape below showing as the border.
    p.FillRoundedRect(4, 4, 120, 24, 9, Color{0.25f, 0.24f, 0.3f, 0.9f});
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::BarFill() {
  return CachedArt("bar_fill", [] {
    Painter p(128, 32);
    // Only greys and white, so the picture has no hue of its own. It fills the same 128 x 32
    // canvas as the frame right to the edges.
    p.FillRoundedRect(0, 0, 128, 32, 10, Vertical(0, Color{0.78f, 0.78f, 0.78f, 1}, 32, Color{1, 1, 1, 1}));
    p.FillRoundedRect(6, 19, 116, 7, 3, Color{1, 1, 1, 0.6f});
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::Panel() {
  return CachedArt("panel", [] {
    Painter p(256, 64);
    p.FillRoundedRect(2, 2, 252, 60, 24, Color{0.08f, 0.1f, 0.2f, 0.55f});
    p.StrokeRoundedRect(2, 2, 252, 60, 24, 3, Color{1, 1, 1, 0.5f});
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::Badge() {
  return CachedArt("badge", [] {
    Painter p(64, 64);
    p.FillCircle(Vec2{32, 32}, 27, Vertical(5, Color{0.75f, 0.1f, 0.1f, 1}, 59, Color{1.0f, 0.4f, 0.35f, 1}));
    // White in place of the usual ink, which sets the badge off from dark-outlined art beneath it.
    p.Outline(3, Color{1, 1, 1, 1});
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::JoystickRing() {
  return CachedArt("joy_ring", [] {
    Painter p(256, 256);
    p.FillCircle(Vec2{128, 128}, 120, Color{0.1f, 0.12f, 0.22f, 0.35f});
    p.StrokeCircle(Vec2{128, 128}, 118, 6, Color{1, 1, 1, 0.75f});
    // The arrows mirror each other about the centre at x = 128 (22 and 234, 44 and 212); there are
    // none for up and down.
    const Vec2 left[] = {{22, 128}, {44, 146}, {44, 110}};
    const Vec2 right[] = {{234, 128}, {212, 146}, {212, 110}};
    p.FillPolygon(left, Color{1, 1, 1, 0.8f});
    p.FillPolygon(right, Color{1, 1, 1, 0.8f});
    return p.ToSprite(100);
  });
}

SpritePtr BattleArt::JoystickKnob() {
  return CachedArt("joy_knob", [] {
    Painter p(128, 128);
    // Radius 56 plus the 4 px outline leaves 4 px of margin. At the same scale as the ring, the
    // knob's canvas is half as wide: 1.28 units against 2.56.
    GlossEllipse(p, Vec2{64, 64}, Vec2{56, 56}, Color{0.95f, 0.95f, 1.0f, 1});
    p.Outline(4, kInk);
    return p.ToSprite(100);
  });
}

}  // namespace hf
