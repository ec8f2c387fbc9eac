#include "platform/render/shape_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace hf {

namespace {

int Wrap(int v, int n) {
  const int r = v % n;
  return r < 0 ? r + n : r;
}

// `src` over the pixel at `dst` (straight alpha).
void Over(uint8_t* dst, const uint8_t* src) {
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

// One outline edge, from a to b as the outline runs (the crossing is worked out from a), and the
// rows of pixel centres it crosses: lo <= y < hi.
struct Edge {
  Vec2 a, b;
  float lo, hi;
};

// Even-odd fill of the outline, row by row, with the fill texture tiled in local units. Every
// pixel of the picture is written: the tile inside the spans, transparent black outside. The tile
// column of each picture column is worked out once, and the runs of columns that show consecutive
// tile columns are copied a run at a time; only the edges that span a row are looked at for it.
void PaintInside(Texture& pic, const BakedShape& s, const SpriteShapeProfile& profile, float ppu) {
  const int W = pic.width(), H = pic.height();
  uint8_t* px = pic.data();
  const Texture* tile = profile.fillTexture.get();
  if (!tile || tile->released() || tile->width() < 1) {
    std::memset(px, 0, static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
    return;
  }
  const int tw = tile->width(), th = tile->height();
  const float k = profile.fillPixelsPerUnit;
  const uint8_t* tp = tile->data();

  // The tile column under the centre of each picture column, and how many columns from there on
  // follow it tile column by tile column.
  std::vector<int> tileColumn(static_cast<size_t>(W)), run(static_cast<size_t>(W));
  for (int i = 0; i < W; ++i) {
    const float x = s.min.x + (static_cast<float>(i) + 0.5f) / ppu;
    tileColumn[static_cast<size_t>(i)] = Wrap(static_cast<int>(std::floor(x * k)), tw);
  }
  for (int i = W - 1; i >= 0; --i) {
    const size_t u = static_cast<size_t>(i);
    run[u] = i + 1 < W && tileColumn[u + 1] == tileColumn[u] + 1 ? run[u + 1] + 1 : 1;
  }

  const std::vector<Vec2>& o = s.outline;
  std::vector<Edge> edges;
  edges.reserve(o.size());
  for (size_t e = 0, n = o.size(); e < n; ++e) {
    const Vec2 a = o[e], b = o[(e + 1) % n];
    if (a.y != b.y) edges.push_back(Edge{a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.lo < r.lo; });
  std::vector<const Edge*> active;
  size_t next = 0;
  std::vector<float> xs;
  for (int j = 0; j < H; ++j) {
    // Rows rise with j, so an edge joins once its bottom is reached and leaves past its top.
    const float y = s.min.y + (static_cast<float>(j) + 0.5f) / ppu;
    while (next < edges.size() && edges[next].lo <= y) active.push_back(&edges[next++]);
    std::erase_if(active, [y](const Edge* e) { return e->hi <= y; });
    xs.clear();
    for (const Edge* e : active) {
      const Vec2 a = e->a, b = e->b;
      if ((a.y <= y) == (b.y <= y)) continue;  // half-open: a vertex on the row counts once
      xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    const int ty = Wrap(static_cast<int>(std::floor(y * k)), th);
    const uint8_t* tileRow = tp + static_cast<size_t>(ty) * static_cast<size_t>(tw) * 4;
    uint8_t* row = px + static_cast<size_t>(j) * static_cast<size_t>(W) * 4;
    int done = 0;  // columns before this one are written
    for (size_t p = 0; p + 1 < xs.size(); p += 2) {
      // Pixels whose centre lies inside the span.
      const int i0 = std::max(0, static_cast<int>(std::ceil((xs[p] - s.min.x) * ppu - 0.5f)));
      const int i1 = std::min(W - 1, static_cast<int>(std::floor((xs[p + 1] - s.min.x) * ppu - 0.5f)));
      if (i1 < i0) continue;
      if (i0 > done) std::memset(row + static_cast<size_t>(done) * 4, 0, static_cast<size_t>(i0 - done) * 4);
      for (int i = std::max(i0, done); i <= i1;) {
        const int n = std::min(i1 - i + 1, run[static_cast<size_t>(i)]);
        std::memcpy(row + static_cast<size_t>(i) * 4, tileRow + static_cast<size_t>(tileColumn[static_cast<size_t>(i)]) * 4,
                    static_cast<size_t>(n) * 4);
        i += n;
      }
      done = std::max(done, i1 + 1);
    }
    if (done < W) std::memset(row + static_cast<size_t>(done) * 4, 0, static_cast<size_t>(W - done) * 4);
  }
}

// Each edge triangle, texture sampled at the nearest texel, laid over what is there.
void PaintEdges(Texture& pic, const BakedShape& s, float ppu) {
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

}  // namespace

int PictureWidth(const BakedShape& s, float ppu) {
  return s.empty() ? 1 : std::max(1, static_cast<int>(std::lround((s.max.x - s.min.x) * ppu)));
}
int PictureHeight(const BakedShape& s, float ppu) {
  return s.empty() ? 1 : std::max(1, static_cast<int>(std::lround((s.max.y - s.min.y) * ppu)));
}

namespace {

// The picture of the last shape painted, kept for the run. A battle ground's picture is 17.6 MB:
// painting it into fresh memory costs more than painting it, so the next shape (the next battle's
// ground, a few rows taller or shorter) is painted into it once nothing else holds it.
struct SparePicture {
  std::mutex lock;
  TexturePtr picture;
};

TexturePtr PictureOfSize(int W, int H) {
  static SparePicture spare;
  std::lock_guard<std::mutex> guard(spare.lock);
  if (spare.picture && spare.picture.use_count() == 1 && !spare.picture->released()) {
    spare.picture->Reshape(W, H);
    spare.picture->SetWrapMode(WrapMode::Clamp);
    return spare.picture;
  }
  TexturePtr pic = Texture::Create(W, H);
  if (!spare.picture || spare.picture.use_count() == 1) spare.picture = pic;
  return pic;
}

}  // namespace

TexturePtr PaintShapePicture(const BakedShape& s, const SpriteShapeProfile& profile, float ppu, bool withEdges) {
  const int W = PictureWidth(s, ppu), H = PictureHeight(s, ppu);
  TexturePtr pic = PictureOfSize(W, H);
  if (s.empty()) {
    std::memset(pic->data(), 0, static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
  } else {
    PaintInside(*pic, s, profile, ppu);
    if (withEdges) PaintEdges(*pic, s, ppu);
  }
  pic->MarkDirty(0, 0, W, H);
  pic->Apply();
  return pic;
}

}  // namespace hf
