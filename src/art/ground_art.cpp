#include "art/ground_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

#include "art/art_cache.h"
#include "art/grounds.h"
#include "art/painter.h"
#include "art/value_noise.h"
#include "platform/core/parallel.h"
#include "platform/core/portable_math.h"
#include "platform/core/random.h"

namespace hf {

namespace {

int LookCount() { return Grounds::Count(); }
int Clamped(int look) { return std::clamp(look, 0, LookCount() - 1); }
const Ground& Recipe(int look) { return Grounds::Get(look); }

float Height(const Ground& g, float x) {
  const GroundHills& r = g.hills;
  float f = 0;
  for (size_t i = 0; i < 3; ++i) f += r.weight[i] * pm::Sin(r.frequency[i] * x + r.phase[i]);
  // Local units: 3.25 - 1.65 .. 3.25 + 1.65 keeps the top between world -1.4 and 1.9.
  return std::clamp(r.mid + r.amp * f, 1.5f, 4.92f);
}

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

void Put(uint8_t* px, Color c) {
  px[0] = ToByte(c.r);
  px[1] = ToByte(c.g);
  px[2] = ToByte(c.b);
  px[3] = ToByte(c.a);
}

// Alpha of a ground pixel whose row is `y`, under a top line at `surface` (both in the painting's
// pixels): the part of the pixel below the line. The painter and RepaintAlpha share it.
float Cover(float surface, int y) { return std::clamp(surface - static_cast<float>(y), 0.0f, 1.0f); }

// The top line of column x of a painting at `scale`, in its pixels from the bottom.
float SurfaceAt(const Ground& r, int x, float scale) {
  const float lx = (static_cast<float>(x) + 0.5f) / (GroundArt::kPixelsPerUnit * scale) - GroundArt::kHalfWidth;
  return (Height(r, lx) + GroundArt::kHalfHeight) * GroundArt::kPixelsPerUnit * scale;
}

std::vector<float> Surface(const Ground& r, int width, float scale) {
  std::vector<float> surface(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) surface[static_cast<size_t>(x)] = SurfaceAt(r, x, scale);
  return surface;
}

// Runs body(x0, x1) over [0, width) in a few column ranges at once, on the kept threads: the
// columns of a painting do not depend on each other.
void ForColumns(int width, const std::function<void(int, int)>& body) {
  const int n = Parallel::Lanes();
  Parallel::For(n, [&](int i) { body(width * i / n, width * (i + 1) / n); });
}

// The strip, painted column by column: the top line, the band under it, then the soil with its
// layers, mottling and stones. Written straight into the bytes of `tex`, which must be the
// painting's size and is cleared first. `scale` is the painting's resolution against the battle's
// (1: 100 pixels per unit); lengths in the recipe are battle pixels.
void PaintGround(const Ground& g, Texture& tex, float scale) {
  const GroundColors& r = g.colors;
  const uint32_t seed = g.seed;
  const int W = tex.width(), H = tex.height();
  uint8_t* data = tex.data();
  std::fill(data, data + static_cast<size_t>(W) * H * 4, uint8_t{0});
  const ValueNoise mottle(seed), strata(seed + 7), band(seed + 13);
  const std::vector<float> surface = Surface(g, W, scale);
  // Battle pixels per painting pixel, and a painting pixel's position in battle pixels (exactly
  // the pixel itself at scale 1).
  const float unit = 1.0f / scale;
  auto battle = [scale](int i) { return (static_cast<float>(i) + 0.5f) / scale - 0.5f; };
  ForColumns(W, [&](int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
      const float s = surface[static_cast<size_t>(x)];
      const float fx = battle(x);
      // The band's lower edge wanders a little, like tufts of grass or drifts of sand.
      const float bandDepth = g.topDepth * (0.75f + 0.5f * band.Fractal(fx / 9.0f, 0.5f, 2));
      const int top = std::min(H - 1, static_cast<int>(std::ceil(s)));
      for (int y = 0; y <= top; ++y) {
        const float cover = Cover(s, y);
        if (cover <= 0) continue;
        const float d = (s - static_cast<float>(y) - 0.5f) * unit;  // battle pixels below the top line
        Color c;
        if (d < 4.0f) {
          c = r.edge;
        } else if (d < 4.0f + bandDepth) {
          float t = (d - 4.0f) / bandDepth;
          c = Mix(r.top, r.topLow, t);
        } else if (d < 7.0f + bandDepth) {
          c = Shade(r.soilHigh, 0.72f);  // a shaded seam under the band
        } else {
          float depth = std::clamp((d - bandDepth) / 420.0f, 0.0f, 1.0f);
          c = Mix(r.soilHigh, r.soilLow, depth);
          const float fy = battle(y);
          float m = mottle.Fractal(fx / 38.0f, fy / 38.0f, 3) - 0.5f;
          // Gently waving layers, darker every so often.
          float layer = pm::Sin((fy + 26.0f * strata.At(fx / 160.0f, fy / 90.0f)) / 21.0f);
          float k = 1.0f + 0.16f * m + (layer > 0.82f ? -0.07f : 0.0f);
          c = Shade(c, k);
        }
        c.a = cover;
        Put(data + (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4, c);
      }
    }
  });
  // Stones: outlined ovals with a small highlight, well inside the soil (placed in battle pixels).
  RandomSource rng(seed);
  const float battleW = static_cast<float>(GroundArt::kWidth);
  auto ux = [&](RandomSource& rs) { return rs.Range(10.0f, battleW - 10); };
  auto u01 = [](RandomSource& rs) { return rs.Value(); };
  for (int i = 0; i < g.stones; ++i) {
    const float bx = ux(rng);
    const float s = surface[static_cast<size_t>(std::clamp(static_cast<int>(bx * scale), 0, W - 1))] * unit;
    const float by = s - 45.0f - u01(rng) * std::max(0.0f, s - 80.0f);
    const float brx = 6.0f + 12.0f * u01(rng), bry = brx * (0.55f + 0.3f * u01(rng));
    const Color fill = Shade(r.stone, 0.85f + 0.3f * u01(rng));
    const float cx = bx * scale, cy = by * scale, rx = brx * scale, ry = bry * scale, rim = 2.5f * scale;
    const int x0 = static_cast<int>(cx - rx - 3), x1 = static_cast<int>(cx + rx + 3);
    const int y0 = static_cast<int>(cy - ry - 3), y1 = static_cast<int>(cy + ry + 3);
    for (int y = std::max(0, y0); y <= std::min(H - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(W - 1, x1); ++x) {
        float dx = (static_cast<float>(x) + 0.5f - cx) / (rx + rim);
        float dy = (static_cast<float>(y) + 0.5f - cy) / (ry + rim);
        float e = dx * dx + dy * dy;
        if (e > 1) continue;
        uint8_t* p = data + (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4;
        if (p[3] < 255) continue;  // never over the top line
        float ix = (static_cast<float>(x) + 0.5f - cx) / rx, iy = (static_cast<float>(y) + 0.5f - cy) / ry;
        float inner = ix * ix + iy * iy;
        Color c = inner > 1 ? Shade(r.soilLow, 0.55f) : fill;
        float hx = ix + 0.35f, hy = iy - 0.4f;
        if (inner <= 1 && hx * hx + hy * hy < 0.16f) c = Mix(c, Color::White(), 0.35f);
        Put(p, c);
      }
    }
  }
  tex.MarkDirty(0, 0, W, H);
  tex.Apply();
}

std::vector<Vec2> Outline(const Ground& r) {
  // Bottom-left, the top line from left to right every 8 pixels, bottom-right.
  const float hw = GroundArt::kHalfWidth - 0.005f, hh = GroundArt::kHalfHeight - 0.005f;
  std::vector<Vec2> pts;
  pts.push_back({-hw, -hh});
  for (int x = 0; x <= GroundArt::kWidth; x += 8) {
    float lx = std::clamp(static_cast<float>(x) / GroundArt::kPixelsPerUnit - GroundArt::kHalfWidth, -hw, hw);
    pts.push_back({lx, Height(r, lx) - 0.005f});
  }
  pts.push_back({hw, -hh});
  return pts;
}

// A range of hills across a wide strip: the ridge from a sine and noise, filled column by column
// with a vertical gradient under a darker edge, the way the near ground is drawn. 2048 x 384
// pixels at scale 1; lengths below are in those pixels.
SpritePtr PaintHills(Color high, Color low, uint32_t seed, float ridgeLow, float ridgeHigh, bool caps,
                     float unitsWide, float scale = 1) {
  const int W = static_cast<int>(std::lround(2048 * scale)), H = static_cast<int>(std::lround(384 * scale));
  TexturePtr tex = Texture::Create(W, H);
  uint8_t* data = tex->data();
  ValueNoise n(seed);
  const Color edge = Shade(low, 0.72f);
  const Color snow{0.97f, 0.98f, 1.0f, 1};
  const float top = ridgeHigh * scale;
  for (int x = 0; x < W; ++x) {
    const float fx = (static_cast<float>(x) + 0.5f) / scale;
    const float t = 0.5f + 0.3f * pm::Sin(fx / 194.0f + static_cast<float>(seed)) +
                    0.4f * (n.Fractal(fx / 120.0f, 0.3f, 3) - 0.5f);
    const float ridge = (ridgeLow + (ridgeHigh - ridgeLow) * std::clamp(t, 0.0f, 1.0f)) * scale;
    // Snow lies thicker the higher the ridge, thinning to nothing below the snow line, so a
    // cap tapers off down the slope instead of ending in a vertical cut.
    const float snowLine = (ridgeLow + 0.6f * (ridgeHigh - ridgeLow)) * scale;
    const float capDepth =
        caps ? 22.0f * scale * std::clamp((ridge - snowLine) / (0.2f * (ridgeHigh - ridgeLow) * scale), 0.0f, 1.0f)
             : 0;
    for (int y = 0; y < H; ++y) {
      const float cover = std::clamp(ridge - static_cast<float>(y), 0.0f, 1.0f);
      if (cover <= 0) break;
      const float d = ridge - static_cast<float>(y) - 0.5f;
      Color c = Mix(low, high, std::clamp(static_cast<float>(y) / top, 0.0f, 1.0f));
      if (d < capDepth) c = snow;
      if (d < 4.0f * scale) c = edge;
      c.a = cover;
      Put(data + (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4, c);
    }
  }
  tex->MarkDirty(0, 0, W, H);
  tex->Apply();
  // The sprite's pivot is its bottom middle.
  return Sprite::Create(tex, Rect{0, 0, static_cast<float>(W), static_cast<float>(H)}, Vec2{0.5f, 0.0f},
                        static_cast<float>(W) / unitsWide);
}

SpritePtr FarHillsAt(int i, float scale) {
  const Ground& g = Recipe(i);
  const Color c = g.colors.farHill;
  return PaintHills(c, Shade(c, 0.9f), g.farSeed, 240, 368, g.snowCaps, 160, scale);
}

SpritePtr NearHillsAt(int i, float scale) {
  const Ground& g = Recipe(i);
  return PaintHills(g.colors.nearHill, g.colors.nearHillLow, g.nearSeed, 192, 300, false, 100, scale);
}

// What is kept of one look.
struct LookCache {
  GroundArt::Look look;
  std::once_flag skyOnce;
  SpritePtr sky;
  // The battle painting's top line per column (17.6 KB a look), for putting its alpha back.
  std::once_flag surfaceOnce;
  std::vector<float> surface;
};

struct Cache {
  Cache() {
    for (const Ground& g : Grounds::All()) {
      auto& l = *looks.emplace_back(std::make_unique<LookCache>());
      l.look.name = g.name;
      l.look.outline = Outline(g);
      l.look.sky = g.colors.sky;
    }
  }
  std::vector<std::unique_ptr<LookCache>> looks;  // one per ground of the table
  // The battle's hills of one look at a time: a battle shows one look, and each pair is 6 MB.
  std::mutex hillsLock;
  int hillsLook = -1;
  SpritePtr far, nearHills;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

LookCache& Kept(int look) { return *TheCache().looks[static_cast<size_t>(Clamped(look))]; }

// The top line of the battle painting of look i, worked out once and kept: a battle's picture is
// brought back from it, at the load of the next battle on the same look.
const std::vector<float>& BattleSurface(int i) {
  LookCache& c = Kept(i);
  std::call_once(c.surfaceOnce, [&] { c.surface = Surface(Recipe(i), GroundArt::kWidth, 1.0f); });
  return c.surface;
}

TexturePtr PaintedAt(int look, float pixelsPerUnit) {
  const float scale = pixelsPerUnit / GroundArt::kPixelsPerUnit;
  TexturePtr t = Texture::Create(static_cast<int>(std::lround(GroundArt::kWidth * scale)),
                                 static_cast<int>(std::lround(GroundArt::kHeight * scale)));
  PaintGround(Recipe(Clamped(look)), *t, scale);
  return t;
}

}  // namespace

const GroundArt::Look& GroundArt::Get(int look) { return Kept(look).look; }

GroundArt::Palette GroundArt::Colors(int look) {
  const GroundColors& r = Recipe(look).colors;
  return Palette{r.edge, r.top, r.topLow, r.soilHigh, r.soilLow, r.stone, r.sky};
}

float GroundArt::SurfaceY(int look, float localX) { return Height(Recipe(look), localX); }

TexturePtr GroundArt::PaintGround(int look) {
  BattleSurface(Clamped(look));  // made with the painting, not at the next battle's load
  return PaintedAt(look, kPixelsPerUnit);
}

bool GroundArt::PaintGroundInto(int look, Texture& into) {
  if (into.width() != kWidth || into.height() != kHeight || into.released()) return false;
  const int i = Clamped(look);
  BattleSurface(i);
  hf::PaintGround(Recipe(i), into, 1.0f);
  return true;
}

void GroundArt::RepaintAlpha(int look, Texture& picture, PixelRect rect) {
  if (picture.width() != kWidth || picture.height() != kHeight || picture.released()) return;
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, kWidth), y1 = std::min(rect.y + rect.height, kHeight);
  if (x1 <= x0 || y1 <= y0) return;
  const std::vector<float>& surface = BattleSurface(Clamped(look));
  uint8_t* data = picture.data();
  // Each column is covered below the row its top line crosses and clear above it (Cover is 1
  // and 0 there), so only that row needs the sum; rows run along memory, a block of columns at
  // a time.
  constexpr int kBlock = 64;
  int edge[kBlock];
  uint8_t edgeAlpha[kBlock];
  for (int bx = x0; bx < x1; bx += kBlock) {
    const int n = std::min(kBlock, x1 - bx);
    for (int k = 0; k < n; ++k) {
      const float sf = surface[static_cast<size_t>(bx + k)];
      edge[k] = static_cast<int>(std::clamp(std::floor(sf), -1.0f, static_cast<float>(kHeight)));
      edgeAlpha[k] = ToByte(Cover(sf, edge[k]));
    }
    for (int y = y0; y < y1; ++y) {
      uint8_t* a = data + (static_cast<size_t>(y) * kWidth + bx) * 4 + 3;
      for (int k = 0; k < n; ++k)
        a[static_cast<size_t>(k) * 4] = y < edge[k] ? 255 : y == edge[k] ? edgeAlpha[k] : 0;
    }
  }
  picture.MarkDirty(x0, y0, x1 - x0, y1 - y0);
}

SpritePtr GroundArt::MenuGround(int look) {
  const int i = Clamped(look);
  return CachedArtWhileShown("menu-ground" + std::to_string(i), [i] {
    TexturePtr t = PaintedAt(i, kMenuPixelsPerUnit);
    return Sprite::Create(t, Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())},
                          Vec2{0.5f, 0.5f}, kMenuPixelsPerUnit);
  });
}

TexturePtr GroundArt::PaintSmall(int look, float pixelsPerUnit) {
  return PaintedAt(look, std::clamp(pixelsPerUnit, 1.0f, kPixelsPerUnit));
}

SpritePtr GroundArt::Sky(int look) {
  LookCache& c = Kept(look);
  std::call_once(c.skyOnce, [&] {
    const GroundColors& r = Recipe(look).colors;
    Painter p(4, 256);
    p.VerticalGradient(0, 0, 4, 256, r.skyBottom, r.skyTop);
    // A 4 x 256 picture stretched by the object's scale; its pivot is its centre.
    c.sky = p.ToSprite(4, Vec2{0.5f, 0.5f});
  });
  return c.sky;
}

void GroundArt::HoldHills(int look) {
  const int i = Clamped(look);
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.hillsLock);
  if (c.hillsLook == i) return;
  c.far = FarHillsAt(i, 1);
  c.nearHills = NearHillsAt(i, 1);
  c.hillsLook = i;
}

SpritePtr GroundArt::FarHills(int look) {
  HoldHills(look);
  std::lock_guard<std::mutex> lock(TheCache().hillsLock);
  return TheCache().far;
}

SpritePtr GroundArt::NearHills(int look) {
  HoldHills(look);
  std::lock_guard<std::mutex> lock(TheCache().hillsLock);
  return TheCache().nearHills;
}

SpritePtr GroundArt::MenuFarHills(int look) {
  const int i = Clamped(look);
  return CachedArtWhileShown("menu-far-hills" + std::to_string(i), [i] { return FarHillsAt(i, kMenuHillScale); });
}

SpritePtr GroundArt::MenuNearHills(int look) {
  const int i = Clamped(look);
  return CachedArtWhileShown("menu-near-hills" + std::to_string(i),
                             [i] { return NearHillsAt(i, kMenuHillScale); });
}

SpritePtr GroundArt::PaintFarHills(int look, float scale) {
  return FarHillsAt(Clamped(look), std::clamp(scale, 0.05f, 1.0f));
}

}  // namespace hf
