#include "art/edge_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art_cache.h"
#include "art/painter.h"
#include "art/value_noise.h"
#include "platform/core/portable_math.h"

namespace hf {

namespace {

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

SpritePtr EdgeArt::Wall(Color rock, Color cap, Color edge) {
  const std::string key = ArtKey("edge-wall", rock) + ArtKey("", cap) + ArtKey("", edge);
  return CachedArt(key, [=] {
    const int W = static_cast<int>(kWallWidth * kPixelsPerUnit),
              H = static_cast<int>(kWallHeight * kPixelsPerUnit);
    Painter p(W, H);
    ValueNoise ridgeNoise(71), mottle(19);
    // The top line: a face that steps up from the inner side into a high ridge.
    std::vector<float> top(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(W);
      const float rise = std::min(1.0f, u * 3.0f);
      const float base = kWallInnerTop * kPixelsPerUnit + rise * (H - 40 - kWallInnerTop * kPixelsPerUnit);
      const float jag = 60.0f * (ridgeNoise.Fractal(static_cast<float>(x) / 40.0f, 0.5f, 3) - 0.5f);
      top[static_cast<size_t>(x)] = std::clamp(base + jag * (0.3f + rise), 0.0f, static_cast<float>(H - 1));
    }
    for (int x = 0; x < W; ++x) {
      const float s = top[static_cast<size_t>(x)];
      const float fx = static_cast<float>(x);
      for (int y = 0; y < H; ++y) {
        const float d = s - static_cast<float>(y) - 0.5f;  // pixels under the top line
        if (d < -0.5f) break;
        const float cover = std::clamp(d + 0.5f, 0.0f, 1.0f);
        const float fy = static_cast<float>(y);
        Color c;
        if (d < 2.0f) {
          c = edge;
        } else if (d < 8.0f + 6.0f * mottle.At(fx / 11.0f, 0.2f)) {
          c = cap;
        } else {
          // Rock in slanting layers, darker low down.
          const float layer = pm::Sin((fy + 0.35f * fx) / 9.0f + 3.0f * mottle.At(fx / 30.0f, fy / 30.0f));
          const float k = 0.78f + 0.22f * std::clamp(fy / static_cast<float>(H), 0.0f, 1.0f) +
                          0.10f * (mottle.Fractal(fx / 14.0f, fy / 14.0f, 3) - 0.5f) +
                          (layer > 0.85f ? -0.08f : 0);
          c = Shade(rock, k);
        }
        // The inner face is in shadow, so the wall reads as standing in front of the field.
        if (x < 6) c = Shade(c, 0.7f + 0.05f * static_cast<float>(x));
        c.a = cover;
        p.Set(x, y, ToColor32(c));
      }
    }
    return p.ToSprite(kPixelsPerUnit, Vec2{0, 0});
  });
}

SpritePtr EdgeArt::Bedrock(Color soil) {
  return CachedArt(ArtKey("edge-bedrock", soil), [=] {
    // Stretched by the object's scale; a small picture is enough for soil with soft layers.
    const int W = 256, H = static_cast<int>(kBedrockHeight * 256 / kBedrockWidth);
    Painter p(W, H);
    ValueNoise n(3);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        const float k =
            0.90f + 0.10f * fy / static_cast<float>(H) + 0.05f * (n.Fractal(fx / 12.0f, fy / 6.0f, 2) - 0.5f);
        p.Set(x, y, ToColor32(Shade(soil, k)));
      }
    return p.ToSprite(static_cast<float>(W) / kBedrockWidth, Vec2{0.5f, 1.0f});
  });
}

}  // namespace hf
