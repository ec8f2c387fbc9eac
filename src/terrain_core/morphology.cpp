#include "terrain_core/morphology.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace hf {

namespace {

using Word = std::uint64_t;

// Bit c of the result holds the row's bit c - 1: the left neighbour of every pixel of word w.
inline Word leftOf(const Word* row, int w) { return (row[w] << 1) | (w > 0 ? row[w - 1] >> 63 : 0); }
// Bit c of the result holds the row's bit c + 1: the right neighbour. Column x - 1 reads a padding
// bit, which is always clear, so the image edge counts as clear without a test.
inline Word rightOf(const Word* row, int w, int wordsPerRow) {
  return (row[w] >> 1) | (w + 1 < wordsPerRow ? row[w + 1] << 63 : 0);
}

// Eroded word w of row r (rows 0 and y - 1 erode to clear: their pixels lack a neighbour row).
inline Word erodedWord(const BinaryImage& b, int r, int w) {
  if (r == 0 || r == b.y - 1) return 0;
  const int n = b.WordsPerRow();
  const Word* up = b.Row(r + 1);
  const Word* cur = b.Row(r);
  const Word* down = b.Row(r - 1);
  Word e = up[w] & down[w];
  if (!e) return 0;
  e &= leftOf(up, w) & rightOf(up, w, n) & leftOf(down, w) & rightOf(down, w, n) & leftOf(cur, w) &
       rightOf(cur, w, n);
  return e;
}

// Dilated word w of the row `cur`, between the rows `down` and `up` (null past the image's edge).
inline Word dilatedWord(const Word* down, const Word* cur, const Word* up, int w, int n) {
  Word d = leftOf(cur, w) | rightOf(cur, w, n);
  if (up) d |= up[w] | leftOf(up, w) | rightOf(up, w, n);
  if (down) d |= down[w] | leftOf(down, w) | rightOf(down, w, n);
  return d;
}

inline Word dilatedWord(const BinaryImage& b, int r, int w) {
  return dilatedWord(r > 0 ? b.Row(r - 1) : nullptr, b.Row(r), r + 1 < b.y ? b.Row(r + 1) : nullptr, w,
                     b.WordsPerRow());
}

// Mask of the bits of word w that fall in columns lo..hi.
inline Word columnMask(int w, int lo, int hi) {
  const int a = std::max(lo - w * 64, 0);
  const int z = std::min(hi - w * 64, 63);
  if (a > z) return 0;
  const Word top = (z == 63) ? ~Word{0} : (Word{1} << (z + 1)) - 1;
  return top & ~((Word{1} << a) - 1);
}

void requireSameSize(const BinaryImage& b, const BinaryImage& out, const char* what) {
  if (b.x != out.x || b.y != out.y) {
    throw std::invalid_argument(std::string(what) + ": images differ in size (" + std::to_string(b.x) + " x " +
                                std::to_string(b.y) + " and " + std::to_string(out.x) + " x " +
                                std::to_string(out.y) + ")");
  }
}

template <typename F>
BinaryImage wordwise(const BinaryImage& b, F f) {
  BinaryImage out(b.x, b.y);
  const int n = out.WordsPerRow();
  if (n == 0) return out;
  for (int r = 0; r < b.y; ++r) {
    Word* row = out.Row(r);
    for (int w = 0; w < n; ++w) row[w] = f(r, w);
    row[n - 1] &= out.LastWordMask();
  }
  return out;
}

template <typename F>
void wordwiseInRect(const BinaryImage& b, BinaryImage& out, BitRect rect, F f) {
  rect = rect.Grown(0, b.x, b.y);
  if (rect.Empty()) return;
  for (int r = rect.minY; r <= rect.maxY; ++r) {
    Word* row = out.Row(r);
    for (int w = rect.minX >> 6; w <= rect.maxX >> 6; ++w) {
      const Word m =
          columnMask(w, rect.minX, rect.maxX) & (w == b.WordsPerRow() - 1 ? b.LastWordMask() : ~Word{0});
      row[w] = (row[w] & ~m) | (f(r, w) & m);
    }
  }
}

}  // namespace

BinaryImage erosion(const BinaryImage& b) {
  return wordwise(b, [&](int r, int w) { return erodedWord(b, r, w); });
}

BinaryImage dilation(const BinaryImage& b) {
  return wordwise(b, [&](int r, int w) { return dilatedWord(b, r, w); });
}

BinaryImage tidyBinaryImage(const BinaryImage& b) {
  BinaryImage out(b.x, b.y);
  tidyRows(b, out, 0, b.y - 1);
  return out;
}

void tidyRows(const BinaryImage& b, BinaryImage& out, int first, int last) {
  requireSameSize(b, out, "tidyRows");
  first = std::max(first, 0);
  last = std::min(last, b.y - 1);
  const int n = b.WordsPerRow();
  if (first > last || n == 0) return;
  // The eroded rows around the current one, three at a time (row r in slot (r + 1) % 3), made
  // as they come: a row of the result needs the eroded rows beside it, and nothing else.
  std::vector<Word> ring(static_cast<std::size_t>(3 * n));
  auto slot = [&](int r) { return ring.data() + static_cast<std::size_t>((r + 1) % 3) * n; };
  auto erode = [&](int r) {
    Word* e = slot(r);
    for (int w = 0; w < n; ++w) e[w] = erodedWord(b, r, w);
    e[n - 1] &= b.LastWordMask();
  };
  if (first > 0) erode(first - 1);
  erode(first);
  for (int r = first; r <= last; ++r) {
    if (r + 1 < b.y) erode(r + 1);
    const Word* down = r > 0 ? slot(r - 1) : nullptr;
    const Word* up = r + 1 < b.y ? slot(r + 1) : nullptr;
    const Word* cur = slot(r);
    Word* row = out.Row(r);
    for (int w = 0; w < n; ++w) row[w] = dilatedWord(down, cur, up, w, n);
    row[n - 1] &= out.LastWordMask();
  }
}

BinaryImage subtraction(const BinaryImage& b1, const BinaryImage& b2) {
  if (b2.Length < b1.Length) {
    throw std::invalid_argument("subtraction: the second image has " + std::to_string(b2.Length) +
                                " bits, fewer than the first's " + std::to_string(b1.Length));
  }
  if (b1.x == b2.x) {
    // Same row layout: bit i of both lies at the same word and bit.
    return wordwise(b1, [&](int r, int w) { return b1.Row(r)[w] ^ b2.Row(r)[w]; });
  }
  BinaryImage out(b1.x, b1.y);
  for (int i = 0; i < b1.Length; ++i) out.Set(i, b1.Get(i) != b2.Get(i));
  return out;
}

BinaryImage outline(const BinaryImage& b) {
  return wordwise(b, [&](int r, int w) { return b.Row(r)[w] ^ erodedWord(b, r, w); });
}

void erosionInRect(const BinaryImage& b, BinaryImage& out, BitRect rect) {
  requireSameSize(b, out, "erosionInRect");
  wordwiseInRect(b, out, rect, [&](int r, int w) { return erodedWord(b, r, w); });
}

void outlineInRect(const BinaryImage& b, BinaryImage& out, BitRect rect) {
  requireSameSize(b, out, "outlineInRect");
  wordwiseInRect(b, out, rect, [&](int r, int w) { return b.Row(r)[w] ^ erodedWord(b, r, w); });
}

BitRect clearDisc(BinaryImage& b, float cx, float cy, int radius) {
  BitRect hit;  // empty
  if (b.x < 1 || b.y < 1 || radius < 0 || !std::isfinite(cx) || !std::isfinite(cy)) return hit;
  // Rows that can hold a pixel of the disc, with a two-pixel margin for float rounding; the exact
  // test below decides. Doubles keep far-away centres from overflowing the int conversion.
  const double r = radius;
  const double rowLo = std::max(0.0, std::floor(double{cy} - r) - 2.0);
  const double rowHi = std::min(double(b.y - 1), std::ceil(double{cy} + r) + 2.0);
  if (rowLo > rowHi) return hit;
  const int last = b.x - 1;
  // The columns nearest the centre: along a row the distance only grows away from cx (each float
  // step is monotone), so a row holds disc pixels exactly when one of these two does, and those
  // pixels form one unbroken span.
  const double fx = std::floor(double{cx});
  const int near0 = static_cast<int>(std::clamp(fx, 0.0, double(last)));
  const int near1 = static_cast<int>(std::clamp(fx + 1.0, 0.0, double(last)));
  for (int j = static_cast<int>(rowLo); j <= static_cast<int>(rowHi); ++j) {
    int seed;
    if (insideCrater(near0, j, cx, cy, radius)) {
      seed = near0;
    } else if (insideCrater(near1, j, cx, cy, radius)) {
      seed = near1;
    } else {
      continue;
    }
    const double dy = double(j) - double{cy};
    const double half = std::sqrt(std::max(0.0, r * r - dy * dy));
    // Start from the estimated ends and walk to the exact ones.
    int lo = static_cast<int>(std::clamp(std::floor(double{cx} - half), 0.0, double(seed)));
    if (insideCrater(lo, j, cx, cy, radius)) {
      while (lo > 0 && insideCrater(lo - 1, j, cx, cy, radius)) --lo;
    } else {
      while (!insideCrater(lo + 1, j, cx, cy, radius)) ++lo;
      ++lo;
    }
    int hi = static_cast<int>(std::clamp(std::ceil(double{cx} + half), double(seed), double(last)));
    if (insideCrater(hi, j, cx, cy, radius)) {
      while (hi < last && insideCrater(hi + 1, j, cx, cy, radius)) ++hi;
    } else {
      while (!insideCrater(hi - 1, j, cx, cy, radius)) --hi;
      --hi;
    }
    Word* row = b.Row(j);
    for (int w = lo >> 6; w <= hi >> 6; ++w) row[w] &= ~columnMask(w, lo, hi);
    if (hit.Empty()) {
      hit = BitRect{lo, j, hi, j};
    } else {
      hit.minX = std::min(hit.minX, lo);
      hit.maxX = std::max(hit.maxX, hi);
      hit.maxY = j;
    }
  }
  return hit;
}

}  // namespace hf
