#include "terrain_core/tracer.h"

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

int indexOf(const BinaryImage& b, const Point& p) {
  return static_cast<int>(p.x) + b.x * static_cast<int>(p.y);
}

// The first set four-neighbour of pixel p, up, right, down, left, other than `avoid`; -1 for none.
int firstNeighbour(const BinaryImage& b, int p, int avoid) {
  const int column = p % b.x;
  if (p + b.x < b.Length && p + b.x != avoid && b.Get(p + b.x)) return p + b.x;
  if (column + 1 < b.x && p + 1 != avoid && b.Get(p + 1)) return p + 1;
  if (p - b.x >= 0 && p - b.x != avoid && b.Get(p - b.x)) return p - b.x;
  if (column >= 1 && p - 1 != avoid && b.Get(p - 1)) return p - 1;
  return -1;
}

struct Cell {
  int c;
  int r;
};

float xOf(const Point& p) { return p.x; }
float yOf(const Point& p) { return p.y; }
float xOf(const Cell& p) { return static_cast<float>(p.c); }
float yOf(const Cell& p) { return static_cast<float>(p.r); }

// The simplification of simplify(), on the tracer's cells as well as on points. The test "half
// the product of the two edge lengths exceeds one" is the test "the product of their squares
// exceeds 4", which needs no square roots; only where that product is about 4 (the rounding of
// the roots could decide) are the lengths worked out as the plain rule does.
template <class P>
Path simplifyPoints(std::span<const P> path) {
  if (path.empty()) return {};
  auto pointOf = [](const P& p) { return Point{xOf(p), yOf(p)}; };
  // Corners of the four-direction chain; straight runs and the last point drop out.
  std::vector<Point> corners{pointOf(path.front())};
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    if (xOf(path[i - 1]) != xOf(path[i + 1]) && yOf(path[i - 1]) != yOf(path[i + 1])) corners.push_back(pointOf(path[i]));
  }
  auto squared = [](const Point& a, const Point& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
  };
  // Keep a corner when half the product of its two edges exceeds one square pixel. Weights come
  // from the corner list as it stands, not as it thins.
  Path out{corners.front()};
  float before = corners.size() > 1 ? squared(corners[0], corners[1]) : 0.0f;
  for (std::size_t j = 1; j + 1 < corners.size(); ++j) {
    const float after = squared(corners[j], corners[j + 1]);
    const double product = static_cast<double>(before) * static_cast<double>(after);
    const bool keep = std::fabs(product - 4.0) < 1e-3 ? 0.5f * std::sqrt(before) * std::sqrt(after) > 1.0f
                                                      : product > 4.0;
    if (keep) out.push_back(corners[j]);
    before = after;
  }
  out.push_back(corners.back());
  return out;
}

// The whole-image trace. It differs from calling the building blocks in a loop only in how it
// finds starts: the tracer never sets a bit, so everything before the last start found (in column
// order) stays clear and the next search resumes there; the start itself is looked at again,
// since a path that did not close leaves it set. Columns with no set pixel are skipped by count.
class Walker {
 public:
  Walker(BinaryImage& b, std::vector<int>& columnCounts, std::vector<int>* cleared)
      : b_(b), counts_(columnCounts), cleared_(cleared) {}

  // The raw paths, or with `simplified` each path simplified straight from the walk.
  Paths run(bool simplified = false) {
    Paths paths;
    int c = 0;
    int r = 0;
    while (findStart(c, r)) {
      if (!trace(c, r)) continue;
      if (simplified) {
        paths.push_back(simplifyPoints(std::span<const Cell>(cells_)));
        continue;
      }
      Path& p = paths.emplace_back();
      p.reserve(cells_.size());
      for (const Cell& cell : cells_) {
        p.push_back(Point{static_cast<float>(cell.c), static_cast<float>(cell.r)});
      }
    }
    return paths;
  }

 private:
  bool isSet(int c, int r) const { return (b_.Row(r)[c >> 6] >> (c & 63)) & 1u; }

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
          if (isSet(column_, j)) {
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

  // The first set four-neighbour of (c, r) other than the pixel (ac, ar), in tracer order.
  bool step(int c, int r, int ac, int ar, int& nc, int& nr) const {
    if (r + 1 < b_.y && !(c == ac && r + 1 == ar) && isSet(c, r + 1)) {
      nc = c, nr = r + 1;
      return true;
    }
    if (c + 1 < b_.x && !(c + 1 == ac && r == ar) && isSet(c + 1, r)) {
      nc = c + 1, nr = r;
      return true;
    }
    if (r >= 1 && !(c == ac && r - 1 == ar) && isSet(c, r - 1)) {
      nc = c, nr = r - 1;
      return true;
    }
    if (c >= 1 && !(c - 1 == ac && r == ar) && isSet(c - 1, r)) {
      nc = c - 1, nr = r;
      return true;
    }
    return false;
  }

  // One raw path into cells_; false for none.
  bool trace(int sc, int sr) {
    cells_.clear();
    cells_.push_back({sc, sr});
    int nc = 0;
    int nr = 0;
    if (!step(sc, sr, -1, -1, nc, nr)) {
      clear(sc, sr);
      return false;
    }
    int cc = sc, cr = sr, pc = sc, pr = sr;
    for (;;) {
      if (step(cc, cr, pc, pr, nc, nr)) {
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
        if (step(cells_[j].c, cells_[j].r, cells_[j - 1].c, cells_[j - 1].r, nc, nr)) {
          k = j;
          break;
        }
      }
      if (k < 0) return true;  // open path
      cells_.resize(static_cast<std::size_t>(k) + 1);
      cc = cells_[k].c, cr = cells_[k].r;
      pc = cells_[k - 1].c, pr = cells_[k - 1].r;
    }
  }

  BinaryImage& b_;
  std::vector<int>& counts_;
  std::vector<int>* cleared_;
  std::vector<Cell> cells_;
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

void OutlineTracer::Reset(const BinaryImage& solid) {
  outline_ = outline(solid);
  columnCounts_.assign(static_cast<std::size_t>(solid.x), 0);
  countColumns(outline_, BitRect{0, 0, solid.x - 1, solid.y - 1}, +1, columnCounts_);
}

void OutlineTracer::Update(const BinaryImage& solid, BitRect changed) {
  if (solid.x != outline_.x || solid.y != outline_.y) {
    throw std::invalid_argument("OutlineTracer::Update: image is " + std::to_string(solid.x) + " x " +
                                std::to_string(solid.y) + ", the outline was built for " +
                                std::to_string(outline_.x) + " x " + std::to_string(outline_.y));
  }
  const BitRect grown = changed.Grown(1, solid.x, solid.y);
  if (grown.Empty()) return;
  countColumns(outline_, grown, -1, columnCounts_);
  outlineInRect(solid, outline_, grown);
  countColumns(outline_, grown, +1, columnCounts_);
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

Paths OutlineTracer::Trace() { return Walk(true); }

}  // namespace hf
