// hillfire-page-icon: paints the page's home-screen icon from the game's own art, the way a battle
// shows it: the grassland ground and its sky behind the player's tank, gun raised.
//
//   hillfire-page-icon SIZE OUT.png       (SIZE from 16 to 1024 pixels, square)
//
// The picture fills the square to its edges and keeps the tank inside the middle four fifths, so
// a launcher may cut it to a circle or a rounded square (a "maskable" icon). The browser build
// runs it under node (scripts/web.sh); it needs no window and no sound.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/battle_art.h"
#include "art/ground_art.h"
#include "art/painter.h"
#include "platform/png/png_writer.h"
#include "platform/render/texture.h"
#include "scenes/battle_templates.h"

namespace {

using hf::Color;
using hf::Color32;
using hf::Vec2;

// The texel colour at texture point (u, v) in pixels from the bottom-left, bilinear.
Color Sample(const hf::Texture& t, float u, float v) {
  const float x = u - 0.5f, y = v - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  Color c{0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const int dx = k & 1, dy = k >> 1;
    const float w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
    const Color s = t.GetPixel(x0 + dx, y0 + dy);
    // Weighted by alpha, so clear texels add no dark fringe.
    c.r += s.r * s.a * w;
    c.g += s.g * s.a * w;
    c.b += s.b * s.a * w;
    c.a += s.a * w;
  }
  if (c.a > 0) c = {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
  return c;
}

// Lays a sprite over the painting: `size` pixels wide and high, turned by `degrees` about its
// centre `at` (pixels, y up), as a sprite renderer draws an object of that scale. Each pixel
// averages 3 x 3 samples, so a sprite painted larger than the icon shrinks smoothly.
void DrawSprite(hf::Painter& p, const hf::Sprite& s, Vec2 at, Vec2 size, float degrees) {
  const hf::Texture& tex = *s.texture();
  const hf::Rect r = s.rect();
  const float a = degrees * 3.14159265f / 180.0f, ca = std::cos(a), sa = std::sin(a);
  const float reach = 0.5f * std::hypot(size.x, size.y) + 1;
  const int x0 = std::max(0, static_cast<int>(at.x - reach)),
            x1 = std::min(p.width(), static_cast<int>(at.x + reach) + 1);
  const int y0 = std::max(0, static_cast<int>(at.y - reach)),
            y1 = std::min(p.height(), static_cast<int>(at.y + reach) + 1);
  constexpr int kSub = 3;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color sum{0, 0, 0, 0};
      for (int k = 0; k < kSub * kSub; ++k) {
        const float px = static_cast<float>(x) + (static_cast<float>(k % kSub) + 0.5f) / kSub - at.x;
        const int row = k / kSub;  // the sample's row in the pixel
        const float py = static_cast<float>(y) + (static_cast<float>(row) + 0.5f) / kSub - at.y;
        // Into the sprite's own frame, 0..1 across.
        const float u = (px * ca + py * sa) / size.x + 0.5f, v = (-px * sa + py * ca) / size.y + 0.5f;
        if (u < 0 || u > 1 || v < 0 || v > 1) continue;
        const Color c = Sample(tex, r.x + u * r.width, r.y + v * r.height);
        sum.r += c.r * c.a;
        sum.g += c.g * c.a;
        sum.b += c.b * c.a;
        sum.a += c.a;
      }
      if (sum.a <= 0) continue;
      p.Blend(x, y, Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1}, sum.a / (kSub * kSub));
    }
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: hillfire-page-icon SIZE OUT.png   (SIZE from 16 to 1024)\n");
    return 2;
  }
  constexpr int kLook = 0;    // grassland
  const float across = 3.2f;  // units of the battlefield the icon shows
  const float ppu = static_cast<float>(size) / across;
  hf::Painter p(size, size);
  // The battle's sky, its gradient stretched over the square.
  const hf::SpritePtr sky = hf::GroundArt::Sky(kLook);
  for (int y = 0; y < size; ++y) {
    const Color c =
        Sample(*sky->texture(), 2, (static_cast<float>(y) + 0.5f) * sky->rect().height / static_cast<float>(size));
    for (int x = 0; x < size; ++x) p.Blend(x, y, Color{c.r, c.g, c.b, 1});
  }
  // The ground, painted as a battle paints it (at most at the battle's own scale); the tank stands
  // on it at the strip's centre, a third of the way up the icon.
  const float groundX = 0.0f;
  const float surface = hf::GroundArt::SurfaceY(kLook, groundX);
  const float standY = static_cast<float>(size) * 0.36f;
  const float texPpu = std::min(ppu, hf::GroundArt::kPixelsPerUnit);
  hf::TexturePtr ground = hf::GroundArt::PaintSmall(kLook, texPpu);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float wx = groundX + (static_cast<float>(x) + 0.5f - static_cast<float>(size) / 2) / ppu;
      const float wy = surface + (static_cast<float>(y) + 0.5f - standY) / ppu;
      const Color c =
          Sample(*ground, (wx + hf::GroundArt::kHalfWidth) * texPpu, (wy + hf::GroundArt::kHalfHeight) * texPpu);
      if (c.a > 0) p.Blend(x, y, Color{c.r, c.g, c.b, 1}, c.a);
    }

  // The player's tank as its template builds it (units from its centre), gun raised 28 degrees,
  // scaled so the hull spans half the icon.
  const hf::BattleArt::TankColors colors = hf::HumanColors();
  const float unit = static_cast<float>(size) * 0.5f / hf::BattleArt::kBodyWidth;
  const Vec2 centre{static_cast<float>(size) / 2, standY + 0.17f * unit};
  auto at = [&](float x, float y) { return Vec2{centre.x + x * unit, centre.y + y * unit}; };
  const Vec2 pivot{-0.04f, 0.07f};
  const float gunDegrees = 28, g = gunDegrees * 3.14159265f / 180.0f;
  const float half = hf::BattleArt::kGunLength * 0.5f;
  DrawSprite(p, *hf::BattleArt::Shadow(), at(0, -0.2f), Vec2{1.2f * unit, 0.3f * unit}, 0);
  DrawSprite(p, *hf::BattleArt::TankGun(colors), at(pivot.x + half * std::cos(g), pivot.y + half * std::sin(g)),
             Vec2{hf::BattleArt::kGunLength * unit, hf::BattleArt::kGunThickness * unit}, gunDegrees);
  DrawSprite(p, *hf::BattleArt::TankBody(colors), at(0, 0),
             Vec2{hf::BattleArt::kBodyWidth * unit, hf::BattleArt::kBodyHeight * unit}, 0);
  for (float x : {-0.33f, 0.0f, 0.33f})
    DrawSprite(p, *hf::BattleArt::Wheel(), at(x, -0.11f),
               Vec2{hf::BattleArt::kWheelSize * unit, hf::BattleArt::kWheelSize * unit}, 0);

  // PNG rows go from the top down; the painting's from the bottom up.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Color32 c = p.Get(x, size - 1 - y);
      std::uint8_t* o = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = 255;
    }
  std::string error;
  if (!hf::SavePngFile(argv[2], size, size, rgba, error)) {
    std::fprintf(stderr, "hillfire-page-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
