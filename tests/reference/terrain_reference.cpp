/*
 * Turns pictures into bit images, erodes, dilates and craters them, and reads outlines and islands
 * back out of them. A pixel's index is x + y * width throughout, and neighbours are reached by
 * adding or subtracting 1 or the width, with column checks at the sides. Tracing repeats two steps
 * until no bit is left: find a start pixel, then walk from it, clearing pixels on the way, so the
 * image handed to getPaths or getRawPaths is used up. getPaths also records where each walk backed
 * out of a dead end and mends its simplified path with that record. The island search uses the
 * same start search with a flood fill, on a copy.
 */
#include "terrain_reference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace hf::ref {

namespace {

// The eight neighbours as column and row steps, without the pixel itself. Erosion and dilation
// therefore decide by neighbours alone.
constexpr int kOffsets[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

Point pointOf(const BinaryImage& b, int index) {
  return Point{static_cast<float>(index % b.x), static_cast<float>(index / b.x)};
}

// The inverse of pointOf: at width 10, index 23 is the point (3, 2), and 3 + 10 * 2 gives 23
// again.
int indexOf(const BinaryImage& b, const Point& p) { return static_cast<int>(p.x) + b.x * static_cast<int>(p.y); }

}  // namespace

BinaryImage BinaryImageFromPixels(const PixelsRGBA8& pixels) {
  BinaryImage b(pixels.width, pixels.height);
  for (int i = 0; i < b.Length; ++i) {
    const float alpha = pixels.rgba[4 * static_cast<std::size_t>(i) + 3] / 255.0f;
    // Even the faintest alpha counts as solid: 1 / 255 is about 0.004, which is above zero.
    b.Set(i, alpha > 0.0f);
  }
  return b;
}

// Only alpha is touched, so the colours under cleared pixels survive. The picture needs at least
// b.Length pixels.
void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b) {
  for (int i = 0; i < b.Length; ++i) {
    if (!b.Get(i)) pixels.rgba[4 * static_cast<std::size_t>(i) + 3] = 0;
  }
}

PixelsRGBA8 BinaryImageToPixels(const BinaryImage& b) {
  PixelsRGBA8 out{b.x, b.y, std::vector<std::uint8_t>(static_cast<std::size_t>(b.Length) * 4)};
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      const std::size_t p = 4 * static_cast<std::size_t>(i + j * b.x);
      const std::uint8_t v = b.Get(i + j * b.x) ? 255 : 0;
      out.rgba[p] = v;
      out.rgba[p + 1] = v;
      out.rgba[p + 2] = v;
      out.rgba[p + 3] = 255;
    }
  }
  return out;
}

BinaryImage erosion(const BinaryImage& b) {
  // Starts all set, since the loop below only ever clears.
  BinaryImage result(b.x, b.y, true);
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      for (const auto& o : kOffsets) {
        const int ni = i + o[0];
        const int nj = j + o[1];
        // A neighbour outside the image counts as clear, so pixels on the image's border never
        // survive. The range tests must come before Get, which would otherwise be given an index
        // from another row or outside the image.
        if (ni < 0 || ni >= b.x || nj < 0 || nj >= b.y || !b.Get(ni + nj * b.x)) {
          result.Set(i + j * b.x, false);
        }
      }
    }
  }
  return result;
}

// Reads b and writes a separate result, so pixels set here do not spread further within the same
// pass.
BinaryImage dilation(const BinaryImage& b) {
  BinaryImage result(b.x, b.y);
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      if (!b.Get(i + j * b.x)) continue;
      for (const auto& o : kOffsets) {
        const int ni = i + o[0];
        const int nj = j + o[1];
        if (ni >= 0 && ni < b.x && nj >= 0 && nj < b.y) result.Set(ni + nj * b.x, true);
      }
    }
  }
  return result;
}

// The order matters: erosion first drops specks, such as a lone pixel, and dilation then grows
// back what is left.
BinaryImage tidyBinaryImage(const BinaryImage& b) { return ref::dilation(ref::erosion(b)); }

BinaryImage subtraction(const BinaryImage& b1, const BinaryImage& b2) {
  BinaryImage result(b1.x, b1.y);
  for (int i = 0; i < b1.x; ++i) {
    for (int j = 0; j < b1.y; ++j) {
      const int k = i + j * b1.x;
      // An exclusive or: a pixel set in b2 alone is set in the result too. Both images must have
      // the same size, as b1's indices are used for both.
      result.Set(k, b1.Get(k) != b2.Get(k));
    }
  }
  return result;
}

BinaryImage outline(const BinaryImage& b) { return ref::subtraction(b, ref::erosion(b)); }

void clearDisc(BinaryImage& b, float cx, float cy, int radius) {
  if (b.x < 1) return;
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      const float di = static_cast<float>(i) - cx;
      const float dj = static_cast<float>(j) - cy;
      // The rim belongs to the disc. With centre (5, 5) and radius 2, pixel (7, 5) at distance 2
      // is cleared, while (7, 6) at about 2.24 stays. The centre may lie outside the image.
      if (std::sqrt(di * di + dj * dj) <= static_cast<float>(radius)) b.Set(i + j * b.x, false);
    }
  }
}

// Scans column by column, so the pixel found has the smallest x and, within that column, the
// smallest y. Callers must test the result, because 0 is also a valid index.
bool findStartPos(const BinaryImage& b, int& startPos) {
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      if (b.Get(i + j * b.x)) {
        startPos = i + j * b.x;
        return true;
      }
    }
  }
  startPos = 0;
  return false;
}

// A walk's first step, with no previous pixel to avoid. The order tried is next row, next column,
// previous row, previous column, and it decides the shape of every path.
bool nextPos(const BinaryImage& b, int& pos, int prevPos) {
  const int p = prevPos;
  const int column = p % b.x;
  if (p + b.x < b.Length && b.Get(p + b.x)) {
    pos = p + b.x;
    return true;
  }
  // The column test stops a step from wrapping: at width 4, index 3 plus 1 would be the first
  // pixel of the next row.
  if (column + 1 < b.x && b.Get(p + 1)) {
    pos = p + 1;
    return true;
  }
  if (p - b.x >= 0 && b.Get(p - b.x)) {
    pos = p - b.x;
    return true;
  }
  if (column >= 1 && b.Get(p - 1)) {
    pos = p - 1;
    return true;
  }
  return false;
}

// The later steps: same order, but never straight back to prevPos. When nothing is found all three
// positions stay as they were, which lets the walk back up from there.
bool nextPos(const BinaryImage& b, int& pos, int& currPos, int& prevPos) {
  const int c = currPos;
  const int q = prevPos;
  const int column = c % b.x;
  int found = -1;
  if (c + b.x < b.Length && b.Get(c + b.x) && c + b.x != q) {
    found = c + b.x;
  } else if (column + 1 < b.x && b.Get(c + 1) && c + 1 != q) {
    found = c + 1;
  } else if (c - b.x >= 0 && b.Get(c - b.x) && c - b.x != q) {
    found = c - b.x;
  } else if (column >= 1 && b.Get(c - 1) && c - 1 != q) {
    found = c - 1;
  }
  if (found < 0) return false;
  pos = found;
  prevPos = c;
  currPos = found;
  return true;
}

// Gives the highest index, from start downwards, whose point still has a set neighbour other than
// the point before it, or -1. Indices 0 and 1 are never resumed from, so the caller can always
// read path[k - 1].
int backTrack(const BinaryImage& b, const Path& path, int start) {
  // The recursion unrolled: each level either answers or defers to the point before it.
  for (int k = start;; --k) {
    if (k < 2) return -1;
    const int e = indexOf(b, path[k]);
    const int f = indexOf(b, path[k - 1]);
    const int column = e % b.x;
    if (e + b.x < b.Length && b.Get(e + b.x) && e + b.x != f) return k;
    if (column + 1 < b.x && b.Get(e + 1) && e + 1 != f) return k;
    if (e - b.x >= 0 && b.Get(e - b.x) && e - b.x != f) return k;
    if (column >= 1 && b.Get(e - 1) && e - 1 != f) return k;
  }
}

namespace {

// What a walk backed away from: each removed point with the index it resumed from.
using Removed = std::vector<std::pair<Point, int>>;

// Follows set pixels from startPos until it returns there or no way on is left. Either the start
// or the first neighbour is cleared on every call, so the loops that call it come to an end.
// `removed` may be null.
std::optional<Path> walkPath(BinaryImage& b, int startPos, Removed* removed) {
  Path path;
  path.push_back(pointOf(b, startPos));
  int curr = startPos;
  int prev = startPos;
  int pos = 0;
  // A pixel with no set neighbour makes no path, but must be cleared or the start search would
  // find it forever.
  if (!ref::nextPos(b, pos, startPos)) {
    b.Set(startPos, false);
    return std::nullopt;
  }
  while (true) {
    if (ref::nextPos(b, pos, curr, prev)) {
      path.push_back(pointOf(b, curr));
      // The start pixel is left set when the walk leaves it, so the walk can step onto it again
      // and close. A closed path thus holds its start both first and last.
      b.Set(curr, false);
      if (curr == startPos) return path;
    } else {
      const int k = ref::backTrack(b, path, static_cast<int>(path.size()) - 1);
      if (k == -1) return path;
      // Recorded before the erase, which destroys these points.
      if (removed)
        for (std::size_t j = static_cast<std::size_t>(k) + 1; j < path.size(); ++j)
          removed->emplace_back(path[j], k);
      path.erase(path.begin() + k + 1, path.end());
      curr = indexOf(b, path[k]);
      prev = indexOf(b, path[k - 1]);
    }
  }
}

}  // namespace

std::optional<Path> getPath(BinaryImage& b, int startPos) { return walkPath(b, startPos, nullptr); }

Path simplify(const BinaryImage& /*b*/, const Path& path) {
  if (path.empty()) return {};
  Path first;
  first.push_back(path[0]);
  for (int i = 1; i <= static_cast<int>(path.size()) - 2; ++i) {
    // Kept only where both coordinates change between the neighbours, which is a turn. Points
    // along a straight run and tips where the walk doubles back are dropped.
    if (path[i - 1].x != path[i + 1].x && path[i - 1].y != path[i + 1].y) first.push_back(path[i]);
  }
  const int count = static_cast<int>(first.size());
  std::vector<float> weight(first.size(), 0.0f);
  for (int j = 1; j <= count - 2; ++j) {
    const float ax = first[j - 1].x - first[j].x, ay = first[j - 1].y - first[j].y;
    const float bx = first[j].x - first[j + 1].x, by = first[j].y - first[j + 1].y;
    // Half the product of the two adjoining lengths. Legs of 1 and 2 weigh 1.0 and the corner
    // goes; legs of 1 and 3 weigh 1.5 and it stays. Weights come from all the corners, before any
    // is dropped.
    weight[j] = 0.5f * std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by);
  }
  Path out;
  out.push_back(first[0]);
  for (int j = 1; j <= count - 2; ++j) {
    if (weight[j] > 1.0f) out.push_back(first[j]);
  }
  out.push_back(first[count - 1]);
  return out;
}

// Unlike getPaths, returns each walk as traced, neither simplified nor mended.
Paths getRawPaths(BinaryImage& b) {
  Paths paths;
  int s = 0;
  while (ref::findStartPos(b, s)) {
    std::optional<Path> p = ref::getPath(b, s);
    if (p) paths.push_back(*p);
  }
  return paths;
}

namespace {

// Squared distance from p to the segment a-b, not to its endless line. For a (0, 0), b (4, 0) and
// p (6, 1), t is 1.5, clamped to 1, and the result is 2 * 2 + 1 * 1 = 5. If a equals b, it is the
// distance to that point.
float toSegment(const Point& p, const Point& a, const Point& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float len = dx * dx + dy * dy;
  float t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x;
  const float ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

bool far(const Point& p, const Point& a, const Point& b) { return toSegment(p, a, b) > kMendReach * kMendReach; }

// The points of `pts` strictly between a and b that the mend puts back: the farthest beyond the
// reach of the edge a-b (the first of equals), then the same for each half.
void mendEdge(const std::vector<Point>& pts, int a, int b, std::vector<int>& out) {
  int farthest = -1;
  float most = kMendReach * kMendReach;
  for (int j = a + 1; j < b; ++j) {
    const float d = toSegment(pts[j], pts[a], pts[b]);
    if (d > most) {
      most = d;
      farthest = j;
    }
  }
  if (farthest < 0) return;
  // Left half, the point, right half: this order keeps the indices in `out` ascending. The ends a
  // and b are left to the caller.
  mendEdge(pts, a, farthest, out);
  out.push_back(farthest);
  mendEdge(pts, farthest, b, out);
}

using Cell = std::pair<int, int>;  // column, row

Cell cellOf(const Point& p) { return {static_cast<int>(p.x), static_cast<int>(p.y)}; }
Point pointAt(const Cell& c) { return Point{static_cast<float>(c.first), static_cast<float>(c.second)}; }

// One walk's simplified path, mended: dropped corners far from their edge put back, and every
// piece of outline the walk backed away from put in as a detour out and back.
Path mendedPath(const Path& raw, const Removed& removed) {
  // The first stage of simplify, with each corner's index in the walk, and the second stage's
  // verdict on each.
  std::vector<Point> corners{raw[0]};
  // Runs parallel to corners: raws[j] is the place of corners[j] in the walk.
  std::vector<int> raws{0};
  for (int i = 1; i + 1 < static_cast<int>(raw.size()); ++i) {
    if (raw[i - 1].x != raw[i + 1].x && raw[i - 1].y != raw[i + 1].y) {
      corners.push_back(raw[i]);
      raws.push_back(i);
    }
  }
  const int last = static_cast<int>(corners.size()) - 1;
  std::vector<int> kept{0};
  for (int j = 1; j < last; ++j) {
    const float ax = corners[j - 1].x - corners[j].x, ay = corners[j - 1].y - corners[j].y;
    const float bx = corners[j].x - corners[j + 1].x, by = corners[j].y - corners[j + 1].y;
    // The same weight and threshold as in simplify; the two have to agree.
    if (0.5f * std::sqrt(ax * ax + ay * ay) * std::sqrt(bx * bx + by * by) > 1.0f) kept.push_back(j);
  }
  kept.push_back(last);
  Path out{corners[0]};
  // Parallel to `out` and ascending, which the placing of detours further down relies on.
  std::vector<int> outRaw{0};
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
    std::vector<int> back;
    mendEdge(corners, kept[k], kept[k + 1], back);
    for (int j : back) {
      out.push_back(corners[j]);
      outRaw.push_back(raws[j]);
    }
    out.push_back(corners[kept[k + 1]]);
    outRaw.push_back(raws[kept[k + 1]]);
  }
  const int n = static_cast<int>(raw.size());
  // The walk's last point is never among the corners. A closed walk ends on its start, at distance
  // 0, and adds nothing; one that ended elsewhere may need its end put back.
  if (far(raw.back(), out.back(), out.front())) {
    out.push_back(raw.back());
    outRaw.push_back(n - 1);
  }
  if (removed.empty()) return out;

  // The pieces of what was backed away from, four-connected, each from its first pixel in
  // column order.
  std::map<Cell, int> resumeOf;
  for (const auto& [p, k] : removed) resumeOf[cellOf(p)] = k;
  std::map<Cell, int> pieceOf;
  struct Detour {
    int at;
    Cell first;
    Path points;
  };
  std::vector<Detour> detours;
  const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  // The map is ordered by column, then row, so `first` is the lowest cell of its piece.
  for (const auto& [first, unused] : resumeOf) {
    if (pieceOf.count(first)) continue;
    const int id = static_cast<int>(detours.size());
    std::vector<Cell> todo{first};
    std::set<Cell> piece;
    while (!todo.empty()) {
      const Cell c = todo.back();
      todo.pop_back();
      // Cells can be pushed several times, and ones outside the record too; both are dropped here.
      if (!resumeOf.count(c) || piece.count(c)) continue;
      piece.insert(c);
      pieceOf[c] = id;
      for (const auto& d : steps) todo.push_back({c.first + d[0], c.second + d[1]});
    }
    auto touches = [&](const Point& p) {
      for (const auto& d : steps)
        if (piece.count({static_cast<int>(p.x) + d[0], static_cast<int>(p.y) + d[1]})) return true;
      return false;
    };
    int at = -1;
    for (const Cell& c : piece) {
      // A recorded index can be out of date, because the walk may later have backed up past it and
      // gone another way. It counts only if that point of the final walk still touches the piece;
      // the smallest such index wins.
      const int k = resumeOf[c];
      if (k >= 0 && k < n && (at < 0 || k < at) && touches(raw[k])) at = k;
    }
    // With no usable record, the first walk point beside the piece is taken.
    for (int k = 0; k < n && at < 0; ++k)
      if (touches(raw[k])) at = k;
    // Added even when no point touches, since ids are taken from the size of this list.
    detours.push_back({at, first, {}});
    if (at < 0) continue;
    // Out along every pixel of it and back, depth first in the tracer's order.
    std::vector<Cell> tour{cellOf(raw[at])};
    std::set<Cell> seen;
    std::vector<Cell> stack{cellOf(raw[at])};
    while (!stack.empty()) {
      const Cell c = stack.back();
      bool stepped = false;
      for (const auto& d : steps) {
        const Cell q{c.first + d[0], c.second + d[1]};
        if (piece.count(q) && !seen.count(q)) {
          seen.insert(q);
          tour.push_back(q);
          stack.push_back(q);
          stepped = true;
          break;
        }
      }
      if (stepped) continue;
      stack.pop_back();
      // Stepping back is recorded as well, so the tour moves one pixel at a time and ends where it
      // began. A spur A, B off R gives R, A, B, A, R.
      if (!stack.empty()) tour.push_back(stack.back());
    }
    std::vector<Point> tc{pointAt(tour[0])};
    for (std::size_t i = 1; i + 1 < tour.size(); ++i) {
      const Cell& a = tour[i - 1];
      const Cell& b = tour[i + 1];
      // Unlike simplify, this keeps tips, where the cells before and after are equal. R, A, B, A,
      // R comes down to R, B, R.
      if ((a.first != b.first && a.second != b.second) || a == b) tc.push_back(pointAt(tour[i]));
    }
    tc.push_back(pointAt(tour.back()));
    int i = 0;
    while (i + 1 < static_cast<int>(outRaw.size()) && outRaw[i + 1] <= at) ++i;
    bool near = true;
    // The modulo takes in the closing edge from the last point to the first. A piece wholly within
    // reach of its edge needs no detour.
    for (const Point& q : tc) near = near && !far(q, out[i], out[(i + 1) % out.size()]);
    if (near) continue;
    std::vector<int> back;
    // Both ends are the same point, so the first distances are measured from the place where the
    // detour leaves the walk.
    mendEdge(tc, 0, static_cast<int>(tc.size()) - 1, back);
    Path& pts = detours.back().points;
    pts.push_back(tc[0]);
    for (int j : back) pts.push_back(tc[j]);
    if (!back.empty()) pts.push_back(tc[0]);
  }
  std::vector<Detour> used;
  for (Detour& d : detours)
    if (!d.points.empty()) used.push_back(std::move(d));
  // Order along the walk, as the merge below goes through the list once; equal places are settled
  // by the first cell, so the result is repeatable.
  std::sort(used.begin(), used.end(),
            [](const Detour& a, const Detour& b) { return a.at != b.at ? a.at < b.at : a.first < b.first; });
  Path mended;
  std::size_t d = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    mended.push_back(out[i]);
    // Detours from this point's walk index up to, but not including, the next one's go here. With
    // outRaw 0, 5, 9, a detour at 5 follows the second point.
    const int upTo = i + 1 < out.size() ? outRaw[i + 1] : n;
    for (; d < used.size() && used[d].at < upTo; ++d)
      for (const Point& q : used[d].points)
        if (!(q == mended.back())) mended.push_back(q);
  }
  return mended;
}

}  // namespace

Paths getPaths(BinaryImage& b) {
  Paths paths;
  int s = 0;
  while (ref::findStartPos(b, s)) {
    // New for each walk, as the indices in it refer to that walk's own path.
    Removed removed;
    std::optional<Path> p = walkPath(b, s, &removed);
    if (p) paths.push_back(mendedPath(*p, removed));
  }
  return paths;
}

PixelsRGBA8 PathsToPixels(const BinaryImage& b, const Paths& paths) {
  const std::uint8_t palette[5][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 235, 4, 255}};
  PixelsRGBA8 out{b.x, b.y, std::vector<std::uint8_t>(static_cast<std::size_t>(b.Length) * 4, 0)};
  // Only the first five paths are drawn, one colour each, and only their points, not the edges
  // between. All other pixels stay fully transparent.
  for (int p = 0; p < static_cast<int>(paths.size()) && p < 5; ++p) {
    for (const Point& pt : paths[p]) {
      const int i = static_cast<int>(pt.x) + b.x * static_cast<int>(pt.y);
      for (int k = 0; k < 4; ++k) out.rgba[4 * static_cast<std::size_t>(i) + k] = palette[p][k];
    }
  }
  return out;
}

void floodFill(BinaryImage& b, std::vector<int>& i, int pos) {
  // Frames of the recursive fill: a pixel and how many of its four calls have been made.
  struct Frame {
    int pos;
    int next;
  };
  if (!b.Get(pos)) return;
  i.push_back(pos);
  // Cleared as soon as it is listed, so no pixel is listed twice.
  b.Set(pos, false);
  std::vector<Frame> stack{{pos, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const int p = f.pos;
    const int column = p % b.x;
    int callee = -1;
    while (callee < 0 && f.next < 4) {
      // The count lives in the frame, so a pixel resumes with its next direction once a
      // neighbour's branch is done. The directions fix the order of the listed pixels.
      const int k = f.next++;
      if (k == 0 && column + 1 < b.x) callee = p + 1;
      if (k == 1 && column >= 1) callee = p - 1;
      if (k == 2 && p + b.x < b.Length) callee = p + b.x;
      if (k == 3 && p - b.x >= 0) callee = p - b.x;
      if (callee >= 0 && !b.Get(callee)) callee = -1;
    }
    if (callee < 0) {
      stack.pop_back();
      continue;
    }
    i.push_back(callee);
    b.Set(callee, false);
    // May move the stack's storage, after which `f` must not be used; the next round fetches it
    // anew.
    stack.push_back({callee, 0});
  }
}

std::vector<std::vector<int>> islandPixels(const BinaryImage& b) {
  // The fill erases what it visits, so it works on a copy and b stays whole.
  BinaryImage copy(b.x, b.y);
  for (int k = 0; k < b.Length; ++k) copy.Set(k, b.Get(k));
  std::vector<std::vector<int>> result;
  int s = 0;
  while (ref::findStartPos(copy, s)) {
    std::vector<int> island;
    ref::floodFill(copy, island, s);
    result.push_back(island);
  }
  return result;
}

std::vector<Island> islands(const BinaryImage& b) {
  std::vector<Island> out;
  for (const std::vector<int>& pixels : ref::islandPixels(b)) {
    // Each list holds at least its start pixel, so pixels[0] exists. The box starts as that one
    // pixel, grows below, and includes its maximum column and row.
    Island is{pixels[0],       pixels[0] % b.x, pixels[0] / b.x,
              pixels[0] % b.x, pixels[0] / b.x, static_cast<long long>(pixels.size())};
    for (int p : pixels) {
      is.minX = std::min(is.minX, p % b.x);
      is.maxX = std::max(is.maxX, p % b.x);
      is.minY = std::min(is.minY, p / b.x);
      is.maxY = std::max(is.maxY, p / b.x);
    }
    out.push_back(is);
  }
  return out;
}

}  // namespace hf::ref
