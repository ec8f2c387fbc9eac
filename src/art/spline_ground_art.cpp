#include "art/spline_ground_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <random>

#include "art/ground_art.h"
#include "art/grounds.h"
#include "art/painter.h"
#include "platform/core/portable_math.h"
#include "platform/core/random.h"

namespace hf {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A smooth field that repeats every `period` pixels both ways: a few waves of whole-number
// frequencies, so the tile has no seam.
struct Waves {
  struct Wave {
    float fx, fy, phase, weight;
  };
  std::array<Wave, 6> w;
  explicit Waves(uint32_t seed) {
    RandomSource rng(seed);
    for (size_t i = 0; i < w.size(); ++i) {
      int fx = rng.Range(-4, 5), fy = rng.Range(-4, 5);
      if (fx == 0 && fy == 0) fx = 1;
      const size_t multiple = i / 2 + 1;  // the waves go in pairs of one whole-number frequency
      w[i] = {static_cast<float>(fx) * static_cast<float>(multiple),
              static_cast<float>(fy) * static_cast<float>(multiple), rng.Range(0.0f, kTau),
              1.0f / static_cast<float>(i + 1)};
    }
  }
  // About -1..1.
  float At(float x, float y, float period) const {
    float v = 0, total = 0;
    for (const Wave& q : w) {
      v += q.weight * pm::Sin(kTau * (q.fx * x + q.fy * y) / period + q.phase);
      total += q.weight;
    }
    return v / total;
  }
};

TexturePtr FillTile(const GroundArt::Palette& c, uint32_t seed) {
  const int N = SplineGroundArt::kTileSize;
  Painter p(N, N);
  const Waves mottle(seed), strata(seed + 5);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float m = mottle.At(fx, fy, static_cast<float>(N));
      // Gently waving layers, one darker seam every so often.
      const float layer =
          pm::Sin(kTau * 3 * fy / static_cast<float>(N) + 1.4f * strata.At(fx, fy, static_cast<float>(N)));
      Color col = Mix(c.soilHigh, c.soilLow, 0.5f + 0.35f * m);
      col = Shade(col, 1.0f + 0.08f * m + (layer > 0.85f ? -0.08f : 0.0f));
      col.a = 1;
      p.Set(x, y, ToColor32(col));
    }
  // Stones, drawn again one tile over where they cross an edge so the tile stays seamless.
  RandomSource rng(seed * 31u + 7u);
  auto u = [](RandomSource& r) { return r.Value(); };
  p.SetSoftness(1.2f);
  for (int i = 0; i < 26; ++i) {
    const Vec2 at{u(rng) * N, u(rng) * N};
    // Mostly pebbles, now and then a larger stone.
    const float size = u(rng);
    const float rx = 3 + 6 * size + (size > 0.85f ? 9 * u(rng) : 0), ry = rx * (0.5f + 0.35f * u(rng));
    const Color fill = Shade(c.stone, 0.85f + 0.3f * u(rng));
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        const Vec2 q{at.x + static_cast<float>(ox * N), at.y + static_cast<float>(oy * N)};
        p.FillEllipse(q, {rx + 2.5f, ry + 2.5f}, Shade(c.soilLow, 0.6f));
        p.FillEllipse(q, {rx, ry}, fill);
        p.FillEllipse(q + Vec2{-rx * 0.3f, ry * 0.35f}, {rx * 0.35f, ry * 0.3f}, Mix(fill, Color::White(), 0.3f));
      }
  }
  return p.ToTexture();
}

// The top edge: from the bottom, a soft fade into the soil, a shaded seam, the crust band, the dark
// line on the outline and a fringe of tufts above it. Every column repeats after the tile's width.
TexturePtr TopEdge(const GroundArt::Palette& c, uint32_t seed) {
  const int W = SplineGroundArt::kTopWidth, H = SplineGroundArt::kTopHeight;
  const float line = SplineGroundArt::kTopPivotY * static_cast<float>(H);
  Painter p(W, H);
  const Waves band(seed);
  for (int x = 0; x < W; ++x) {
    const float fx = static_cast<float>(x);
    const float depth = 15.0f + 4.0f * band.At(fx, 0, static_cast<float>(W));  // crust thickness
    // Tufts: short rounded bumps above the line, three sizes mixed.
    const float tuft = std::max(0.0f, 3.0f + 2.5f * pm::Sin(kTau * 8 * fx / static_cast<float>(W)) +
                                          1.5f * pm::Sin(kTau * 13 * fx / static_cast<float>(W) + 1.1f));
    for (int y = 0; y < H; ++y) {
      const float d = line - (static_cast<float>(y) + 0.5f);  // pixels below the line (negative: above)
      Color col;
      if (d < -tuft) continue;
      if (d < 0) {
        col = Mix(c.top, Color::White(), 0.12f);  // tuft tips catch the light
      } else if (d < 3) {
        col = c.edge;
      } else if (d < 3 + depth) {
        col = Mix(c.top, c.topLow, (d - 3) / depth);
      } else if (d < 6 + depth) {
        col = Shade(c.soilHigh, 0.72f);
      } else {
        // Fades out into the fill below.
        col = c.soilHigh;
        col.a = std::clamp(1.0f - (d - 6 - depth) / 4.0f, 0.0f, 1.0f);
        if (col.a <= 0) continue;
      }
      p.Set(x, y, ToColor32(col));
    }
  }
  return p.ToTexture();
}

// The side edge: a dark rim of rock where the ground ends in a cliff.
TexturePtr SideEdge(const GroundArt::Palette& c, uint32_t seed) {
  const int W = 64, H = 20;
  Painter p(W, H);
  const Waves n(seed);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y) {
      const float d = static_cast<float>(H) * 0.5f - (static_cast<float>(y) + 0.5f);  // below the line
      if (d < -2) continue;
      Color col = d < 1.5f ? c.edge
                           : Shade(Mix(c.stone, c.soilLow, 0.5f),
                                   0.8f + 0.2f * n.At(static_cast<float>(x), static_cast<float>(y), 64));
      if (d > 7) col.a = std::clamp(1.0f - (d - 7) / 3.0f, 0.0f, 1.0f);
      p.Set(x, y, ToColor32(col));
    }
  return p.ToTexture();
}

struct Cache {
  std::mutex m;
  std::map<int, SpriteShapeProfilePtr> profiles;
  std::map<int, TexturePtr> rock;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

SpriteShapeProfilePtr SplineGroundArt::Profile(int look) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.m);
  SpriteShapeProfilePtr& p = cache.profiles[look];
  if (p) return p;
  const GroundArt::Palette c = GroundArt::Colors(look);
  const uint32_t seed = Grounds::Get(look).fillSeed;
  p = std::make_shared<SpriteShapeProfile>();
  p->fillTexture = FillTile(c, seed);
  p->fillTexture->SetWrapMode(WrapMode::Repeat);
  TexturePtr top = TopEdge(c, seed + 1);
  TexturePtr side = SideEdge(c, seed + 2);
  const SpritePtr topSprite =
      Sprite::Create(top, Rect{0, 0, static_cast<float>(kTopWidth), static_cast<float>(kTopHeight)},
                     Vec2{0.5f, kTopPivotY});
  const SpritePtr sideSprite = Sprite::Create(side, Rect{0, 0, 64, 20}, Vec2{0.5f, 0.5f});
  // Facing up: the crust. Facing sideways: rock. Facing down (the buried bottom): nothing.
  p->angleRanges.push_back({35, 145, {topSprite}});
  p->angleRanges.push_back({-45, 35, {sideSprite}});
  p->angleRanges.push_back({145, -135, {sideSprite}});
  return p;
}

TexturePtr SplineGroundArt::RidgeRock(int look) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.m);
  TexturePtr& t = cache.rock[look];
  if (t) return t;
  const GroundArt::Palette c = GroundArt::Colors(look);
  const int W = 256, H = 128;
  Painter p(W, H);
  const Waves n(Grounds::Get(look).ridgeSeed);
  const Color base = Mix(c.stone, c.soilLow, 0.6f);
  // The picture is stretched up each column to its own height, so it changes across (u) and hardly
  // up (v): streaks of rock, and a rim along the crest.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float fx = static_cast<float>(x), v = static_cast<float>(y) / static_cast<float>(H);
      const float streak = n.At(fx, 0, 256);
      Color col = Shade(base, 0.9f + 0.14f * streak);
      if (v > 0.985f)
        col = c.edge;
      else if (v > 0.95f)
        col = Mix(col, Color::White(), 0.18f);
      col.a = 1;
      p.Set(x, y, ToColor32(col));
    }
  t = p.ToTexture();
  return t;
}

}  // namespace hf
