#pragma once
// The baked shape's picture painted as the steps read: a fresh texture, the inside filled pixel by
// pixel (every outline edge crossed with every row, the tile texel worked out for each pixel), each
// edge triangle tested pixel by pixel over its whole box. Header-only, since it needs the runtime's
// textures while the rest of the reference needs only the maths. Tests and the benchmark hold
// PaintShapePicture to it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/render/shape_picture.h"

namespace hf::ref {

namespace shape_picture_detail {

inline int Wrap(int v, int n) {
  const int r = v % n;
  return r < 0 ? r + n : r;
}

// `src` over the pixel at `dst` (straight alpha).
inline void Over(uint8_t* dst, const uint8_t* src) {
  const int sa = src[3];
  if (sa == 0) return;
  if (sa == 255 || dst[3] == 0) {
    std::memcpy(dst, src, 4);
    return;
  }
  const float a = sa / 255.0f, b = dst[3] / 255.0f * (1 - a), out = a + b;
  for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(std::lround((src[c] * a + dst[c] * b) / out));
  dst[3] = static_cast<uint8_t>(std::lround(out * 255));
}

// Even-odd fill of the outline, row by row, with the fill texture tiled in local units.
inline void PaintInside(Texture& pic, const BakedShape& s, const SpriteShapeProfile& profile, float ppu) {
  const Texture* tile = profile.fillTexture.get();
  if (!tile || tile->released() || tile->width() < 1) return;
  const int W = pic.width(), H = pic.height(), tw = tile->width(), th = tile->height();
  const float k = profile.fillPixelsPerUnit;
  const std::vector<Vec2>& o = s.outline;
  uint8_t* px = pic.data();
  const uint8_t* tp = tile->data();
  std::vector<float> xs;
  for (int j = 0; j < H; ++j) {
    const float y = s.min.y + (static_cast<float>(j) + 0.5f) / ppu;
    xs.clear();
    for (size_t e = 0, n = o.size(); e < n; ++e) {
      const Vec2 a = o[e], b = o[(e + 1) % n];
      if ((a.y <= y) == (b.y <= y)) continue;  // half-open: a vertex on the row counts once
      xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    const int ty = Wrap(static_cast<int>(std::floor(y * k)), th);
    for (size_t p = 0; p + 1 < xs.size(); p += 2) {
      // Pixels whose centre lies inside the span.
      const int i0 = std::max(0, static_cast<int>(std::ceil((xs[p] - s.min.x) * ppu - 0.5f)));
      const int i1 = std::min(W - 1, static_cast<int>(std::floor((xs[p + 1] - s.min.x) * ppu - 0.5f)));
      for (int i = i0; i <= i1; ++i) {
        const float x = s.min.x + (static_cast<float>(i) + 0.5f) / ppu;
        const int tx = Wrap(static_cast<int>(std::floor(x * k)), tw);
        std::memcpy(px + (static_cast<size_t>(j) * W + i) * 4, tp + (static_cast<size_t>(ty) * tw + tx) * 4, 4);
      }
    }
  }
}

// Each edge triangle, texture sampled at the nearest texel, laid over what is there.
inline void PaintEdges(Texture& pic, const BakedShape& s, float ppu) {
  const int W = pic.width(), H = pic.height();
  uint8_t* px = pic.data();
  for (const BakedEdge& e : s.edges) {
    const Texture* t = e.sprite ? e.sprite->texture().get() : nullptr;
    if (!t || t->released() || t->width() < 1) continue;
    const int tw = t->width(), th = t->height();
    const uint8_t* tp = t->data();
    const Mesh& m = e.mesh;
    for (size_t k = 0; k + 2 < m.triangles.size(); k += 3) {
      Vec2 p[3], uv[3];
      for (int c = 0; c < 3; ++c) {
        const size_t vi = static_cast<size_t>(m.triangles[k + static_cast<size_t>(c)]);
        p[c] = (m.vertices[vi].xy() - s.min) * ppu;
        uv[c] = m.uv[vi];
      }
      const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
      if (std::fabs(area) < 1e-6f) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
      const int x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
      const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
      const int y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          const Vec2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          const float w0 = ((p[1].x - q.x) * (p[2].y - q.y) - (p[2].x - q.x) * (p[1].y - q.y)) / area;
          const float w1 = ((p[2].x - q.x) * (p[0].y - q.y) - (p[0].x - q.x) * (p[2].y - q.y)) / area;
          const float w2 = 1 - w0 - w1;
          if (w0 < 0 || w1 < 0 || w2 < 0) continue;
          const Vec2 u = uv[0] * w0 + uv[1] * w1 + uv[2] * w2;
          const int tx = std::clamp(static_cast<int>(u.x * static_cast<float>(tw)), 0, tw - 1);
          const int ty = std::clamp(static_cast<int>(u.y * static_cast<float>(th)), 0, th - 1);
          Over(px + (static_cast<size_t>(y) * W + x) * 4, tp + (static_cast<size_t>(ty) * tw + tx) * 4);
        }
    }
  }
}

}  // namespace shape_picture_detail

inline TexturePtr PaintShapePicture(const BakedShape& s, const SpriteShapeProfile& profile, float ppu = 100,
                                    bool withEdges = true) {
  const int W = PictureWidth(s, ppu), H = PictureHeight(s, ppu);
  TexturePtr pic = Texture::Create(W, H);
  if (!s.empty()) {
    shape_picture_detail::PaintInside(*pic, s, profile, ppu);
    if (withEdges) shape_picture_detail::PaintEdges(*pic, s, ppu);
  }
  pic->MarkDirty(0, 0, W, H);
  pic->Apply();
  return pic;
}

}  // namespace hf::ref
