#include "platform/render/polygon_triangulator.h"

#include <cmath>

namespace hf {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the triangle (a, b, c) wound counter-clockwise.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float SignedDoubleArea(std::span<const Vec2> o) {
  float a = 0;
  for (size_t i = 0, n = o.size(); i < n; ++i) {
    const Vec2 p = o[i], q = o[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

std::vector<int> TriangulateOutline(std::span<const Vec2> outline) {
  std::vector<int> out;
  const int n = static_cast<int>(outline.size());
  if (n < 3) return out;
  const bool ccw = SignedDoubleArea(outline) >= 0;
  // Work on a counter-clockwise ring of indices; emit triangles in the outline's own winding.
  std::vector<int> ring(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = ccw ? i : n - 1 - i;
  auto at = [&](int k) { return outline[static_cast<size_t>(ring[static_cast<size_t>(k)])]; };
  auto emit = [&](int a, int b, int c) {
    const int ia = ring[static_cast<size_t>(a)], ib = ring[static_cast<size_t>(b)],
              ic = ring[static_cast<size_t>(c)];
    if (ccw) {
      out.insert(out.end(), {ia, ib, ic});
    } else {
      out.insert(out.end(), {ia, ic, ib});
    }
  };
  out.reserve(static_cast<size_t>(n - 2) * 3);
  int m = n;
  int k = 0;
  int misses = 0;  // candidates looked at since the last ear
  while (m > 3) {
    const int a = (k + m - 1) % m, b = k % m, c = (k + 1) % m;
    const Vec2 pa = at(a), pb = at(b), pc = at(c);
    const float turn = Cross(pa, pb, pc);
    bool ear = turn > 0;
    if (ear) {
      const float minX = std::fmin(pa.x, std::fmin(pb.x, pc.x)), maxX = std::fmax(pa.x, std::fmax(pb.x, pc.x));
      const float minY = std::fmin(pa.y, std::fmin(pb.y, pc.y)), maxY = std::fmax(pa.y, std::fmax(pb.y, pc.y));
      for (int j = 0; j < m && ear; ++j) {
        if (j == a || j == b || j == c) continue;
        const Vec2 p = at(j);
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) continue;
        if (p == pa || p == pb || p == pc) continue;  // a touching point of a pinched outline
        if (InTriangle(p, pa, pb, pc)) ear = false;
      }
    }
    // A straight-on vertex adds no area; a full lap without an ear means the outline crosses
    // itself: clip the vertex anyway so the work always ends.
    const bool flat = std::fabs(turn) <= 1e-12f;
    if (ear || flat || misses > m) {
      if (!flat) emit(a, b, c);
      ring.erase(ring.begin() + b);
      --m;
      k = b % m;
      misses = 0;
      // Step back one so the vertex before the clipped ear is looked at again next.
      k = (k + m - 1) % m;
      continue;
    }
    k = (k + 1) % m;
    ++misses;
  }
  if (std::fabs(Cross(at(0), at(1), at(2))) > 1e-12f) emit(0, 1, 2);
  return out;
}

}  // namespace hf
