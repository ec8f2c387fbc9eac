#include "platform/render/shape_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/core/parallel.h"

namespace hf {

namespace {

int Wrap(int v, int n) {
  const int r = v % n;
  return r < 0 ? r + n : r;
}

// std::lround for 0 <= v < 2^24, without the library call: the whole part, plus one from a half
// up (v minus its whole part is exact there).
uint8_t RoundToByte(float v) {
  const int whole = static_cast<int>(v);
  return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f ? 1 : 0));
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
  for (int c = 0; c < 3; ++c) dst[c] = RoundToByte((src[c] * a + dst[c] * b) / out);
  dst[3] = RoundToByte(out * 255);
}

// One outline edge, from a to b as the outline runs (the crossing is worked out from a), and the
// rows of pixel centres it crosses: lo <= y < hi.
struct Edge {
  Vec2 a, b;
  float lo, hi;
};

// Even-odd fill of the outline, row by row from the bottom, with the fill texture tiled in local
// units. Every pixel of a row is written: the tile inside the spans, transparent black outside.
// The tile column of each picture column is worked out once, and the runs of columns that show
// consecutive tile columns are copied a run at a time; only the edges that span a row are looked
// at for it. The tables are read-only once made, so several runs of rows may be painted at once,
// each with its own Rows.
class InsidePainter {
 public:
  // A run of rows painted in rising order: the edges that span the current row, carried from one
  // row to the next.
  class Rows {
   public:
    Rows(const InsidePainter& painter, int first) : p_(painter) {
      // The edges that span row `first`, as a run from the bottom row would hold them there.
      const float y = p_.RowY(first);
      while (next_ < p_.edges_.size() && p_.edges_[next_].lo <= y) {
        if (p_.edges_[next_].hi > y) active_.push_back(&p_.edges_[next_]);
        ++next_;
      }
    }
    // Row j, at or above the last one painted.
    void Paint(int j) { p_.PaintRow(j, *this); }

   private:
    friend class InsidePainter;
    const InsidePainter& p_;
    size_t next_ = 0;
    std::vector<const Edge*> active_;
    std::vector<float> xs_;
  };

  InsidePainter(Texture& pic, const BakedShape& s, const SpriteShapeProfile& profile, float ppu)
      : s_(s), ppu_(ppu), W_(pic.width()), px_(pic.data()) {
    const Texture* tile = profile.fillTexture.get();
    if (!tile || tile->released() || tile->width() < 1) return;
    tp_ = tile->data();
    tw_ = tile->width();
    th_ = tile->height();
    k_ = profile.fillPixelsPerUnit;
    // The tile column under the centre of each picture column, and how many columns from there on
    // follow it tile column by tile column.
    tileColumn_.resize(static_cast<size_t>(W_));
    run_.resize(static_cast<size_t>(W_));
    for (int i = 0; i < W_; ++i) {
      const float x = s.min.x + (static_cast<float>(i) + 0.5f) / ppu;
      tileColumn_[static_cast<size_t>(i)] = Wrap(static_cast<int>(std::floor(x * k_)), tw_);
    }
    for (int i = W_ - 1; i >= 0; --i) {
      const size_t u = static_cast<size_t>(i);
      run_[u] = i + 1 < W_ && tileColumn_[u + 1] == tileColumn_[u] + 1 ? run_[u + 1] + 1 : 1;
    }
    const std::vector<Vec2>& o = s.outline;
    edges_.reserve(o.size());
    for (size_t e = 0, n = o.size(); e < n; ++e) {
      const Vec2 a = o[e], b = o[(e + 1) % n];
      if (a.y != b.y) edges_.push_back(Edge{a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    // Ties broken by the ends, so every standard library gives the same order.
    std::sort(edges_.begin(), edges_.end(), [](const Edge& l, const Edge& r) {
      if (l.lo != r.lo) return l.lo < r.lo;
      if (l.a.x != r.a.x) return l.a.x < r.a.x;
      if (l.a.y != r.a.y) return l.a.y < r.a.y;
      if (l.b.x != r.b.x) return l.b.x < r.b.x;
      return l.b.y < r.b.y;
    });
  }

  Rows From(int first) const { return Rows(*this, first); }

 private:
  float RowY(int j) const { return s_.min.y + (static_cast<float>(j) + 0.5f) / ppu_; }

  void PaintRow(int j, Rows& r) const {
    uint8_t* row = px_ + static_cast<size_t>(j) * static_cast<size_t>(W_) * 4;
    if (!tp_) {
      std::memset(row, 0, static_cast<size_t>(W_) * 4);
      return;
    }
    // Rows rise with j, so an edge joins once its bottom is reached and leaves past its top.
    const float y = RowY(j);
    while (r.next_ < edges_.size() && edges_[r.next_].lo <= y) r.active_.push_back(&edges_[r.next_++]);
    std::erase_if(r.active_, [y](const Edge* e) { return e->hi <= y; });
    // The crossings, in order: the same whatever order the edges joined in.
    std::vector<float>& xs = r.xs_;
    xs.clear();
    for (const Edge* e : r.active_) {
      const Vec2 a = e->a, b = e->b;
      if ((a.y <= y) == (b.y <= y)) continue;  // half-open: a vertex on the row counts once
      xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    const int ty = Wrap(static_cast<int>(std::floor(y * k_)), th_);
    const uint8_t* tileRow = tp_ + static_cast<size_t>(ty) * static_cast<size_t>(tw_) * 4;
    int done = 0;  // columns before this one are written
    for (size_t p = 0; p + 1 < xs.size(); p += 2) {
      // Pixels whose centre lies inside the span.
      const int i0 = std::max(0, static_cast<int>(std::ceil((xs[p] - s_.min.x) * ppu_ - 0.5f)));
      const int i1 = std::min(W_ - 1, static_cast<int>(std::floor((xs[p + 1] - s_.min.x) * ppu_ - 0.5f)));
      if (i1 < i0) continue;
      if (i0 > done) std::memset(row + static_cast<size_t>(done) * 4, 0, static_cast<size_t>(i0 - done) * 4);
      for (int i = std::max(i0, done); i <= i1;) {
        const size_t u = static_cast<size_t>(i);
        const int n = std::min(i1 - i + 1, run_[u]);
        std::memcpy(row + u * 4, tileRow + static_cast<size_t>(tileColumn_[u]) * 4, static_cast<size_t>(n) * 4);
        i += n;
      }
      done = std::max(done, i1 + 1);
    }
    if (done < W_) std::memset(row + static_cast<size_t>(done) * 4, 0, static_cast<size_t>(W_ - done) * 4);
  }

  const BakedShape& s_;
  float ppu_;
  int W_;
  uint8_t* px_;
  const uint8_t* tp_ = nullptr;  // no tile: the inside is left transparent
  int tw_ = 0, th_ = 0;
  float k_ = 0;
  std::vector<int> tileColumn_, run_;
  std::vector<Edge> edges_;
};

// One triangle of an edge strip, in picture pixels, with its box clipped to the picture.
struct EdgeTriangle {
  Vec2 p[3], uv[3];
  float area = 0;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  const uint8_t* texels = nullptr;
  int tw = 0, th = 0;
};

// Every edge triangle that paints anything, in the order they are laid: edge by edge, triangle by
// triangle.
std::vector<EdgeTriangle> EdgeTriangles(const BakedShape& s, float ppu, int W, int H) {
  std::vector<EdgeTriangle> out;
  for (const BakedEdge& e : s.edges) {
    const Texture* t = e.sprite ? e.sprite->texture().get() : nullptr;
    if (!t || t->released() || t->width() < 1) continue;
    const Mesh& m = e.mesh;
    for (size_t k = 0; k + 2 < m.triangles.size(); k += 3) {
      EdgeTriangle tri;
      Vec2(&p)[3] = tri.p;
      for (int c = 0; c < 3; ++c) {
        const size_t vi = static_cast<size_t>(m.triangles[k + static_cast<size_t>(c)]);
        p[c] = (m.vertices[vi].xy() - s.min) * ppu;
        tri.uv[c] = m.uv[vi];
      }
      tri.area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
      if (std::fabs(tri.area) < 1e-6f) continue;
      tri.x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
      tri.x1 = std::min(W - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
      tri.y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
      tri.y1 = std::min(H - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
      if (tri.x1 < tri.x0 || tri.y1 < tri.y0) continue;
      tri.texels = t->data();
      tri.tw = t->width();
      tri.th = t->height();
      out.push_back(tri);
    }
  }
  return out;
}

// Row y of a triangle: each pixel whose centre it holds takes the texel at the nearest point of
// the interpolated uv, laid over what is there. The weights and texels of a stretch of the row are
// worked out first, in a loop without branches that the compiler runs several pixels at a time
// (the same float operations on each pixel, so the same results), then the pixels are laid.
void PaintTriangleRow(const EdgeTriangle& tri, int y, uint8_t* px, int W) {
  const int from = tri.x0, to = tri.x1;
  const float area = tri.area;
  const float qy = static_cast<float>(y) + 0.5f;
  const float p0x = tri.p[0].x, p1x = tri.p[1].x, p2x = tri.p[2].x;
  const float d0 = tri.p[0].y - qy, d1 = tri.p[1].y - qy, d2 = tri.p[2].y - qy;
  const Vec2 uv0 = tri.uv[0], uv1 = tri.uv[1], uv2 = tri.uv[2];
  const float tw = static_cast<float>(tri.tw), th = static_cast<float>(tri.th);
  const int twMax = tri.tw - 1, thMax = tri.th - 1;
  constexpr int kStretch = 32;
  int texel[kStretch];
  bool inside[kStretch];
  uint8_t* row = px + static_cast<size_t>(y) * static_cast<size_t>(W) * 4;
  for (int x0 = from; x0 <= to; x0 += kStretch) {
    const int n = std::min(kStretch, to - x0 + 1);
    for (int i = 0; i < n; ++i) {
      const float qx = static_cast<float>(x0 + i) + 0.5f;
      const float w0 = ((p1x - qx) * d2 - (p2x - qx) * d1) / area;
      const float w1 = ((p2x - qx) * d0 - (p0x - qx) * d2) / area;
      const float w2 = 1 - w0 - w1;
      inside[i] = !(w0 < 0) & !(w1 < 0) & !(w2 < 0);
      const float ux = uv0.x * w0 + uv1.x * w1 + uv2.x * w2;
      const float uy = uv0.y * w0 + uv1.y * w1 + uv2.y * w2;
      int tx = static_cast<int>(ux * tw), ty = static_cast<int>(uy * th);
      tx = tx < 0 ? 0 : tx > twMax ? twMax : tx;
      ty = ty < 0 ? 0 : ty > thMax ? thMax : ty;
      texel[i] = ty * tri.tw + tx;
    }
    for (int i = 0; i < n; ++i)
      if (inside[i]) Over(row + static_cast<size_t>(x0 + i) * 4, tri.texels + static_cast<size_t>(texel[i]) * 4);
  }
}

// The picture is painted in bands of rows small enough to stay in the cache: a band's inside,
// then the rows of every edge triangle that reach into it, in the order the triangles are laid.
// Each pixel so sees the same writes in the same order as when the whole inside comes first and
// the triangles after it, one whole triangle at a time. A band writes only its own rows, so runs
// of bands are painted on several threads at once (Parallel::For), with the same pixels.
constexpr int kBandRows = 16;
constexpr int kBandsPerPart = 4;

void Paint(Texture& pic, const BakedShape& s, const SpriteShapeProfile& profile, float ppu, bool withEdges,
           PaintedRows* rows) {
  const int W = pic.width(), H = pic.height();
  InsidePainter inside(pic, s, profile, ppu);
  std::vector<EdgeTriangle> tris;
  if (withEdges) tris = EdgeTriangles(s, ppu, W, H);
  const int bands = (H + kBandRows - 1) / kBandRows;
  std::vector<std::vector<uint32_t>> inBand(static_cast<size_t>(bands));
  for (size_t t = 0; t < tris.size(); ++t)
    for (int b = tris[t].y0 / kBandRows; b <= tris[t].y1 / kBandRows; ++b)
      inBand[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(t));
  uint8_t* px = pic.data();
  const int parts = (bands + kBandsPerPart - 1) / kBandsPerPart;
  Parallel::For(parts, [&](int part) {
    const int firstBand = part * kBandsPerPart, endBand = std::min(bands, firstBand + kBandsPerPart);
    InsidePainter::Rows insideRows = inside.From(firstBand * kBandRows);
    for (int b = firstBand; b < endBand; ++b) {
      const int r0 = b * kBandRows, r1 = std::min(H, r0 + kBandRows) - 1;
      for (int j = r0; j <= r1; ++j) insideRows.Paint(j);
      for (uint32_t t : inBand[static_cast<size_t>(b)]) {
        const EdgeTriangle& tri = tris[t];
        for (int y = std::max(r0, tri.y0); y <= std::min(r1, tri.y1); ++y) PaintTriangleRow(tri, y, px, W);
      }
      if (rows) rows->Rows(px, r0, r1);
    }
  });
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

SparePicture& Spare() {
  static SparePicture spare;
  return spare;
}

TexturePtr PictureOfSize(int W, int H) {
  SparePicture& spare = Spare();
  std::lock_guard<std::mutex> guard(spare.lock);
  if (spare.picture && spare.picture.use_count() == 1 && !spare.picture->released()) {
    spare.picture->Reshape(W, H);
    spare.picture->SetWrapMode(WrapMode::Clamp);
    return spare.picture;
  }
  // Made by reshaping, which leaves room for a taller picture later: the next ground's hills may
  // stand higher.
  TexturePtr pic = Texture::Create(1, 1);
  pic->Reshape(W, H);
  if (!spare.picture || spare.picture.use_count() == 1) spare.picture = pic;
  return pic;
}

}  // namespace

void ReserveShapePicture(int width, int height) {
  SparePicture& spare = Spare();
  std::lock_guard<std::mutex> guard(spare.lock);
  if (spare.picture) return;
  spare.picture = Texture::Create(1, 1);
  spare.picture->Reshape(width, height);
}

TexturePtr PaintShapePicture(const BakedShape& s, const SpriteShapeProfile& profile, float ppu, bool withEdges,
                             PaintedRows* rows) {
  const int W = PictureWidth(s, ppu), H = PictureHeight(s, ppu);
  TexturePtr pic = PictureOfSize(W, H);
  if (rows) rows->Begin(W, H);
  if (s.empty()) {
    std::memset(pic->data(), 0, static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
    if (rows) rows->Rows(pic->data(), 0, H - 1);
  } else {
    Paint(*pic, s, profile, ppu, withEdges, rows);
  }
  pic->MarkDirty(0, 0, W, H);
  pic->Apply();
  return pic;
}

}  // namespace hf
