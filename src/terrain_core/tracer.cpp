#include "terrain_core/tracer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>

#include "terrain_core/morphology.h"

namespace hf {

namespace {

Point pointOf(const BinaryImage& b, int index) {
  const int row = index / b.x;
  return Point{static_cast<float>(index % b.x), static_cast<float>(row)};
}

int indexOf(const BinaryImage& b, const Point& p) { return static_cast<int>(p.x) + b.x * static_cast<int>(p.y); }

// The first set four-neighbour of pixel p, up, right, down, left, other than `avoid`; -1 for none.
int firstNeighbour(const BinaryImage& b, int p, int avoid) {
  const int column = p % b.x;
  if (p + b.x < b.Length && p + b.x != avoid && b.Get(p + b.x)) return p + b.x;
  if (column + 1 < b.x && p + 1 != avoid && b.Get(p + 1)) return p + 1;
  if (p - b.x >= 0 && p - b.x != avoid && b.Get(p - b.x)) return p - b.x;
  if (column >= 1 && p - 1 != avoid && b.Get(p - 1)) return p - 1;
  return -1;
}

using Cell = OutlineTracer::Cell;
using Corner = OutlineTracer::Corner;
using WalkRecord = OutlineTracer::WalkRecord;
using LostCell = OutlineTracer::LostCell;

Point pointOf(const Point& p) { return p; }
Point pointOf(const Cell& p) { return Point{static_cast<float>(p.c), static_cast<float>(p.r)}; }

// A turn of the four-direction chain at point i: its two neighbours differ in x and in y.
bool turnsAt(const Point& before, const Point& after) { return before.x != after.x && before.y != after.y; }
bool turnsAt(const Cell& before, const Cell& after) { return before.c != after.c && before.r != after.r; }

float squared(const Point& a, const Point& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Whether the thinning keeps corner b between corners a and c: half the product of its two edge
// lengths exceeds one square pixel. That is "the product of their squares exceeds 4", which needs
// no square roots; only where that product is about 4 (the rounding of the roots could decide) are
// the lengths worked out as the plain rule does.
bool keepsCorner(const Point& a, const Point& b, const Point& c) {
  const float before = squared(a, b);
  const float after = squared(b, c);
  const double product = static_cast<double>(before) * static_cast<double>(after);
  return std::fabs(product - 4.0) < 1e-3 ? 0.5f * std::sqrt(before) * std::sqrt(after) > 1.0f : product > 4.0;
}

// The first stage of simplify(): point 0, then every turn of the chain (straight runs and the last
// point drop out), each with its index in the chain and whether the second stage keeps it. Weights
// come from the corner list as it stands, not as it thins.
template <class P>
void cornersOf(std::span<const P> path, std::vector<Corner>& corners) {
  corners.clear();
  if (path.empty()) return;
  corners.push_back(Corner{0, pointOf(path.front()), false});
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    if (turnsAt(path[i - 1], path[i + 1])) corners.push_back(Corner{static_cast<int>(i), pointOf(path[i]), false});
  }
  for (std::size_t j = 1; j + 1 < corners.size(); ++j) {
    corners[j].kept = keepsCorner(corners[j - 1].p, corners[j].p, corners[j + 1].p);
  }
}

// The thinned path: the first corner, the kept ones between, the last (a single corner twice).
Path pathOf(const std::vector<Corner>& corners) {
  if (corners.empty()) return {};
  Path out{corners.front().p};
  for (std::size_t j = 1; j + 1 < corners.size(); ++j) {
    if (corners[j].kept) out.push_back(corners[j].p);
  }
  out.push_back(corners.back().p);
  return out;
}

float squaredToSegment(const Point& p, const Point& a, const Point& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len = dx * dx + dy * dy;
  float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x;
  const float ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// The mend of one edge of a thinned chain (see kMendReach in tracer.h): the points of the chain
// strictly between a and b that go back, in order, as indices. The edge is split at its farthest
// point beyond the reach, and each half asked the same, until every point lies near its edge.
// `at(j)` is point j of the chain.
template <class At>
void mendEdge(const At& at, int a, int b, std::vector<int>& out, std::vector<std::pair<int, int>>& spans) {
  const float reach2 = kMendReach * kMendReach;
  spans.clear();
  spans.emplace_back(a, b);
  while (!spans.empty()) {
    const auto [s, e] = spans.back();
    int farthest = -1;
    float most = reach2;
    for (int j = s + 1; j < e; ++j) {
      const float d = squaredToSegment(at(j), at(s), at(e));
      if (d > most) {
        most = d;
        farthest = j;
      }
    }
    if (farthest < 0) {
      spans.pop_back();
      if (e != b) out.push_back(e);
      continue;
    }
    spans.back() = {farthest, e};
    spans.emplace_back(s, farthest);
  }
}

// Sets `far` on the first corner and on each kept corner from corner `first` up to `last`: whether
// the edge from it to the next kept corner (or the last corner) leaves a dropped corner beyond the
// reach. Each edge looks only at the corners it spans.
void markFar(std::vector<Corner>& corners, int first, int last) {
  const int end = static_cast<int>(corners.size()) - 1;
  for (int j = std::max(first, 0); j <= std::min(last, end - 1); ++j) {
    Corner& a = corners[static_cast<std::size_t>(j)];
    a.far = false;
    if (j != 0 && !a.kept) continue;
    int b = j + 1;
    while (b < end && !corners[static_cast<std::size_t>(b)].kept) ++b;
    for (int k = j + 1; k < b && !a.far; ++k)
      a.far = squaredToSegment(corners[static_cast<std::size_t>(k)].p, a.p,
                               corners[static_cast<std::size_t>(b)].p) > kMendReach * kMendReach;
  }
}

// A walk's path as the collider gets it: its points, and for each the index of its pixel in the
// walk.
struct MendedPath {
  Path points;
  std::vector<int> raws;
};

// The thinned path of a walk, mended. Between two corners that the thinning kept, the walk runs
// straight from corner to corner, so its farthest pixel from the edge that replaced them is one
// of the corners dropped there: the corner list is all the mend looks at, and only at the edges
// marked far (markFar). The walk's last pixel (`end`, index `endRaw`), when it did not close, lies
// on the straight run after the last corner and is held against the edge that joins the path's
// two ends. With `withRaws`, each point's index in the walk comes too.
void mendedPathOf(const std::vector<Corner>& corners, const Point& end, int endRaw, bool withRaws,
                  MendedPath& out) {
  out.points.clear();
  out.raws.clear();
  if (corners.empty()) return;
  // Room for every corner: the thinning keeps most of them on the ground's long paths.
  out.points.reserve(corners.size() + 2);
  if (withRaws) out.raws.reserve(corners.size() + 2);
  auto put = [&](int j) {
    out.points.push_back(corners[static_cast<std::size_t>(j)].p);
    if (withRaws) out.raws.push_back(corners[static_cast<std::size_t>(j)].raw);
  };
  const int last = static_cast<int>(corners.size()) - 1;
  static thread_local std::vector<int> back;
  static thread_local std::vector<std::pair<int, int>> spans;
  auto at = [&](int j) -> const Point& { return corners[static_cast<std::size_t>(j)].p; };
  put(0);
  int from = 0;
  for (int j = 1; j <= last; ++j) {
    if (j < last && !corners[static_cast<std::size_t>(j)].kept) continue;
    if (corners[static_cast<std::size_t>(from)].far) {
      back.clear();
      mendEdge(at, from, j, back, spans);
      for (const int k : back) put(k);
    }
    put(j);
    from = j;
  }
  if (last == 0) put(0);  // a single corner comes back twice
  if (squaredToSegment(end, out.points.back(), out.points.front()) > kMendReach * kMendReach) {
    out.points.push_back(end);
    if (withRaws) out.raws.push_back(endRaw);
  }
}

bool before(const Cell& a, const Cell& b) { return a.c != b.c ? a.c < b.c : a.r < b.r; }

// A walk's path with the outline it lost put back (see kMendReach in tracer.h). The pixels a walk
// stepped on and then backed away from are in no path; each four-connected piece of them hangs
// off the pixel of the path from which the walk stepped into it (the point its back-up resumed
// from). The piece goes into the path there, as a detour out along every pixel of it and back the
// same way: a line of ground with no inside, which the collider meets from either side. A piece
// that lies within the reach of the path's edge beside it is left out, so a walk that lost
// nothing, or only a nub beside its path, keeps the path the thinning and its mend made.
Path finalPathOf(const WalkRecord& rec) {
  // Working lists kept between calls: a crater's rebuild makes no allocations for them.
  struct Detour {
    int at = 0;                    // index in the walk of the pixel it hangs off
    Cell first;                    // its first pixel in column order, to order detours off one pixel
    std::size_t from = 0, to = 0;  // its points in `points`
  };
  struct Scratch {
    MendedPath mended;
    std::vector<LostCell> lost;
    std::vector<int> piece, members, corners, back;
    std::vector<char> toured;
    std::vector<Detour> detours;
    std::vector<Cell> tour;
    std::vector<std::pair<int, int>> stack, spans;
    Path points;
  };
  static thread_local Scratch w;
  MendedPath& mended = w.mended;
  const int n = static_cast<int>(rec.cells.size());
  mendedPathOf(rec.corners, pointOf(rec.cells.back()), n - 1, !rec.lost.empty(), mended);
  if (rec.lost.empty()) return std::move(mended.points);

  std::vector<LostCell>& lost = w.lost;
  lost.assign(rec.lost.begin(), rec.lost.end());
  std::sort(lost.begin(), lost.end(), [](const LostCell& a, const LostCell& b) { return before(a.cell, b.cell); });
  const auto find = [&](const Cell& p) -> int {
    const auto it = std::lower_bound(lost.begin(), lost.end(), p,
                                     [](const LostCell& a, const Cell& q) { return before(a.cell, q); });
    return it != lost.end() && it->cell == p ? static_cast<int>(it - lost.begin()) : -1;
  };
  static constexpr int kSteps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};  // the tracer's order
  std::vector<int>& piece = w.piece;
  piece.assign(lost.size(), -1);
  w.toured.assign(lost.size(), 0);
  w.detours.clear();
  w.points.clear();
  int pieces = 0;
  for (std::size_t s = 0; s < lost.size(); ++s) {
    if (piece[s] >= 0) continue;
    // The piece, flooded from its first pixel in column order.
    const int id = pieces++;
    std::vector<int>& members = w.members;
    members.assign(1, static_cast<int>(s));
    piece[s] = id;
    for (std::size_t m = 0; m < members.size(); ++m) {
      const Cell p = lost[static_cast<std::size_t>(members[m])].cell;
      for (const auto& d : kSteps) {
        const int q = find(Cell{p.c + d[0], p.r + d[1]});
        if (q >= 0 && piece[static_cast<std::size_t>(q)] < 0) {
          piece[static_cast<std::size_t>(q)] = id;
          members.push_back(q);
        }
      }
    }
    const auto touches = [&](const Cell& p) {
      for (const auto& d : kSteps) {
        const int q = find(Cell{p.c + d[0], p.r + d[1]});
        if (q >= 0 && piece[static_cast<std::size_t>(q)] == id) return true;
      }
      return false;
    };
    // Where it hangs: the earliest resume point of its pixels that lies beside it (a piece lost
    // from a detour that was itself lost hangs where the outer one does); else the first pixel of
    // the path beside it.
    int at = -1;
    for (const int m : members) {
      const int k = lost[static_cast<std::size_t>(m)].resume;
      if (k >= 0 && k < n && (at < 0 || k < at) && touches(rec.cells[static_cast<std::size_t>(k)])) at = k;
    }
    for (int k = 0; k < n && at < 0; ++k)
      if (touches(rec.cells[static_cast<std::size_t>(k)])) at = k;
    if (at < 0) continue;
    // Out along every pixel and back: a depth-first walk from the path's pixel, in the tracer's
    // order, that steps back the way it came when it can go no further.
    const Cell start = rec.cells[static_cast<std::size_t>(at)];
    const auto cellOf = [&](int q) { return q < 0 ? start : lost[static_cast<std::size_t>(q)].cell; };
    std::vector<Cell>& tour = w.tour;
    tour.assign(1, start);
    w.stack.assign(1, {-1, 0});
    while (!w.stack.empty()) {
      const Cell p = cellOf(w.stack.back().first);
      int next = -1;
      for (int& dir = w.stack.back().second; dir < 4 && next < 0; ++dir) {
        const int q = find(Cell{p.c + kSteps[dir][0], p.r + kSteps[dir][1]});
        if (q >= 0 && piece[static_cast<std::size_t>(q)] == id && !w.toured[static_cast<std::size_t>(q)]) next = q;
      }
      if (next >= 0) {
        w.toured[static_cast<std::size_t>(next)] = 1;
        tour.push_back(cellOf(next));
        w.stack.emplace_back(next, 0);
        continue;
      }
      w.stack.pop_back();
      if (!w.stack.empty()) tour.push_back(cellOf(w.stack.back().first));
    }
    // Its corners (turns, and the ends of spurs where it turns back) and, from nothing, the mend.
    const int t = static_cast<int>(tour.size());
    std::vector<int>& corners = w.corners;
    corners.assign(1, 0);
    for (int i = 1; i + 1 < t; ++i) {
      const Cell& a = tour[static_cast<std::size_t>(i - 1)];
      const Cell& b = tour[static_cast<std::size_t>(i + 1)];
      if ((a.c != b.c && a.r != b.r) || a == b) corners.push_back(i);
    }
    corners.push_back(t - 1);
    const auto cornerAt = [&](int j) {
      return pointOf(tour[static_cast<std::size_t>(corners[static_cast<std::size_t>(j)])]);
    };
    // Left out when it all lies near the edge of the path that passes its pixel.
    const std::size_t i = static_cast<std::size_t>(std::upper_bound(mended.raws.begin(), mended.raws.end(), at) -
                                                   mended.raws.begin()) -
                          1;
    const Point& a = mended.points[i];
    const Point& b = mended.points[(i + 1) % mended.points.size()];
    bool near = true;
    for (std::size_t j = 0; j < corners.size() && near; ++j)
      near = squaredToSegment(cornerAt(static_cast<int>(j)), a, b) <= kMendReach * kMendReach;
    if (near) continue;
    w.back.clear();
    mendEdge(cornerAt, 0, static_cast<int>(corners.size()) - 1, w.back, w.spans);
    Detour& d = w.detours.emplace_back(Detour{at, lost[s].cell, w.points.size(), 0});
    w.points.push_back(pointOf(start));
    for (const int j : w.back) w.points.push_back(cornerAt(j));
    if (!w.back.empty()) w.points.push_back(pointOf(start));
    d.to = w.points.size();
  }
  if (w.detours.empty()) return std::move(mended.points);
  std::sort(w.detours.begin(), w.detours.end(), [](const Detour& a, const Detour& b) {
    return a.at != b.at ? a.at < b.at : before(a.first, b.first);
  });
  // Each detour goes in after the last point at or before the pixel it hangs off.
  Path out;
  out.reserve(mended.points.size() + w.points.size());
  std::size_t d = 0;
  for (std::size_t i = 0; i < mended.points.size(); ++i) {
    out.push_back(mended.points[i]);
    const int upTo = i + 1 < mended.raws.size() ? mended.raws[i + 1] : n;
    for (; d < w.detours.size() && w.detours[d].at < upTo; ++d)
      for (std::size_t k = w.detours[d].from; k < w.detours[d].to; ++k)
        if (!(w.points[k] == out.back())) out.push_back(w.points[k]);
  }
  return out;
}

template <class P>
Path simplifyPoints(std::span<const P> path) {
  std::vector<Corner> corners;
  cornersOf(path, corners);
  return pathOf(corners);
}

bool isSet(const BinaryImage& b, int c, int r) { return (b.Row(r)[c >> 6] >> (c & 63)) & 1u; }

// The first set four-neighbour of (c, r) other than the pixel (ac, ar), in tracer order.
bool stepFrom(const BinaryImage& b, int c, int r, int ac, int ar, int& nc, int& nr) {
  if (r + 1 < b.y && !(c == ac && r + 1 == ar) && isSet(b, c, r + 1)) {
    nc = c, nr = r + 1;
    return true;
  }
  if (c + 1 < b.x && !(c + 1 == ac && r == ar) && isSet(b, c + 1, r)) {
    nc = c + 1, nr = r;
    return true;
  }
  if (r >= 1 && !(c == ac && r - 1 == ar) && isSet(b, c, r - 1)) {
    nc = c, nr = r - 1;
    return true;
  }
  if (c >= 1 && !(c - 1 == ac && r == ar) && isSet(b, c - 1, r)) {
    nc = c - 1, nr = r;
    return true;
  }
  return false;
}

// The whole-image trace. It differs from calling the building blocks in a loop only in how it
// finds starts: the tracer never sets a bit, so everything before the last start found (in column
// order) stays clear and the next search resumes there; the start itself is looked at again,
// since a path that did not close leaves it set. Columns with no set pixel are skipped by count.
// With `records`, every walk is written down as well (see OutlineTracer::WalkRecord).
class Walker {
 public:
  Walker(BinaryImage& b, std::vector<int>& columnCounts, std::vector<int>* cleared,
         std::vector<WalkRecord>* records = nullptr)
      : b_(b), counts_(columnCounts), cleared_(cleared), records_(records) {}

  // One walk from the set pixel (c, r), written into `rec` (start, cells, back-ups, corners);
  // false when the start led nowhere.
  bool traceOne(int c, int r, WalkRecord& rec) {
    record_ = &rec;
    rec.start = Cell{c, r};
    const bool walked = trace(c, r);
    if (walked) {
      cornersOf(std::span<const Cell>(cells_), rec.corners);
      markFar(rec.corners, 0, static_cast<int>(rec.corners.size()));
      rec.open = open_;
      rec.cells = std::move(cells_);
    }
    record_ = nullptr;
    return walked;
  }

  // The raw paths, or with `simplified` each path simplified and mended straight from the walk
  // (which needs what the walk lost, so it is written down in any case).
  Paths run(bool simplified = false) {
    Paths paths;
    run(simplified, [&](Path&& p) { paths.push_back(std::move(p)); });
    return paths;
  }

  // The same paths handed to `each` one at a time, as they are found.
  template <typename Each>
  void run(bool simplified, Each&& each) {
    int found = 0;
    int c = 0;
    int r = 0;
    WalkRecord scratch;
    while (findStart(c, r)) {
      record_ = nullptr;
      if (records_) {
        record_ = &records_->emplace_back();
      } else if (simplified) {
        scratch.lost.clear();
        scratch.resumes.clear();
        record_ = &scratch;
      }
      if (record_) record_->start = Cell{c, r};
      if (!trace(c, r)) continue;
      if (simplified) {
        cornersOf(std::span<const Cell>(cells_), record_->corners);
        markFar(record_->corners, 0, static_cast<int>(record_->corners.size()));
        record_->open = open_;
        record_->cells.swap(cells_);
        each(finalPathOf(*record_));
        record_->path = found++;
        if (record_ == &scratch) scratch.cells.swap(cells_);
        continue;
      }
      Path p;
      p.reserve(cells_.size());
      for (const Cell& cell : cells_) p.push_back(pointOf(cell));
      each(std::move(p));
      if (record_) {
        record_->path = found;
        record_->open = open_;
        record_->cells = std::move(cells_);
      }
      ++found;
    }
  }

 private:
  void clear(int c, int r) {
    b_.Row(r)[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
    --counts_[c];
    if (cleared_) {
      cleared_->push_back(c);
      cleared_->push_back(r);
    }
  }

  bool findStart(int& c, int& r) {
    while (column_ < b_.x) {
      if (counts_[column_] > 0) {
        for (int j = row_; j < b_.y; ++j) {
          if (isSet(b_, column_, j)) {
            row_ = j;
            c = column_;
            r = j;
            return true;
          }
        }
      }
      ++column_;
      row_ = 0;
    }
    return false;
  }

  // One raw path into cells_; false for none.
  bool trace(int sc, int sr) {
    cells_.clear();
    cells_.push_back({sc, sr});
    open_ = false;
    int nc = 0;
    int nr = 0;
    if (!stepFrom(b_, sc, sr, -1, -1, nc, nr)) {
      clear(sc, sr);
      return false;
    }
    int cc = sc, cr = sr, pc = sc, pr = sr;
    for (;;) {
      if (stepFrom(b_, cc, cr, pc, pr, nc, nr)) {
        cells_.push_back({nc, nr});
        clear(nc, nr);
        if (nc == sc && nr == sr) return true;
        pc = cc, pr = cr, cc = nc, cr = nr;
        continue;
      }
      // Stuck: back up to the last point that still has a way out other than where it came from.
      // The first two points are never resume points.
      int k = -1;
      for (int j = static_cast<int>(cells_.size()) - 1; j >= 2; --j) {
        if (stepFrom(b_, cells_[j].c, cells_[j].r, cells_[j - 1].c, cells_[j - 1].r, nc, nr)) {
          k = j;
          break;
        }
      }
      if (k < 0) {  // open path
        open_ = true;
        return true;
      }
      if (record_) {
        record_->resumes.push_back(k);
        for (std::size_t j = static_cast<std::size_t>(k) + 1; j < cells_.size(); ++j)
          record_->lost.push_back({cells_[j], k});
      }
      cells_.resize(static_cast<std::size_t>(k) + 1);
      cc = cells_[k].c, cr = cells_[k].r;
      pc = cells_[k - 1].c, pr = cells_[k - 1].r;
    }
  }

  BinaryImage& b_;
  std::vector<int>& counts_;
  std::vector<int>* cleared_;
  std::vector<WalkRecord>* records_;
  WalkRecord* record_ = nullptr;
  std::vector<Cell> cells_;
  bool open_ = false;
  int column_ = 0;
  int row_ = 0;
};

// Adds `sign` for every set bit of `b` inside `rect` to its column's count.
void countColumns(const BinaryImage& b, BitRect rect, int sign, std::vector<int>& counts) {
  rect = rect.Grown(0, b.x, b.y);
  if (rect.Empty()) return;
  for (int r = rect.minY; r <= rect.maxY; ++r) {
    const std::uint64_t* row = b.Row(r);
    for (int w = rect.minX >> 6; w <= rect.maxX >> 6; ++w) {
      std::uint64_t bits = row[w];
      while (bits) {
        const int c = w * 64 + std::countr_zero(bits);
        bits &= bits - 1;
        if (c >= rect.minX && c <= rect.maxX) counts[c] += sign;
      }
    }
  }
}

Paths walkWholeImage(BinaryImage& b, bool simplified) {
  std::vector<int> counts(static_cast<std::size_t>(b.x), 0);
  countColumns(b, BitRect{0, 0, b.x - 1, b.y - 1}, +1, counts);
  return Walker(b, counts, nullptr).run(simplified);
}

}  // namespace

Paths getRawPaths(BinaryImage& b) { return walkWholeImage(b, false); }

Paths getPaths(BinaryImage& b) { return walkWholeImage(b, true); }

void forEachPath(BinaryImage& b, const std::function<void(const Path&)>& each) {
  std::vector<int> counts(static_cast<std::size_t>(b.x), 0);
  countColumns(b, BitRect{0, 0, b.x - 1, b.y - 1}, +1, counts);
  Walker(b, counts, nullptr).run(true, [&](Path&& p) { each(p); });
}

bool findStartPos(const BinaryImage& b, int& startPos) {
  for (int c = 0; c < b.x; ++c) {
    for (int r = 0; r < b.y; ++r) {
      if (b.Get(c, r)) {
        startPos = c + r * b.x;
        return true;
      }
    }
  }
  startPos = 0;
  return false;
}

bool nextPos(const BinaryImage& b, int& pos, int prevPos) {
  const int n = firstNeighbour(b, prevPos, -1);
  if (n < 0) return false;
  pos = n;
  return true;
}

bool nextPos(const BinaryImage& b, int& pos, int& currPos, int& prevPos) {
  const int n = firstNeighbour(b, currPos, prevPos);
  if (n < 0) return false;
  pos = n;
  prevPos = currPos;
  currPos = n;
  return true;
}

int backTrack(const BinaryImage& b, const Path& path, int start) {
  for (int k = start; k >= 2; --k) {
    if (firstNeighbour(b, indexOf(b, path[k]), indexOf(b, path[k - 1])) >= 0) return k;
  }
  return -1;
}

std::optional<Path> getPath(BinaryImage& b, int startPos) {
  Path path{pointOf(b, startPos)};
  int curr = startPos;
  int prev = startPos;
  int pos = 0;
  if (!nextPos(b, pos, startPos)) {
    b.Set(startPos, false);
    return std::nullopt;
  }
  for (;;) {
    if (nextPos(b, pos, curr, prev)) {
      path.push_back(pointOf(b, curr));
      b.Set(curr, false);
      if (curr == startPos) return path;
      continue;
    }
    const int k = backTrack(b, path, static_cast<int>(path.size()) - 1);
    if (k == -1) return path;
    path.resize(static_cast<std::size_t>(k) + 1);
    curr = indexOf(b, path[k]);
    prev = indexOf(b, path[k - 1]);
  }
}

Path simplify(const BinaryImage& /*b*/, const Path& path) { return simplifyPoints(std::span<const Point>(path)); }

PixelsRGBA8 PathsToPixels(const BinaryImage& b, const Paths& paths) {
  static constexpr std::uint8_t palette[5][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 235, 4, 255}};
  PixelsRGBA8 out{b.x, b.y, std::vector<std::uint8_t>(static_cast<std::size_t>(b.Length) * 4, 0)};
  for (std::size_t p = 0; p < paths.size() && p < 5; ++p) {
    for (const Point& pt : paths[p]) {
      if (!(pt.x >= 0 && pt.y >= 0 && pt.x < static_cast<float>(b.x) && pt.y < static_cast<float>(b.y))) continue;
      const std::size_t i = static_cast<std::size_t>(static_cast<int>(pt.x) + b.x * static_cast<int>(pt.y));
      for (int k = 0; k < 4; ++k) out.rgba[4 * i + k] = palette[p][k];
    }
  }
  return out;
}

OutlineTracer::OutlineTracer(const BinaryImage& solid) { Reset(solid); }

void OutlineTracer::Reset(const BinaryImage& solid) { Reset(solid, outline_.TakeStorage()); }

void OutlineTracer::Reset(const BinaryImage& solid, std::vector<std::uint64_t>&& storage) {
  outline_ = BinaryImage(solid.x, solid.y, std::move(storage));
  outlineInRect(solid, outline_, BitRect{0, 0, solid.x - 1, solid.y - 1});
  columnCounts_.assign(static_cast<std::size_t>(solid.x), 0);
  countColumns(outline_, BitRect{0, 0, solid.x - 1, solid.y - 1}, +1, columnCounts_);
  walks_.clear();
  paths_.clear();
  traced_ = false;
  pending_ = BitRect{};
}

std::vector<std::uint64_t> OutlineTracer::TakeStorage() {
  std::vector<std::uint64_t> words = outline_.TakeStorage();
  columnCounts_.clear();
  walks_.clear();
  paths_.clear();
  traced_ = false;
  pending_ = BitRect{};
  return words;
}

namespace {

BitRect joinedRect(BitRect a, BitRect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return BitRect{std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
                 std::max(a.maxY, b.maxY)};
}

bool inside(const BitRect& r, const Cell& p) {
  return p.c >= r.minX && p.c <= r.maxX && p.r >= r.minY && p.r <= r.maxY;
}

// `n` (1..64) bits of a row starting at column c0, as the low bits of a word.
std::uint64_t bitsFrom(const BinaryImage& b, int r, int c0, int n) {
  const std::uint64_t* row = b.Row(r);
  const int w = c0 >> 6;
  const int off = c0 & 63;
  std::uint64_t v = row[w] >> off;
  if (off != 0 && w + 1 < b.WordsPerRow()) v |= row[w + 1] << (64 - off);
  return n == 64 ? v : v & ((std::uint64_t{1} << n) - 1);
}

}  // namespace

void OutlineTracer::Update(const BinaryImage& solid, BitRect changed) {
  if (solid.x != outline_.x || solid.y != outline_.y) {
    throw std::invalid_argument("OutlineTracer::Update: image is " + std::to_string(solid.x) + " x " +
                                std::to_string(solid.y) + ", the outline was built for " +
                                std::to_string(outline_.x) + " x " + std::to_string(outline_.y));
  }
  const BitRect grown = changed.Grown(1, solid.x, solid.y);
  if (grown.Empty()) return;
  // The words of the box as they were, to find the pixels whose outline bit really changed.
  const int w0 = grown.minX >> 6;
  const int w1 = grown.maxX >> 6;
  if (traced_) {
    before_.clear();
    for (int r = grown.minY; r <= grown.maxY; ++r)
      before_.insert(before_.end(), outline_.Row(r) + w0, outline_.Row(r) + w1 + 1);
  }
  countColumns(outline_, grown, -1, columnCounts_);
  outlineInRect(solid, outline_, grown);
  countColumns(outline_, grown, +1, columnCounts_);
  if (!traced_) return;
  BitRect moved;
  const std::uint64_t* old = before_.data();
  for (int r = grown.minY; r <= grown.maxY; ++r) {
    for (int w = w0; w <= w1; ++w, ++old) {
      const std::uint64_t diff = *old ^ outline_.Row(r)[w];
      if (diff == 0) continue;
      const BitRect here{w * 64 + std::countr_zero(diff), r, w * 64 + 63 - std::countl_zero(diff), r};
      moved = joinedRect(moved, here);
    }
  }
  pending_ = joinedRect(pending_, moved);
}

Paths OutlineTracer::TraceRaw() { return Walk(false); }

Paths OutlineTracer::Walk(bool simplified) {
  cleared_.clear();
  Paths paths = Walker(outline_, columnCounts_, &cleared_).run(simplified);
  // The trace cleared exactly the outline's set pixels, each once: set them again.
  for (std::size_t k = 0; k < cleared_.size(); k += 2) {
    outline_.Set(cleared_[k], cleared_[k + 1], true);
    ++columnCounts_[cleared_[k]];
  }
  return paths;
}

void OutlineTracer::TraceWhole() {
  cleared_.clear();
  walks_.clear();
  paths_ = Walker(outline_, columnCounts_, &cleared_, &walks_).run(true);
  for (std::size_t k = 0; k < cleared_.size(); k += 2) {
    outline_.Set(cleared_[k], cleared_[k + 1], true);
    ++columnCounts_[cleared_[k]];
  }
  traced_ = true;
  pending_ = BitRect{};
  ++counts_.whole;
}

Paths OutlineTracer::Trace() {
  if (!traced_) {
    TraceWhole();
  } else if (pending_.Empty()) {
    ++counts_.unchanged;
  } else {
    const BitRect changed = pending_;
    pending_ = BitRect{};
    if (TraceLocally(changed)) {
      ++counts_.local;
    } else {
      TraceWhole();
    }
  }
  return paths_;
}

// A stray walked again by TraceLocally, its path not yet numbered.
constexpr int kWalkedAgain = -2;

// The outline changed only inside `changed` (D). Around it lie N (D grown by one pixel: where a
// step can look into D), M (grown by two: where the new walk may go) and Q (grown by three: all
// that a walk in M can look at). The old trace is reused when
//   - of all its walks, one alone has pixels in Q, all in one unbroken stretch of its path, with
//     no start search passing Q's columns before that walk; walks that start in Q (strays the
//     walks before left over) come after it and stay inside M;
//   - walking again from where that stretch first came into N, staying inside M, the walk leaves
//     M onto a pixel of the old path, coming from that path's pixel before it (cell e);
//   - the pixels the old walk backed away from lie outside Q, except those of back-ups between
//     cell ta and cell e (walked again) and after e (still to come, so counted as left over);
//   - what is left set in Q is what the old trace had left there at cell e, or differs from it
//     only inside M, away from what the old walk still walks in Q, and with no other walk next
//     to Q: then the strays are walked again, inside M, and take the old strays' places.
// Up to where the old walk first came into N, nothing it looked at has changed, so the new trace
// does the same; from the pixel where the walks meet again the image is as the old trace had it
// wherever anything after looks, so everything after is the same too, strays apart. The new
// stretch replaces the old, and only the corners around it are thinned again.
bool OutlineTracer::TraceLocally(BitRect changed) {
  const int W = outline_.x;
  const int H = outline_.y;
  const BitRect N = changed.Grown(1, W, H);
  const BitRect M = changed.Grown(2, W, H);
  const BitRect Q = changed.Grown(3, W, H);
  const BitRect Q1 = changed.Grown(4, W, H);
  int walk = -1;
  int qa = -1;
  int qb = -1;
  std::vector<int> strays;  // walks that start in Q: stray pixels the walks before left over
  bool nearQ = false;       // another walk comes next to Q
  for (std::size_t w = 0; w < walks_.size(); ++w) {
    const WalkRecord& rec = walks_[w];
    if (inside(Q, rec.start)) {
      // Walked again below, so it must stay where what it looks at is known.
      bool inM = inside(M, rec.start);
      for (const Cell& p : rec.cells) inM = inM && inside(M, p);
      for (const LostCell& p : rec.lost) inM = inM && inside(M, p.cell);
      if (!inM) return false;
      strays.push_back(static_cast<int>(w));
      continue;
    }
    bool lostInQ = false;
    bool near = inside(Q1, rec.start);
    for (const LostCell& p : rec.lost) {
      lostInQ = lostInQ || inside(Q, p.cell);
      near = near || inside(Q1, p.cell);
    }
    int count = 0;
    int first = -1;
    int last = -1;
    const int n = static_cast<int>(rec.cells.size());
    for (int j = 0; j < n; ++j) {
      if (!inside(Q1, rec.cells[j])) continue;
      near = true;
      if (!inside(Q, rec.cells[j])) continue;
      if (first < 0) first = j;
      last = j;
      ++count;
    }
    if (count == 0 && lostInQ) return false;
    if (count == 0) {
      nearQ = nearQ || near;
      continue;
    }
    if (walk >= 0 || last - first + 1 != count) return false;
    walk = static_cast<int>(w);
    qa = first;
    qb = last;
  }
  if (walk < 0) return false;
  for (const int w : strays) {
    if (w < walk) return false;
  }
  if (walk < 0) return false;
  WalkRecord& rec = walks_[static_cast<std::size_t>(walk)];
  const int n = static_cast<int>(rec.cells.size());
  if (rec.path < 0 || rec.open || qa < 1 || qb + 1 >= n) return false;
  // The start searches up to this walk's start must not have read Q's columns.
  for (int j = 0; j <= walk; ++j) {
    const int c0 = j == 0 ? 0 : walks_[static_cast<std::size_t>(j) - 1].start.c;
    const int c1 = walks_[static_cast<std::size_t>(j)].start.c;
    if (std::max(c0, Q.minX) <= std::min(c1, Q.maxX)) return false;
  }
  int ta = -1;
  for (int j = qa; j <= qb; ++j) {
    if (inside(N, rec.cells[j])) {
      ta = j;
      break;
    }
  }
  if (ta < 1) return false;

  std::vector<Cell> touched;  // pixels cleared here, to set again
  auto restore = [&] {
    for (const Cell& p : touched) outline_.Set(p.c, p.r, true);
  };
  // Q as the walk finds it on stepping onto cell ta: its stretch so far is walked.
  for (int j = qa; j <= ta; ++j) {
    const Cell p = rec.cells[j];
    if (!outline_.Get(p.c, p.r)) {
      restore();
      return false;
    }
    outline_.Set(p.c, p.r, false);
    touched.push_back(p);
  }
  std::vector<Cell> stretch;  // the new walk after cell ta
  std::vector<LostCell> lost;
  std::vector<int> resumes;
  auto cellAt = [&](int j) {
    return j <= ta ? rec.cells[static_cast<std::size_t>(j)] : stretch[static_cast<std::size_t>(j - ta - 1)];
  };
  Cell curr = rec.cells[ta];
  Cell prev = rec.cells[ta - 1];
  long budget = 8L * (Q.maxX - Q.minX + 1) * (Q.maxY - Q.minY + 1) + 64;
  bool left = false;
  while (budget-- > 0) {
    int nc = 0;
    int nr = 0;
    if (stepFrom(outline_, curr.c, curr.r, prev.c, prev.r, nc, nr)) {
      const Cell next{nc, nr};
      if (next == rec.start) break;  // cannot be: the start lies outside Q
      stretch.push_back(next);
      outline_.Set(nc, nr, false);
      touched.push_back(next);
      if (!inside(M, next)) {
        left = true;
        break;
      }
      prev = curr;
      curr = next;
      continue;
    }
    // Stuck: back up, but not past cell ta (before it, the walk may look outside Q).
    const int top = ta + static_cast<int>(stretch.size());
    int k = -1;
    for (int j = top; j >= std::max(2, ta); --j) {
      const Cell cj = cellAt(j);
      const Cell cp = cellAt(j - 1);
      if (stepFrom(outline_, cj.c, cj.r, cp.c, cp.r, nc, nr)) {
        k = j;
        break;
      }
    }
    if (k < 0) break;
    for (int j = k + 1; j <= top; ++j) lost.push_back({cellAt(j), k});
    resumes.push_back(k);
    stretch.resize(static_cast<std::size_t>(k - ta));
    curr = cellAt(k);
    prev = cellAt(k - 1);
  }
  if (!left) {
    restore();
    return false;
  }
  const Cell exit = stretch.back();
  const Cell before = cellAt(ta + static_cast<int>(stretch.size()) - 1);
  int e = -1;
  for (int j = ta + 1; j <= qb + 1 && j < n; ++j) {
    if (rec.cells[j] == exit && rec.cells[j - 1] == before) {
      e = j;
      break;
    }
  }
  bool same = e > 0;
  // Pixels the old walk backed away from: before cell ta outside Q (the new walk did the same
  // there), between cells ta and e inside Q (walked again), after e outside Q or still to come.
  for (const LostCell& p : rec.lost) {
    if (!same) break;
    const bool inQ = inside(Q, p.cell);
    if (p.resume < ta)
      same = !inQ;
    else if (p.resume < e)
      same = inQ;
  }
  // What is left in Q against what the old trace had left there at cell e: the old walk's cells
  // after e, the pixels it stepped on after e and backed away from, and the strays. Where they
  // differ (strays only, if anything), nothing the old walk still does may look, and the strays
  // are walked again.
  std::vector<WalkRecord> newStrays;
  std::vector<int> strayCleared;
  if (same) {
    const int qw = Q.maxX - Q.minX + 1;
    const int qh = Q.maxY - Q.minY + 1;
    const int words = (qw + 63) / 64;
    std::vector<std::uint64_t> expected(static_cast<std::size_t>(words) * qh, 0);
    auto word = [&](const Cell& p) -> std::uint64_t& {
      return expected[static_cast<std::size_t>(p.r - Q.minY) * words + ((p.c - Q.minX) >> 6)];
    };
    auto bit = [&](const Cell& p) { return std::uint64_t{1} << ((p.c - Q.minX) & 63); };
    std::vector<Cell> still;  // the old walk's pixels in Q after e
    for (int j = e + 1; j <= qb; ++j) still.push_back(rec.cells[j]);
    for (const LostCell& p : rec.lost) {
      if (p.resume >= e && inside(Q, p.cell)) still.push_back(p.cell);
    }
    for (const Cell& p : still) word(p) |= bit(p);
    for (const int w : strays) {
      const WalkRecord& stray = walks_[static_cast<std::size_t>(w)];
      word(stray.start) |= bit(stray.start);
      for (const Cell& p : stray.cells) word(p) |= bit(p);
      for (const LostCell& p : stray.lost) word(p.cell) |= bit(p.cell);
    }
    bool differs = false;
    for (int r = Q.minY; r <= Q.maxY; ++r) {
      for (int w = 0; w < words; ++w) {
        const int bits = std::min(64, qw - 64 * w);
        std::uint64_t& x = expected[static_cast<std::size_t>(r - Q.minY) * words + w];
        x ^= bitsFrom(outline_, r, Q.minX + 64 * w, bits);  // now: where they differ
        differs = differs || x != 0;
      }
    }
    if (differs) {
      // The differences must lie in M and away from the old walk's remaining pixels in Q
      // (cell e included, the next step looks round it), and no other walk may come near Q.
      same = !nearQ;
      for (int r = Q.minY; r <= Q.maxY && same; ++r) {
        for (int w = 0; w < words && same; ++w) {
          std::uint64_t x = expected[static_cast<std::size_t>(r - Q.minY) * words + w];
          for (; x != 0 && same; x &= x - 1) same = inside(M, Cell{Q.minX + 64 * w + std::countr_zero(x), r});
        }
      }
      still.push_back(rec.cells[e]);
      for (std::size_t k = 0; k < still.size() && same; ++k) {
        for (int dr = -1; dr <= 1 && same; ++dr) {
          for (int dc = -1; dc <= 1 && same; ++dc) {
            const Cell p{still[k].c + dc, still[k].r + dr};
            if (inside(Q, p) && (word(p) & bit(p)) != 0) same = false;
          }
        }
      }
      still.pop_back();
    }
    // No difference: the strays do as they did.
    if (!differs) strays.clear();
    if (same && differs) {
      // The strays as the new trace finds them, once the old walk is done with Q: column by
      // column, rows upwards, a start that did not close looked at again.
      for (std::size_t k = 0; k < still.size() && same; ++k) {
        const Cell p = still[k];
        same = outline_.Get(p.c, p.r);
        if (!same) break;
        outline_.Set(p.c, p.r, false);
        touched.push_back(p);
      }
      Walker again(outline_, columnCounts_, &strayCleared);
      for (int c = Q.minX; c <= Q.maxX && same; ++c) {
        for (int r = Q.minY; r <= Q.maxY && same; ++r) {
          while (same && outline_.Get(c, r)) {
            WalkRecord& stray = newStrays.emplace_back();
            if (again.traceOne(c, r, stray)) stray.path = kWalkedAgain;
            bool inM = true;
            for (const Cell& p : stray.cells) inM = inM && inside(M, p);
            for (const LostCell& p : stray.lost) inM = inM && inside(M, p.cell);
            same = inM && inside(M, stray.start);
          }
        }
      }
    }
  }
  for (std::size_t k = 0; k < strayCleared.size(); k += 2) {
    outline_.Set(strayCleared[k], strayCleared[k + 1], true);
    ++columnCounts_[static_cast<std::size_t>(strayCleared[k])];
  }
  restore();
  if (!same) return false;

  // Splice: cells ta + 1 .. e give way to the new stretch, which ends on cell e.
  const int shift = ta + static_cast<int>(stretch.size()) - e;
  std::vector<Cell>& cells = rec.cells;
  const auto at = cells.begin() + ta + 1;
  const std::size_t replaced = static_cast<std::size_t>(e - ta);
  if (stretch.size() >= replaced) {
    std::copy(stretch.begin(), stretch.begin() + static_cast<std::ptrdiff_t>(replaced), at);
    cells.insert(at + static_cast<std::ptrdiff_t>(replaced),
                 stretch.begin() + static_cast<std::ptrdiff_t>(replaced), stretch.end());
  } else {
    std::copy(stretch.begin(), stretch.end(), at);
    cells.erase(at + static_cast<std::ptrdiff_t>(stretch.size()), at + static_cast<std::ptrdiff_t>(replaced));
  }
  // Back-ups between cells ta and e give way to those of the new stretch; later ones move along.
  auto moved = [&](int& k) {
    if (k < e) return k >= ta;
    k += shift;
    return false;
  };
  std::erase_if(rec.resumes, moved);
  std::erase_if(rec.lost, [&](LostCell& p) { return moved(p.resume); });
  rec.resumes.insert(rec.resumes.end(), resumes.begin(), resumes.end());
  rec.lost.insert(rec.lost.end(), lost.begin(), lost.end());

  // Corners before cell ta and after cell e look only at cells that did not change.
  std::vector<Corner>& corners = rec.corners;
  const auto byRaw = [](const Corner& c, int raw) { return c.raw < raw; };
  const auto aEnd = std::lower_bound(corners.begin(), corners.end(), ta, byRaw);
  const auto bBegin = std::lower_bound(aEnd, corners.end(), e + 1, byRaw);
  for (auto it = bBegin; it != corners.end(); ++it) it->raw += shift;
  const int last = static_cast<int>(cells.size()) - 2;
  std::vector<Corner> middle;
  for (int i = std::max(1, ta); i <= std::min(e + shift, last); ++i) {
    if (turnsAt(cells[i - 1], cells[i + 1])) middle.push_back(Corner{i, pointOf(cells[i]), false});
  }
  const std::ptrdiff_t from = aEnd - corners.begin();
  const auto gone = bBegin - aEnd;
  const auto put = static_cast<std::ptrdiff_t>(middle.size());
  if (put >= gone) {
    std::copy(middle.begin(), middle.begin() + gone, aEnd);
    corners.insert(corners.begin() + from + gone, middle.begin() + gone, middle.end());
  } else {
    std::copy(middle.begin(), middle.end(), aEnd);
    corners.erase(corners.begin() + from + put, corners.begin() + from + gone);
  }
  const int count = static_cast<int>(corners.size());
  for (int j = std::max(1, static_cast<int>(from) - 1); j <= std::min(count - 2, static_cast<int>(from + put));
       ++j) {
    corners[j].kept = keepsCorner(corners[j - 1].p, corners[j].p, corners[j + 1].p);
  }
  // The edges that span a corner thinned again, from the kept corner before them on.
  int farFrom = std::max(0, static_cast<int>(from) - 2);
  while (farFrom > 0 && !corners[static_cast<std::size_t>(farFrom)].kept) --farFrom;
  markFar(corners, farFrom, static_cast<int>(from + put));
  paths_[static_cast<std::size_t>(rec.path)] = finalPathOf(rec);
  if (strays.empty() && newStrays.empty()) return true;

  // The strays found again take the old ones' places among the later walks, by start pixel in
  // the order the start search meets them.
  const auto foundFirst = [](const Cell& a, const Cell& b) { return a.c != b.c ? a.c < b.c : a.r < b.r; };
  std::vector<WalkRecord> later;
  std::size_t next = 0;
  const auto isStray = [&](std::size_t w) {
    return std::binary_search(strays.begin(), strays.end(), static_cast<int>(w));
  };
  for (std::size_t w = static_cast<std::size_t>(walk) + 1; w <= walks_.size(); ++w) {
    if (w < walks_.size() && isStray(w)) continue;
    while (next < newStrays.size() && (w == walks_.size() || foundFirst(newStrays[next].start, walks_[w].start))) {
      later.push_back(std::move(newStrays[next++]));
    }
    if (w < walks_.size()) later.push_back(std::move(walks_[w]));
  }
  Paths paths;
  paths.reserve(paths_.size() + newStrays.size());
  for (std::size_t w = 0; w <= static_cast<std::size_t>(walk); ++w) {
    if (walks_[w].path >= 0) paths.push_back(std::move(paths_[static_cast<std::size_t>(walks_[w].path)]));
  }
  walks_.resize(static_cast<std::size_t>(walk) + 1);
  for (WalkRecord& w : later) {
    if (w.path == kWalkedAgain) {
      paths.push_back(finalPathOf(w));
    } else if (w.path >= 0) {
      paths.push_back(std::move(paths_[static_cast<std::size_t>(w.path)]));
    }
    if (w.path != -1) w.path = static_cast<int>(paths.size()) - 1;
    walks_.push_back(std::move(w));
  }
  paths_ = std::move(paths);
  return true;
}

}  // namespace hf
