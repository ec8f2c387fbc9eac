/*
 * Converts between RGBA pixels and a bitmap of set and clear cells, reshapes the bitmap with
 * neighbourhood operations, and extracts contours and connected islands from it. Cells are
 * addressed by one row-major index, x + y * width, which the functions here share. Tracing repeats
 * a cycle: find a set pixel, walk from it while clearing what was visited, and stop once nothing
 * is set, so the bitmap passed in is used up. The island search runs a similar cycle with a flood
 * fill, but on a copy. Raw paths are thinned to their significant corners at the end.
 */
#include "terrain_reference.h"

#include <algorithm>
#include <cmath>

namespace hf::ref {

namespace {

// The eight surrounding cells as (x, y) steps. The centre is absent, so erosion and dilation
// decide from neighbours alone.
constexpr int kOffsets[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

// Inverse of indexOf and needs a width above zero. With width 5, index 13 becomes (3, 2), and 3 +
// 5 * 2 gives 13 again.
Point pointOf(const BinaryImage& b, int index) {
  return Point{static_cast<float>(index % b.x), static_cast<float>(index / b.x)};
}

int indexOf(const BinaryImage& b, const Point& p) { return static_cast<int>(p.x) + b.x * static_cast<int>(p.y); }

}  // namespace

BinaryImage BinaryImageFromPixels(const PixelsRGBA8& pixels) {
  BinaryImage b(pixels.width, pixels.height);
  for (int i = 0; i < b.Length; ++i) {
    const float alpha = pixels.rgba[4 * static_cast<std::size_t>(i) + 3] / 255.0f;
    // Any non-zero alpha counts as set, even 1 out of 255; colour plays no part.
    b.Set(i, alpha > 0.0f);
  }
  return b;
}

void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b) {
  for (int i = 0; i < b.Length; ++i) {
    // Only alpha is zeroed, so the colour survives under the cleared pixel, and set cells never
    // restore alpha. The pixel buffer must cover b.Length cells.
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
      // Clear cells become opaque black, so the result shows the bitmap as colour, not as
      // transparency.
      out.rgba[p + 3] = 255;
    }
  }
  return out;
}

BinaryImage erosion(const BinaryImage& b) {
  BinaryImage result(b.x, b.y, true);
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      for (const auto& o : kOffsets) {
        const int ni = i + o[0];
        const int nj = j + o[1];
        // Cells beyond the edge count as clear, so every pixel on the image border is cleared. The
        // bounds tests must come before Get.
        if (ni < 0 || ni >= b.x || nj < 0 || nj >= b.y || !b.Get(ni + nj * b.x)) {
          result.Set(i + j * b.x, false);
        }
      }
    }
  }
  return result;
}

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

// The order matters: eroding first drops parts too thin to hold a pixel with eight set neighbours,
// and dilating then grows back what remains.
BinaryImage tidyBinaryImage(const BinaryImage& b) { return ref::dilation(ref::erosion(b)); }

BinaryImage subtraction(const BinaryImage& b1, const BinaryImage& b2) {
  BinaryImage result(b1.x, b1.y);
  for (int i = 0; i < b1.x; ++i) {
    for (int j = 0; j < b1.y; ++j) {
      const int k = i + j * b1.x;
      // This is a symmetric difference: a cell set only in b2 also ends up set. Both images need
      // the same dimensions.
      result.Set(k, b1.Get(k) != b2.Get(k));
    }
  }
  return result;
}

// Because erosion clears the image border, set pixels lying on that border always belong to the
// outline.
BinaryImage outline(const BinaryImage& b) { return ref::subtraction(b, ref::erosion(b)); }

void clearDisc(BinaryImage& b, float cx, float cy, int radius) {
  if (b.x < 1) return;
  for (int i = 0; i < b.x; ++i) {
    for (int j = 0; j < b.y; ++j) {
      const float di = static_cast<float>(i) - cx;
      const float dj = static_cast<float>(j) - cy;
      // The rim is included: with radius 5, a pixel offset by (3, 4) is at distance 5 and is
      // cleared.
      if (std::sqrt(di * di + dj * dj) <= static_cast<float>(radius)) b.Set(i + j * b.x, false);
    }
  }
}

// Scans column by column, so the result is the set pixel with the lowest x and, within that
// column, the lowest y.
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

// Tries y + 1, x + 1, y - 1, then x - 1; diagonals are not followed. The column tests stop a step
// from wrapping into the next row. On failure pos is left untouched.
bool nextPos(const BinaryImage& b, int& pos, int prevPos) {
  const int p = prevPos;
  const int column = p % b.x;
  if (p + b.x < b.Length && b.Get(p + b.x)) {
    pos = p + b.x;
    return true;
  }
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

bool nextPos(const BinaryImage& b, int& pos, int& currPos, int& prevPos) {
  const int c = currPos;
  const int q = prevPos;
  const int column = c % b.x;
  int found = -1;
  // Excluding the previous pixel stops the second step of a walk from closing straight back onto
  // the start, which is still set.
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

// Returns the highest index, from start down to 2, whose point still has a set neighbour other
// than its predecessor, or -1 when there is none.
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

std::optional<Path> getPath(BinaryImage& b, int startPos) {
  Path path;
  path.push_back(pointOf(b, startPos));
  int curr = startPos;
  int prev = startPos;
  int pos = 0;
  // A pixel with no set neighbour forms no path, but must still be cleared or getRawPaths would
  // find it forever.
  if (!ref::nextPos(b, pos, startPos)) {
    b.Set(startPos, false);
    return std::nullopt;
  }
  while (true) {
    if (ref::nextPos(b, pos, curr, prev)) {
      path.push_back(pointOf(b, curr));
      // The start stays set until the walk reaches it again, which is how a loop closes. A 2x2
      // block gives (0,0), (0,1), (1,1), (1,0), (0,0).
      b.Set(curr, false);
      if (curr == startPos) return path;
    } else {
      const int k = ref::backTrack(b, path, static_cast<int>(path.size()) - 1);
      if (k == -1) return path;
      // Drops the dead-end branch after point k. Its pixels are already cleared, so the walk
      // cannot enter it again.
      path.erase(path.begin() + k + 1, path.end());
      curr = indexOf(b, path[k]);
      prev = indexOf(b, path[k - 1]);
    }
  }
}

Path simplify(const BinaryImage& /*b*/, const Path& path) {
  if (path.empty()) return {};
  Path first;
  first.push_back(path[0]);
  for (int i = 1; i <= static_cast<int>(path.size()) - 2; ++i) {
    // Keeps only corners: on a straight run the points before and after share an x or a y.
    if (path[i - 1].x != path[i + 1].x && path[i - 1].y != path[i + 1].y) first.push_back(path[i]);
  }
  const int count = static_cast<int>(first.size());
  std::vector<float> weight(first.size(), 0.0f);
  for (int j = 1; j <= count - 2; ++j) {
    const float ax = first[j - 1].x - first[j].x, ay = first[j - 1].y - first[j].y;
    const float bx = first[j].x - first[j + 1].x, by = first[j].y - first[j + 1].y;
    // Half the product of the two adjoining segment lengths. A one-by-one stair step weighs 0.5
    // and goes, one by two weighs exactly 1 and goes too, one by three weighs 1.5 and stays.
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

Paths getRawPaths(BinaryImage& b) {
  Paths paths;
  int s = 0;
  // Ends because each getPath call clears at least one pixel. An open path leaves its start set,
  // so that pixel is found again later.
  while (ref::findStartPos(b, s)) {
    std::optional<Path> p = ref::getPath(b, s);
    if (p) paths.push_back(*p);
  }
  return paths;
}

Paths getPaths(BinaryImage& b) {
  Paths paths = ref::getRawPaths(b);
  for (Path& p : paths) p = ref::simplify(b, p);
  return paths;
}

PixelsRGBA8 PathsToPixels(const BinaryImage& b, const Paths& paths) {
  const std::uint8_t palette[5][4] = {
      {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 235, 4, 255}};
  PixelsRGBA8 out{b.x, b.y, std::vector<std::uint8_t>(static_cast<std::size_t>(b.Length) * 4, 0)};
  // Only the first five paths are drawn, one colour each; where they overlap, the later one wins.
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
  b.Set(pos, false);
  std::vector<Frame> stack{{pos, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const int p = f.pos;
    const int column = p % b.x;
    int callee = -1;
    while (callee < 0 && f.next < 4) {
      // The counter advances before any push, since growing the stack can invalidate f.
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
    // Clearing on entry, not on return, keeps a pixel from being listed twice.
    b.Set(callee, false);
    stack.push_back({callee, 0});
  }
}

std::vector<std::vector<int>> islandPixels(const BinaryImage& b) {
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
    // Every list has at least the pixel the search found, so pixels[0] exists and can seed the
    // bounds.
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
