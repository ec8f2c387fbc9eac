#pragma once

// Islands of a bit image: its four-connected pieces of solid, in the order a split finds them.
// Kept in this header (inline) so that it stays part of the standard-library-only terrain maths.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numeric>
#include <vector>

#include "terrain_core/binary_image.h"

namespace hf {

struct Island {
  int first = 0;  // the island's first pixel in column order (lowest pixel of its leftmost column)
  int minX = 0;   // box: least and greatest column and row of its pixels, inclusive
  int minY = 0;
  int maxX = 0;
  int maxY = 0;
  long long count = 0;  // number of pixels
  friend bool operator==(const Island&, const Island&) = default;
};

// Clears the island of `b` that holds pixel `pos` and appends its pixels to `pixels`, in the order
// a depth-first fill visits them (right, left, up, down from each pixel). Does nothing when `pos`
// is clear. The pending neighbours live on an explicit stack, so an island the size of the whole
// ground cannot overflow the call stack; a neighbour is tested when its turn comes, exactly as a
// recursive fill would, which gives the same pixels in the same order.
inline void floodFill(BinaryImage& b, std::vector<int>& pixels, int pos) {
  std::vector<int> pending{pos};
  while (!pending.empty()) {
    const int p = pending.back();
    pending.pop_back();
    if (!b.Get(p)) continue;
    pixels.push_back(p);
    b.Set(p, false);
    const int column = p % b.x;
    // Pushed in reverse so that they are taken right, left, up, down.
    if (p - b.x >= 0) pending.push_back(p - b.x);
    if (p + b.x < b.Length) pending.push_back(p + b.x);
    if (column >= 1) pending.push_back(p - 1);
    if (column + 1 < b.x) pending.push_back(p + 1);
  }
}

namespace detail {

struct IslandRun {
  int row;
  int from;  // first column
  int to;    // last column
};

inline int islandRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// Next set (want = true) or clear column at or after c in row `row`; x when there is none.
inline int nextColumn(const BinaryImage& b, const std::uint64_t* row, int c, bool want) {
  const int n = b.WordsPerRow();
  int w = c >> 6;
  if (w >= n) return b.x;
  std::uint64_t v = (want ? row[w] : ~row[w]) & (~std::uint64_t{0} << (c & 63));
  while (!v) {
    if (++w >= n) return b.x;
    v = want ? row[w] : ~row[w];
  }
  return std::min(b.x, w * 64 + std::countr_zero(v));
}

}  // namespace detail

// The islands of `b` (which is not changed), in the order repeated first-set-pixel searches with
// floodFill would find them, with their boxes and sizes. Works on runs of set pixels per row joined
// across rows, so its cost follows the number of runs, not of pixels.
inline std::vector<Island> findIslands(const BinaryImage& b) {
  std::vector<detail::IslandRun> runs;
  std::vector<int> parent;
  std::size_t prevBegin = 0;
  std::size_t prevEnd = 0;
  for (int r = 0; r < b.y; ++r) {
    const std::uint64_t* row = b.Row(r);
    const std::size_t begin = runs.size();
    for (int c = detail::nextColumn(b, row, 0, true); c < b.x;) {
      const int end = detail::nextColumn(b, row, c, false);
      runs.push_back({r, c, end - 1});
      parent.push_back(static_cast<int>(parent.size()));
      c = end < b.x ? detail::nextColumn(b, row, end, true) : b.x;
    }
    // Join each run to the runs of the row below that share a column with it.
    std::size_t k = prevBegin;
    for (std::size_t i = begin; i < runs.size(); ++i) {
      while (k < prevEnd && runs[k].to < runs[i].from) ++k;
      for (std::size_t m = k; m < prevEnd && runs[m].from <= runs[i].to; ++m) {
        const int a = detail::islandRoot(parent, static_cast<int>(i));
        const int z = detail::islandRoot(parent, static_cast<int>(m));
        if (a != z) parent[std::max(a, z)] = std::min(a, z);
      }
    }
    prevBegin = begin;
    prevEnd = runs.size();
  }
  std::vector<int> slot(runs.size(), -1);
  std::vector<Island> islands;
  std::vector<int> firstRow;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const int root = detail::islandRoot(parent, static_cast<int>(i));
    const detail::IslandRun& run = runs[i];
    if (slot[root] < 0) {
      slot[root] = static_cast<int>(islands.size());
      islands.push_back({0, run.from, run.row, run.to, run.row, 0});
      firstRow.push_back(run.row);
    }
    Island& island = islands[slot[root]];
    // Runs come bottom row first, so the first run that starts at the least column holds the
    // island's lowest pixel of its leftmost column.
    if (run.from < island.minX) firstRow[slot[root]] = run.row;
    island.minX = std::min(island.minX, run.from);
    island.maxX = std::max(island.maxX, run.to);
    island.minY = std::min(island.minY, run.row);
    island.maxY = std::max(island.maxY, run.row);
    island.count += run.to - run.from + 1;
  }
  for (std::size_t s = 0; s < islands.size(); ++s) {
    islands[s].first = islands[s].minX + firstRow[s] * b.x;
  }
  std::sort(islands.begin(), islands.end(), [&](const Island& a, const Island& z) {
    const int ra = a.first / b.x;
    const int rz = z.first / b.x;
    return a.minX != z.minX ? a.minX < z.minX : ra < rz;
  });
  return islands;
}

// The four-connected pieces of solid that `b` has within `rect` (clipped to the image), looking at
// nothing outside it: the runs of set pixels row by row, and the piece each run belongs to.
struct WindowPieces {
  BitRect rect;
  std::vector<detail::IslandRun> runs;  // bottom row first, left to right within a row
  std::vector<int> piece;               // per run: its piece, numbered from 0
  std::vector<std::size_t> rowBegin;    // per row of rect, and one past the last: its first run
  std::vector<int> parent;              // scratch, kept for the next reading
  int count = 0;
};

// Reads the pieces into `w`, reusing its storage (a crater's check then allocates nothing).
inline void piecesIn(const BinaryImage& b, BitRect rect, WindowPieces& w) {
  w.rect = rect.Grown(0, b.x, b.y);
  w.runs.clear();
  w.piece.clear();
  w.rowBegin.clear();
  w.count = 0;
  if (w.rect.Empty()) return;
  std::vector<int>& parent = w.parent;
  parent.clear();
  std::size_t prevBegin = 0;
  std::size_t prevEnd = 0;
  for (int r = w.rect.minY; r <= w.rect.maxY; ++r) {
    const std::uint64_t* row = b.Row(r);
    const std::size_t begin = w.runs.size();
    w.rowBegin.push_back(begin);
    for (int c = detail::nextColumn(b, row, w.rect.minX, true); c <= w.rect.maxX;) {
      const int end = std::min(detail::nextColumn(b, row, c, false), w.rect.maxX + 1);
      w.runs.push_back({r, c, end - 1});
      parent.push_back(static_cast<int>(parent.size()));
      c = end <= w.rect.maxX ? detail::nextColumn(b, row, end, true) : w.rect.maxX + 1;
    }
    // Join each run to the runs of the row below that share a column with it.
    std::size_t k = prevBegin;
    for (std::size_t i = begin; i < w.runs.size(); ++i) {
      while (k < prevEnd && w.runs[k].to < w.runs[i].from) ++k;
      for (std::size_t m = k; m < prevEnd && w.runs[m].from <= w.runs[i].to; ++m) {
        const int a = detail::islandRoot(parent, static_cast<int>(i));
        const int z = detail::islandRoot(parent, static_cast<int>(m));
        if (a != z) parent[std::max(a, z)] = std::min(a, z);
      }
    }
    prevBegin = begin;
    prevEnd = w.runs.size();
  }
  w.rowBegin.push_back(w.runs.size());
  // Roots come first in run order (a root is never joined under a later run), so numbering them
  // as they come gives each run its piece.
  w.piece.resize(w.runs.size());
  for (std::size_t i = 0; i < w.runs.size(); ++i) {
    const int root = detail::islandRoot(parent, static_cast<int>(i));
    w.piece[i] = root == static_cast<int>(i) ? w.count++ : w.piece[static_cast<std::size_t>(root)];
  }
}

inline WindowPieces piecesIn(const BinaryImage& b, BitRect rect) {
  WindowPieces w;
  piecesIn(b, rect, w);
  return w;
}

inline int countIslandsIn(const BinaryImage& b, BitRect rect) { return piecesIn(b, rect).count; }

// Whether clearing bits came apart anything: `before` and `after` are the pieces of the same
// rectangle read before and after bits were cleared, all of them at least one pixel inside the
// rectangle. When no piece of before holds two pieces of after, every path through the rectangle
// can still go round inside it, so the image has no more islands than it had.
inline bool noPieceCameApart(const WindowPieces& before, const WindowPieces& after) {
  if (before.rect != after.rect) return false;
  // Per piece of before: the piece of after seen in it, -1 while none.
  thread_local std::vector<int> seen;
  seen.assign(static_cast<std::size_t>(before.count), -1);
  for (std::size_t i = 0; i < after.runs.size(); ++i) {
    const detail::IslandRun& run = after.runs[i];
    const std::size_t row = static_cast<std::size_t>(run.row - before.rect.minY);
    // After holds no set pixel that before did not, so one run of before's row covers this run.
    std::size_t j = before.rowBegin[row];
    while (j < before.rowBegin[row + 1] && before.runs[j].to < run.from) ++j;
    if (j == before.rowBegin[row + 1]) return false;
    int& mine = seen[static_cast<std::size_t>(before.piece[j])];
    if (mine < 0) mine = after.piece[i];
    if (mine != after.piece[i]) return false;
  }
  return true;
}

}  // namespace hf
