/*
 * Turns raw point paths into vertex lists that meet Box2D's limits. Welding and the finite check
 * prepare a path, and the signed area tells its winding. Convex cutting then works on vertex
 * indices: ear clipping yields triangles, and an edge map lets neighbours find each other and
 * merge. The hull function stands apart, repeating Box2D's own wrapping so that degenerate input
 * comes back empty beforehand. The functions keep no state between calls.
 */
#include "platform/physics/path_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace hf::paths {

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float DistSq(Vec2 a, Vec2 b) { return (a - b).Dot(a - b); }
}  // namespace

bool AllFinite(std::span<const Vec2> pts) {
  for (Vec2 p : pts)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

// Each point is measured against the last one kept, not its input neighbour, so slow drift still
// yields points: with minDist 1, x = 0, 0.6, 1.2 keeps 0 and 1.2.
std::vector<Vec2> Weld(std::span<const Vec2> pts, bool closed, float minDist) {
  std::vector<Vec2> out;
  out.reserve(pts.size());
  const float m2 = minDist * minDist;
  for (Vec2 p : pts)
    if (out.empty() || DistSq(p, out.back()) > m2) out.push_back(p);
  // The first point stays and the tail gives way; at least one point survives.
  if (closed)
    while (out.size() > 1 && DistSq(out.back(), out.front()) <= m2) out.pop_back();
  return out;
}

float SignedArea(std::span<const Vec2> pts) {
  if (pts.size() < 3) return 0;
  // Relative to the first point, which keeps the sum accurate far from the origin.
  const Vec2 o = pts[0];
  // Summed in double as a fan of doubled triangle areas: a counter-clockwise unit square gives 1 +
  // 1, halved to 1.
  double a = 0;
  for (size_t i = 1; i + 1 < pts.size(); ++i) a += Cross(pts[i] - o, pts[i + 1] - o);
  return static_cast<float>(a * 0.5);
}

Box Bounds(std::span<const Vec2> pts) {
  Box b{{0, 0}, {0, 0}};
  if (pts.empty()) return b;
  b.lo = b.hi = pts[0];
  for (Vec2 p : pts) {
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
  }
  return b;
}

bool Contains(std::span<const Vec2> poly, Vec2 p) {
  bool in = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    // An end exactly at p.y counts as below, so a ray through a shared vertex is not counted twice
    // where the outline passes through. Horizontal edges fail the test, which keeps the division
    // below from dividing by zero.
    if ((a.y > p.y) != (b.y > p.y)) {
      const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (p.x < x) in = !in;
    }
  }
  return in;
}

namespace {

// Ear clipping on vertex indices. Straight (collinear) corners are dropped without a triangle.
std::vector<std::vector<int>> Triangulate(std::span<const Vec2> v) {
  std::vector<std::vector<int>> tris;
  std::vector<int> ring(v.size());
  for (size_t i = 0; i < v.size(); ++i) ring[i] = static_cast<int>(i);
  const Box box = Bounds(v);
  // The cross product is an area, so the tolerance grows with the square of the size: an extent of
  // 10 gives 1e-5.
  const float extent = std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y);
  const float straight = 1e-7f * extent * extent;  // a corner this flat is no corner
  size_t misses = 0, i = 0;
  // A full round without a change means no ear is left, which ends the loop on outlines that are
  // not simple.
  while (ring.size() >= 3 && misses < ring.size()) {
    const size_t n = ring.size();
    const size_t ip = (i + n - 1) % n, in = (i + 1) % n;
    const Vec2 a = v[ring[ip]], b = v[ring[i]], c = v[ring[in]];
    const float turn = Cross(b - a, c - b);
    if (std::fabs(turn) <= straight) {
      ring.erase(ring.begin() + static_cast<long>(i));
      if (i >= ring.size()) i = 0;
      // The ring has changed, so corners refused earlier may be ears now.
      misses = 0;
      continue;
    }
    bool ear = turn > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      if (k == ip || k == i || k == in) continue;
      const Vec2 p = v[ring[k]];
      if (p == a || p == b || p == c) continue;
      // Inside or on the triangle a, b, c: not an ear.
      if (Cross(b - a, p - a) >= 0 && Cross(c - b, p - b) >= 0 && Cross(a - c, p - c) >= 0) ear = false;
    }
    if (ear) {
      tris.push_back({ring[ip], ring[i], ring[in]});
      ring.erase(ring.begin() + static_cast<long>(i));
      if (i >= ring.size()) i = 0;
      misses = 0;
    } else {
      i = (i + 1) % n;
      ++misses;
    }
  }
  return tris;
}

// Tests turns only; zero passes, so a merged piece may keep a straight corner.
bool IsConvex(std::span<const Vec2> v, const std::vector<int>& poly) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = v[poly[i]], b = v[poly[(i + 1) % n]], c = v[poly[(i + 2) % n]];
    if (Cross(b - a, c - b) < 0) return false;
  }
  return true;
}

uint64_t EdgeKey(int a, int b) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(std::span<const Vec2> ccw, int maxVertices) {
  std::vector<std::vector<int>> pieces = Triangulate(ccw);
  // Directed edge -> the piece that has it.
  std::unordered_map<uint64_t, int> owner;
  // Both sides of a cut are counter-clockwise, so they run along it in opposite directions and
  // each directed edge has one owner.
  owner.reserve(pieces.size() * 3);
  for (size_t p = 0; p < pieces.size(); ++p)
    for (size_t k = 0; k < pieces[p].size(); ++k)
      owner[EdgeKey(pieces[p][k], pieces[p][(k + 1) % pieces[p].size()])] = static_cast<int>(p);

  for (size_t p = 0; p < pieces.size(); ++p) {
    bool grew = true;
    while (grew && !pieces[p].empty()) {
      grew = false;
      std::vector<int>& A = pieces[p];
      for (size_t k = 0; k < A.size() && !grew; ++k) {
        const int u = A[k], w = A[(k + 1) % A.size()];
        auto it = owner.find(EdgeKey(w, u));
        if (it == owner.end() || it->second == static_cast<int>(p)) continue;
        std::vector<int>& B = pieces[static_cast<size_t>(it->second)];
        // The two shared vertices count once: two triangles make 3 + 3 - 2 = 4.
        if (B.empty() || static_cast<int>(A.size() + B.size()) - 2 > maxVertices) continue;
        // A runs ... u, w ...; B runs ... w, u .... The union: w .. (rest of A) .. u, then the
        // rest of B from after u up to before w.
        std::vector<int> merged;
        const size_t na = A.size(), nb = B.size();
        for (size_t s = 0; s < na; ++s) merged.push_back(A[(k + 1 + s) % na]);  // w ... u
        size_t bu = 0;
        while (B[bu] != u) ++bu;
        // Skips u and w, which A already gave. A = 0,1,2 and B = 0,2,3 share u = 2, w = 0 and give
        // 0,1,2,3.
        for (size_t s = 1; s + 1 < nb; ++s) merged.push_back(B[(bu + s) % nb]);
        if (!IsConvex(ccw, merged)) continue;
        const int q = it->second;
        // Both pieces' edges go before either list is overwritten; the shared pair must not stay,
        // or a later search would find an edge now inside the union.
        for (size_t s = 0; s < nb; ++s) owner.erase(EdgeKey(B[s], B[(s + 1) % nb]));
        for (size_t s = 0; s < na; ++s) owner.erase(EdgeKey(A[s], A[(s + 1) % na]));
        B.clear();
        A = std::move(merged);
        for (size_t s = 0; s < A.size(); ++s) owner[EdgeKey(A[s], A[(s + 1) % A.size()])] = static_cast<int>(p);
        (void)q;
        // Leaves the scan of the old vertices and starts again on the larger piece.
        grew = true;
      }
    }
  }
  std::vector<std::vector<Vec2>> out;
  for (auto& piece : pieces) {
    if (piece.empty()) continue;
    std::vector<Vec2> pts;
    pts.reserve(piece.size());
    for (int idx : piece) pts.push_back(ccw[static_cast<size_t>(idx)]);
    out.push_back(std::move(pts));
  }
  return out;
}

std::vector<Vec2> PolygonHull(std::span<const Vec2> pts, float minDist, float minArea) {
  if (pts.size() < 3 || pts.size() > 8 || !AllFinite(pts)) return {};
  std::vector<Vec2> ps;
  for (Vec2 v : pts) {
    bool unique = true;
    for (Vec2 q : ps)
      if (DistSq(v, q) <= minDist * minDist) unique = false;
    if (unique) ps.push_back(v);
  }
  const size_t n = ps.size();
  if (n < 3) return {};
  // Gift wrapping from the right-most (then lowest) point, the way Box2D's polygon does it.
  size_t i0 = 0;
  for (size_t i = 1; i < n; ++i)
    if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
  std::vector<size_t> hull;
  size_t ih = i0;
  for (;;) {
    if (hull.size() >= n) return {};  // cannot happen with finite points; never loop forever
    hull.push_back(ih);
    size_t ie = 0;
    for (size_t j = 1; j < n; ++j) {
      // The current point cannot be its own next candidate: a zero vector would make every cross
      // product 0.
      if (ie == ih) {
        ie = j;
        continue;
      }
      const Vec2 r = ps[ie] - ps[hull.back()], v = ps[j] - ps[hull.back()];
      const float c = Cross(r, v);
      // Moves to any point right of the candidate line, so the rest end up on its left and the
      // hull runs counter-clockwise. On a tie the farther point wins, dropping those between.
      if (c < 0) ie = j;
      if (c == 0 && v.Dot(v) > r.Dot(r)) ie = j;
    }
    ih = ie;
    if (ie == i0) break;
  }
  if (hull.size() < 3) return {};
  std::vector<Vec2> out;
  out.reserve(hull.size());
  for (size_t h : hull) out.push_back(ps[h]);
  // Written as a negation so that a NaN area is refused too.
  if (!(SignedArea(out) > minArea)) return {};
  return out;
}

}  // namespace hf::paths
