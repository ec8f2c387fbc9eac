/*
 * Paints the small pictures of the battle display in code: arrow, side marks, banner plate and
 * button icons. Each is drawn on a Painter canvas inside a CachedArt callback, so its key must
 * differ from that of other art. Canvas size over the ToSprite value gives the size in units.
 */
#include "art/hud_art.h"

#include <array>

#include "art/art_cache.h"
#include "art/painter.h"

namespace hf {

namespace {

constexpr Color kGold{1.0f, 0.80f, 0.18f, 1};
constexpr Color kAllyBlue{0.20f, 0.50f, 0.95f, 1};
constexpr Color kEnemyRed{0.90f, 0.22f, 0.18f, 1};

// A small mark: the shape in its colour, an outline, then the white symbol drawn by `symbol`.
template <class Shape, class Symbol>
SpritePtr Mark(const char* key, Shape shape, Symbol symbol) {
  // Shape and symbol are captured by copy, leaving the callback no references into the caller's
  // frame.
  return CachedArt(key, [=] {
    Painter p(64, 64);
    shape(p);
    // Outlined before the symbol is drawn, so the ink follows the shape and the white stays
    // unrimmed.
    p.Outline(4, kArtInk);
    symbol(p);
    // 64 pixels at 64 / 0.42 per unit make the mark 0.42 units wide.
    return p.ToSprite(64.0f / 0.42f);
  });
}

}  // namespace

SpritePtr HudArt::TurnArrow() {
  return CachedArt("hud-turn-arrow", [] {
    Painter p(96, 96);
    // Rows count upwards, so the tip at y 10 points down.
    const std::array<Vec2, 7> pts{{{48, 10}, {86, 50}, {64, 50}, {64, 88}, {32, 88}, {32, 50}, {10, 50}}};
    p.FillPolygon(pts, Painter::VerticalGradientShader(10, Color{0.95f, 0.55f, 0.05f, 1}, 88, kGold));
    p.Outline(5, kArtInk);
    p.DropShadow({0, -3}, 3, Color{0, 0, 0, 0.35f});
    return p.ToSprite(96.0f / 0.5f);
  });
}

SpritePtr HudArt::AllyMark() {
  return Mark(
      "hud-ally-mark",
      [](Painter& p) {
        p.FillCircle({32, 32}, 26, kAllyBlue);
      },
      [](Painter& p) {
        p.FillRect(27, 16, 10, 32, Color::White());
        p.FillRect(16, 27, 32, 10, Color::White());
      });
}

SpritePtr HudArt::EnemyMark() {
  return Mark(
      "hud-enemy-mark",
      [](Painter& p) {
        const std::array<Vec2, 4> d{{{32, 3}, {61, 32}, {32, 61}, {3, 32}}};
        p.FillPolygon(d, kEnemyRed);
      },
      [](Painter& p) {
        p.Line({22, 22}, {42, 42}, 8, Color::White());
        p.Line({22, 42}, {42, 22}, 8, Color::White());
      });
}

SpritePtr HudArt::BannerPlate(Color c) {
  // The colour is part of the key, giving each banner colour its own picture.
  return CachedArt(ArtKey("hud-banner", c), [c] {
    Painter p(600, 100);
    p.FillRoundedRect(6, 6, 588, 88, 44,
                      Painter::VerticalGradientShader(6, Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 0.92f}, 94,
                                                      Color{c.r, c.g, c.b, 0.92f}));
    // Inset 3 pixels from the plate, with the radius cut from 44 to 41 to keep the curves
    // parallel.
    p.StrokeRoundedRect(9, 9, 582, 82, 41, 4, Color{1, 1, 1, 0.55f});
    return p.ToSprite(100);
  });
}

SpritePtr HudArt::IconPause() {
  return CachedArt("hud-icon-pause", [] {
    Painter p(64, 64);
    p.FillRoundedRect(16, 12, 11, 40, 3, Color::White());
    p.FillRoundedRect(37, 12, 11, 40, 3, Color::White());
    return p.ToSprite(100);
  });
}

SpritePtr HudArt::IconSpeed() {
  return CachedArt("hud-icon-speed", [] {
    Painter p(64, 64);
    // The first tip meets the second triangle's base at x 32.
    const std::array<Vec2, 3> a{{{8, 12}, {32, 32}, {8, 52}}}, b{{{32, 12}, {56, 32}, {32, 52}}};
    p.FillPolygon(a, Color::White());
    p.FillPolygon(b, Color::White());
    return p.ToSprite(100);
  });
}

}  // namespace hf
