#include "scenes/crater_scorch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "scenes/battle_ground_supply.h"
#include "terrain/destructible_sprite.h"

namespace hf {

namespace {

// Darkens the solid pixels of `tex` near (cx, cy) by how close they are to a clear bit: a
// two-pass chamfer distance (3 straight, 4 diagonal) over the box around the blast.
void Scorch(Texture& tex, const BinaryImage& bi, float cx, float cy, float reach, float rim) {
  const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(bi.x - 1, static_cast<int>(cx + reach));
  const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(bi.y - 1, static_cast<int>(cy + reach));
  if (x0 > x1 || y0 > y1) return;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  constexpr int kFar = 1 << 20;
  // The box with a one-pixel frame that no path takes (its distance stays above any a path
  // through the box can have), so the passes below need no edge tests. A pixel's distance is the
  // smallest over its neighbours, the same whichever order the neighbours are read.
  constexpr int kFrame = kFar * 2;
  const int W = w + 2;
  std::vector<int> d(static_cast<size_t>(W) * static_cast<size_t>(h + 2), kFrame);
  auto at = [&](int x, int y) -> int& { return d[static_cast<size_t>((y + 1) * W + x + 1)]; };
  for (int y = 0; y < h; ++y) {
    int* row = &at(0, y);
    for (int x = 0; x < w; ++x) row[x] = bi.Get(x0 + x, y0 + y) ? kFar : 0;
  }
  for (int y = 0; y < h; ++y) {
    int* row = &at(0, y);
    const int* up = row - W;
    for (int x = 0; x < w; ++x)
      row[x] = std::min({row[x], row[x - 1] + 3, up[x] + 3, up[x - 1] + 4, up[x + 1] + 4});
  }
  for (int y = h - 1; y >= 0; --y) {
    int* row = &at(0, y);
    const int* down = row + W;
    for (int x = w - 1; x >= 0; --x)
      row[x] = std::min({row[x], row[x + 1] + 3, down[x] + 3, down[x + 1] + 4, down[x - 1] + 4});
  }
  // The pixels to darken and by how much, so that the battle's picture can keep their colours
  // first (the next battle on it puts them back).
  static thread_local std::vector<uint32_t> pixels;
  static thread_local std::vector<float> shades;
  pixels.clear();
  shades.clear();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float edge = static_cast<float>(at(x, y)) / 3.0f;  // pixels to open air
      if (edge <= 0 || edge > rim) continue;
      const float fx = static_cast<float>(x0 + x) + 0.5f - cx, fy = static_cast<float>(y0 + y) + 0.5f - cy;
      const float r = std::sqrt(fx * fx + fy * fy) / reach;
      if (r >= 1) continue;
      // Darkest right at the rim and near the blast, fading into the ground and outward.
      pixels.push_back(static_cast<uint32_t>((y0 + y) * bi.x + x0 + x));
      shades.push_back(1.0f - 0.62f * (1.0f - edge / rim) * (1.0f - 0.6f * r * r));
    }
  BattleGroundSupply::KeepColours(tex, pixels);
  uint8_t* px = tex.data();
  for (size_t i = 0; i < pixels.size(); ++i) {
    uint8_t* p = px + static_cast<size_t>(pixels[i]) * 4;
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(static_cast<float>(p[c]) * shades[i]);
  }
  tex.MarkDirty(x0, y0, w, h);
  tex.Apply();
}

}  // namespace

void CraterScorch::OnStart() {
  const Vec3 at = transform()->position();
  for (GameObject* g : Runtime::Current().FindWithTag("Ground")) {
    auto* ds = g->GetComponent<DestructibleSprite>();
    if (!ds || !ds->tex || !ds->hasBinaryImage() || ds->xBounds <= 0 || ds->yBounds <= 0) continue;
    const BinaryImage& bi = ds->binaryImageView();
    if (ds->tex->width() != bi.x || ds->tex->height() != bi.y) continue;
    // The blast in the ground's own pixels, as the crater was placed.
    const Transform* t = ds->transform();
    const Vec3 P = t->position(), S = t->localScale();
    const float a = t->eulerAngles().z * (std::numbers::pi_v<float> / 180.0f);
    const float dx = at.x - P.x, dy = at.y - P.y;
    const float lx = (dx * pm::Cos(a) + dy * pm::Sin(a)) / S.x;
    const float ly = (dy * pm::Cos(a) - dx * pm::Sin(a)) / S.y;
    const float cx = (ds->xBounds + lx) / (2 * ds->xBounds) * static_cast<float>(bi.x);
    const float cy = (ds->yBounds + ly) / (2 * ds->yBounds) * static_cast<float>(bi.y);
    if (cx < -reachPixels || cy < -reachPixels || cx > bi.x + reachPixels || cy > bi.y + reachPixels) continue;
    Scorch(*ds->tex, bi, cx, cy, reachPixels, rimPixels);
  }
}

}  // namespace hf
