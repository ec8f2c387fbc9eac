#include "platform/physics/ground_fill.h"

#include <algorithm>
#include <cmath>

namespace hf::fill {

namespace {

// A solid stretch between two edges over one sub-span: bottom and top heights at both ends.
struct Trap {
  float ba, bb, ta, tb;
  float Lo() const { return std::max(ba, bb); }
  float Hi() const { return std::min(ta, tb); }
};

// A sub-span with no edge end strictly inside: every edge that crosses it spans it whole, and
// the edges do not cross, so the solid there is exactly a stack of trapezoids.
struct Sub {
  float xa, xb;
  std::span<const Trap> traps;  // in the tile's one array of trapezoids
};

struct Interval {
  float lo, hi;
};

// The working lists of one thread's fills, kept between tiles: a crater fills a few tiles, a whole
// ground hundreds, and each tile would otherwise make and free dozens of small lists. A halving
// reuses its parent's lists, which the parent no longer reads by then.
struct Scratch {
  std::vector<Edge> near, edges, subNear;
  std::vector<Sub> subs;
  std::vector<Trap> traps;
  std::vector<float> xs;
  std::vector<std::size_t> first, fill;
  std::vector<std::pair<float, float>> cross;
  struct Kept {
    float xa, xb;
    std::size_t from, to;
  };
  std::vector<Kept> kept;
  std::vector<Interval> solid, next;
  std::vector<Quad> made;
  std::vector<Vec2> tops, bottoms;
};

Scratch& ThreadScratch() {
  thread_local Scratch s;
  return s;
}

float YAt(const Edge& e, float x) {
  const float t = (x - e.a.x) / (e.b.x - e.a.x);
  return e.a.y + (e.b.y - e.a.y) * std::clamp(t, 0.0f, 1.0f);
}

// The sub-spans of [x0, x1] cut at every edge end inside it and at every kMinWidth step (so
// that each halving falls on a cut), their trapezoids in `traps`. False when the crossings do
// not pair up (edges of a path that is not closed): no fill there. The crossings of all
// sub-spans share one array (counted first, then laid out): a tile has dozens of sub-spans.
bool MakeSubs(std::span<const Edge> edges, float x0, float x1, Scratch& sc) {
  std::vector<Sub>& subs = sc.subs;
  std::vector<Trap>& traps = sc.traps;
  std::vector<float>& xs = sc.xs;
  xs.assign({x0, x1});
  for (float x = x0 + kMinWidth; x < x1 - 1e-6f; x += kMinWidth) xs.push_back(x);
  for (const Edge& e : edges)
    for (float x : {e.a.x, e.b.x})
      if (x > x0 && x < x1) xs.push_back(x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  // The sub-spans that lie within each edge's own x range, in edge order.
  auto eachCrossing = [&](auto&& fn) {
    for (const Edge& e : edges) {
      const float lo = std::min(e.a.x, e.b.x), hi = std::max(e.a.x, e.b.x);
      if (!(hi > lo)) continue;
      auto i = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.end(), lo) - xs.begin());
      for (; i + 1 < xs.size() && xs[i + 1] <= hi; ++i)
        if (xs[i] >= lo) fn(e, i);
    }
  };
  std::vector<std::size_t>& first = sc.first;  // sub-span i's crossings: [first[i], first[i + 1])
  first.assign(xs.size(), 0);
  eachCrossing([&](const Edge&, std::size_t i) { ++first[i + 1]; });
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  std::vector<std::pair<float, float>>& cross = sc.cross;  // heights at xa and xb
  cross.resize(first.back());
  std::vector<std::size_t>& fill = sc.fill;
  fill.assign(first.begin(), first.end() - 1);
  eachCrossing([&](const Edge& e, std::size_t i) { cross[fill[i]++] = {YAt(e, xs[i]), YAt(e, xs[i + 1])}; });
  using Kept = Scratch::Kept;
  std::vector<Kept>& kept = sc.kept;
  kept.clear();
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    if (!(xs[i + 1] - xs[i] > 1e-6f)) continue;
    const auto c = std::span(cross).subspan(first[i], first[i + 1] - first[i]);
    if (c.size() % 2 != 0) return false;
    // A whole order (ties broken by the ends themselves): the standard libraries order equal keys
    // each their own way, and the pieces made here must be the same on every platform.
    std::sort(c.begin(), c.end(), [](const auto& p, const auto& q) {
      const float sp = p.first + p.second, sq = q.first + q.second;
      return sp != sq ? sp < sq : (p.first != q.first ? p.first < q.first : p.second < q.second);
    });
    const std::size_t from = traps.size();
    // Even-odd from below: solid between the first and second crossing, the third and fourth...
    for (std::size_t k = 0; k + 1 < c.size(); k += 2)
      traps.push_back({c[k].first, c[k].second, c[k + 1].first, c[k + 1].second});
    kept.push_back({xs[i], xs[i + 1], from, traps.size()});
  }
  // Only now that `traps` has stopped growing can the sub-spans point into it.
  subs.reserve(kept.size());
  for (const Kept& k : kept)
    subs.push_back({k.xa, k.xb, std::span<const Trap>(traps).subspan(k.from, k.to - k.from)});
  return true;
}

// The heights solid over the whole span: in every sub-span inside one trapezoid's inner rectangle.
void SolidThroughout(std::span<const Sub> subs, std::vector<Interval>& cur, std::vector<Interval>& next) {
  cur.clear();
  for (std::size_t s = 0; s < subs.size(); ++s) {
    next.clear();
    for (const Trap& t : subs[s].traps) {
      if (!(t.Hi() > t.Lo())) continue;
      if (s == 0) {
        next.push_back({t.Lo(), t.Hi()});
        continue;
      }
      for (const Interval& c : cur) {
        const float lo = std::max(c.lo, t.Lo()), hi = std::min(c.hi, t.Hi());
        if (hi > lo) next.push_back({lo, hi});
      }
    }
    cur.swap(next);
    if (cur.empty()) break;
  }
}

const Trap* Holding(const Sub& s, float y) {
  for (const Trap& t : s.traps)
    if (t.Lo() <= y && y <= t.Hi()) return &t;
  return nullptr;
}

float DistanceSqToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.Dot(ab);
  const float u = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec2 d = a + ab * u - p;
  return d.Dot(d);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
  const float d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// True when no edge comes within `clear` of the quad's outline.
bool KeepsClear(const Quad& q, std::span<const Edge> edges, float clear) {
  Vec2 lo = q[0], hi = q[0];
  for (Vec2 p : q)
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  const float c2 = clear * clear;
  for (const Edge& e : edges) {
    if (std::max(e.a.x, e.b.x) < lo.x - clear || std::min(e.a.x, e.b.x) > hi.x + clear ||
        std::max(e.a.y, e.b.y) < lo.y - clear || std::min(e.a.y, e.b.y) > hi.y + clear)
      continue;
    for (std::size_t k = 0; k < 4; ++k) {
      const Vec2 a = q[k], b = q[(k + 1) % 4];
      if (SegmentsCross(a, b, e.a, e.b) || DistanceSqToSegment(a, e.a, e.b) < c2 ||
          DistanceSqToSegment(b, e.a, e.b) < c2 || DistanceSqToSegment(e.a, a, b) < c2 ||
          DistanceSqToSegment(e.b, a, b) < c2)
        return false;
    }
  }
  return true;
}

}  // namespace

float TileLeft(int lattice, int index) {
  return static_cast<float>(index) * kTileWidth + (lattice ? 0.5f * kTileWidth : 0.0f);
}

void TilesOver(int lattice, float x0, float x1, int& first, int& last) {
  const float off = lattice ? 0.5f * kTileWidth : 0.0f;
  first = static_cast<int>(std::floor((x0 - off) / kTileWidth));
  last = static_cast<int>(std::floor((x1 - off) / kTileWidth));
}

namespace {

// The pieces of [x0, x1], whose sub-spans are `subs`; `near` holds every edge within kInset.
void FillSubs(std::span<const Sub> subs, std::span<const Edge> around, float x0, float x1, Scratch& sc,
              std::vector<Quad>& out) {
  if (subs.empty()) return;
  std::vector<Edge>& near = sc.subNear;
  near.clear();
  for (const Edge& e : around) {
    const float lo = std::min(e.a.x, e.b.x), hi = std::max(e.a.x, e.b.x);
    const bool crosses = lo < x1 - 1e-5f && hi > x0 + 1e-5f;  // over a sub-span MakeSubs keeps
    if (!crosses && hi >= x0 - kInset && lo <= x1 + kInset) near.push_back(e);
  }
  SolidThroughout(subs, sc.solid, sc.next);
  const std::vector<Interval>& solid = sc.solid;
  const bool canHalve = x1 - x0 >= 2 * kMinWidth - 1e-6f;
  bool halve = false;
  std::vector<Quad>& made = sc.made;
  made.clear();
  std::vector<Vec2>& tops = sc.tops;
  std::vector<Vec2>& bottoms = sc.bottoms;
  tops.reserve(2 * subs.size());
  bottoms.reserve(2 * subs.size());
  for (const Interval& in : solid) {
    const float mid = 0.5f * (in.lo + in.hi);
    // The surface above and below this layer at every sub-span end, each lowered (raised) by what
    // keeps kInset square to its edge's slope.
    tops.clear();
    bottoms.clear();
    float gapTop = 0;
    for (const Sub& s : subs) {
      const Trap* t = Holding(s, mid);
      if (!t) return;  // cannot happen: mid lies in every sub-span's stretch
      const float w = s.xb - s.xa;
      const float ct = kInset * std::sqrt(1 + (t->tb - t->ta) * (t->tb - t->ta) / (w * w));
      const float cb = kInset * std::sqrt(1 + (t->bb - t->ba) * (t->bb - t->ba) / (w * w));
      tops.push_back({s.xa, t->ta - ct});
      tops.push_back({s.xb, t->tb - ct});
      bottoms.push_back({s.xa, t->ba + cb});
      bottoms.push_back({s.xb, t->bb + cb});
    }
    const float w = x1 - x0;
    // Top: the chord between both ends, lowered until it stays under every sample.
    const float st = (tops.back().y - tops.front().y) / w;
    float a = tops.front().y;
    for (Vec2 p : tops) a = std::min(a, p.y - st * (p.x - x0));
    for (Vec2 p : tops) gapTop = std::max(gapTop, p.y - (a + st * (p.x - x0)));
    // Bottom: likewise, raised until it stays over every sample.
    const float sb = (bottoms.back().y - bottoms.front().y) / w;
    float d = bottoms.front().y;
    for (Vec2 p : bottoms) d = std::max(d, p.y - sb * (p.x - x0));
    if (gapTop > kMaxGap) halve = true;
    // The whole span, or failing that a span stepped back by kInset at both sides.
    for (float back : {0.0f, kInset}) {
      const float left = x0 + back, right = x1 - back;
      const float l0 = a + st * (left - x0), l1 = a + st * (right - x0);
      const float b0 = d + sb * (left - x0), b1 = d + sb * (right - x0);
      if (!(l0 - b0 >= kMinThickness && l1 - b1 >= kMinThickness)) break;
      const Quad q{Vec2{left, b0}, Vec2{right, b1}, Vec2{right, l1}, Vec2{left, l0}};
      if (KeepsClear(q, near, kInset * 0.999f)) {
        made.push_back(q);
        break;
      }
      if (back > 0) halve = true;
    }
  }
  // Solid that does not reach across the whole span (a cliff, a crater's wall) is covered by
  // narrower spans.
  for (const Sub& s : subs) {
    for (const Trap& t : s.traps) {
      const bool covered = std::any_of(solid.begin(), solid.end(), [&](const Interval& in) {
        const float mid = 0.5f * (in.lo + in.hi);
        return t.Lo() <= mid && mid <= t.Hi();
      });
      if (!covered && std::max(t.ta - t.ba, t.tb - t.bb) > 2 * kInset + kMinThickness) halve = true;
    }
  }
  if (halve && canHalve) {
    const float xm = 0.5f * (x0 + x1);
    std::size_t k = 0;
    while (k < subs.size() && subs[k].xa < xm) ++k;
    FillSubs(subs.subspan(0, k), around, x0, xm, sc, out);
    FillSubs(subs.subspan(k), around, xm, x1, sc, out);
    return;
  }
  out.insert(out.end(), made.begin(), made.end());
}

}  // namespace

void FillSpan(std::span<const Edge> all, float x0, float x1, std::vector<Quad>& out) {
  // A piece keeps kInset square to every edge that crosses its span (the clearance is taken
  // along each edge's slope, and any other edge lies beyond one of those). Edges that cross no
  // part of it (vertical ones, and those that end at or just beyond its sides, like a wall) are
  // not among the crossings, yet a corner may come near them: each piece is checked against them.
  Scratch& sc = ThreadScratch();
  std::vector<Edge>& near = sc.near;
  std::vector<Edge>& edges = sc.edges;
  near.clear();
  edges.clear();
  for (const Edge& e : all) {
    const float lo = std::min(e.a.x, e.b.x), hi = std::max(e.a.x, e.b.x);
    if (hi >= x0 && lo <= x1) edges.push_back(e);
    if (hi >= x0 - kInset && lo <= x1 + kInset) near.push_back(e);
  }
  sc.subs.clear();
  sc.traps.clear();
  if (!MakeSubs(edges, x0, x1, sc)) return;
  FillSubs(sc.subs, near, x0, x1, sc, out);
}

}  // namespace hf::fill
