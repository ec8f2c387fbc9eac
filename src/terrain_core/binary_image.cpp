/*
 * Stores a bit image as 64-bit words and converts between it and RGBA8 pixels. Both other sizing
 * constructors delegate to the one that takes a storage vector, which checks the size and sets the
 * row layout the rest relies on. Reading packs alpha into words row by row; applying goes the
 * other way and zeroes alpha where a bit is clear. Padding bits past the last column must stay
 * clear, because counting and word-level work read whole words.
 */
#include "terrain_core/binary_image.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>
#include <utility>

namespace hf {

BinaryImage::BinaryImage(int width, int height) : BinaryImage(width, height, std::vector<std::uint64_t>{}) {}

BinaryImage::BinaryImage(int width, int height, std::vector<std::uint64_t>&& storage) {
  if (width < 0 || height < 0) {
    throw std::invalid_argument("BinaryImage: size must not be negative, got " + std::to_string(width) + " x " +
                                std::to_string(height));
  }
  // The product is taken in 64 bits before the test, since Length and pixel indices are int and
  // 50000 x 50000 would already overflow one.
  if (static_cast<long long>(width) * height > 0x7fffffffLL) {
    throw std::invalid_argument("BinaryImage: " + std::to_string(width) + " x " + std::to_string(height) +
                                " has more pixels than an index can hold");
  }
  x = width;
  y = height;
  Length = width * height;
  wordsPerRow_ = (width + 63) / 64;
  // A width of 70 gives 2 words and, with 70 % 64 = 6, a mask of 0x3F. Multiples of 64 need their
  // own case: the shift formula would give 0 for them.
  lastWordMask_ = (width % 64 == 0) ? ~std::uint64_t{0} : (std::uint64_t{1} << (width % 64)) - 1;
  words_ = std::move(storage);
  // Assigning after the move zeroes whatever the old buffer held and allocates only when its
  // capacity is too small.
  words_.assign(WordsFor(width, height), 0);
}

std::vector<std::uint64_t> BinaryImage::TakeStorage() {
  std::vector<std::uint64_t> words = std::move(words_);
  // A moved-from vector has unspecified contents, so it is emptied to match the zeroed sizes.
  words_.clear();
  x = y = Length = wordsPerRow_ = 0;
  lastWordMask_ = 0;
  return words;
}

BinaryImage::BinaryImage(int width, int height, bool value) : BinaryImage(width, height) {
  // A zero-width image has no last word, so the mask write below would land before the row.
  if (!value || wordsPerRow_ == 0) return;
  for (int r = 0; r < y; ++r) {
    std::uint64_t* row = Row(r);
    std::fill(row, row + wordsPerRow_, ~std::uint64_t{0});
    row[wordsPerRow_ - 1] = lastWordMask_;
  }
}

long long BinaryImage::Count() const {
  long long n = 0;
  // Whole words are counted without masking, which is right only while padding bits are clear.
  for (std::uint64_t w : words_) n += std::popcount(w);
  return n;
}

BitRect BitRect::Grown(int n, int width, int height) const {
  // Without this, growing the default empty rectangle by 2 would yield columns 0 to 1, a real
  // area.
  if (Empty()) return *this;
  // A rectangle wholly outside the image comes out empty: minX 12 at width 10 keeps 12 while maxX
  // becomes 9. With n = 0 this is a plain clip.
  BitRect g{std::max(0, minX - n), std::max(0, minY - n), std::min(width - 1, maxX + n),
            std::min(height - 1, maxY + n)};
  return g;
}

namespace {

void requireSameSize(const PixelsRGBA8& pixels, const BinaryImage& b, const char* what) {
  if (pixels.width != b.x || pixels.height != b.y) {
    throw std::invalid_argument(std::string(what) + ": pixels are " + std::to_string(pixels.width) + " x " +
                                std::to_string(pixels.height) + " but the bit image is " + std::to_string(b.x) +
                                " x " + std::to_string(b.y));
  }
  if (pixels.rgba.size() != static_cast<std::size_t>(b.Length) * 4) {
    throw std::invalid_argument(std::string(what) + ": pixel buffer holds " + std::to_string(pixels.rgba.size()) +
                                " bytes, expected " + std::to_string(static_cast<std::size_t>(b.Length) * 4));
  }
}

}  // namespace

BinaryImage BinaryImageFromPixels(const PixelsRGBA8& pixels) {
  // Negative sizes are tested first because the casts to size_t would turn them into huge values.
  if (pixels.width < 0 || pixels.height < 0 ||
      pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4) {
    throw std::invalid_argument("BinaryImageFromPixels: a " + std::to_string(pixels.width) + " x " +
                                std::to_string(pixels.height) + " picture needs " +
                                std::to_string(static_cast<long long>(pixels.width) * pixels.height * 4) +
                                " bytes, got " + std::to_string(pixels.rgba.size()));
  }
  return BinaryImageFromRGBA(pixels.rgba.data(), pixels.width, pixels.height);
}

namespace {
// Bit k of the result is set when pixel k of the 64 (or `n` < 64) starting at `p` has alpha > 0.
inline std::uint64_t AlphaWord(const std::uint8_t* p, int n) {
  std::uint64_t word = 0;
  int k = 0;
#if defined(__SSE2__)
  // Four pixels at a time: alpha is the top byte of each little-endian 32-bit pixel.
  const __m128i zero = _mm_setzero_si128();
  for (; k + 4 <= n; k += 4) {
    __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * k));
    __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(px, 24), zero);
    // The compare marks transparent lanes, so the mask is inverted, and 0xF drops the upper ones
    // that brings in. Alphas 0, 9, 0, 255 give clear 0101 and solid 1010.
    std::uint64_t solid = static_cast<std::uint64_t>(~_mm_movemask_ps(_mm_castsi128_ps(clear)) & 0xF);
    word |= solid << k;
  }
#endif
  // Takes the up to three pixels left over, or all of them when SSE2 is not available.
  for (; k < n; ++k) word |= std::uint64_t{p[4 * k + 3] != 0} << k;
  return word;
}
}  // namespace

BinaryImage BinaryImageFromRGBA(const std::uint8_t* rgba, int width, int height) {
  BinaryImage b(width, height);
  BinaryImageRowsFromRGBA(b, rgba, 0, b.y - 1);
  return b;
}

void BinaryImageRowsFromRGBA(BinaryImage& b, const std::uint8_t* rgba, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, b.y - 1);
  for (int r = first; r <= last; ++r) {
    std::uint64_t* row = b.Row(r);
    // The offset counts from row 0 of the whole picture, so a band's caller still passes the
    // picture's start.
    const std::uint8_t* p = rgba + static_cast<std::size_t>(r) * static_cast<std::size_t>(b.x) * 4;
    for (int w = 0; w < b.WordsPerRow(); ++w) {
      // At width 70 the second word reads 6 pixels; its other 58 bits come back zero, which keeps
      // the padding clear.
      const int n = std::min(64, b.x - w * 64);
      row[w] = AlphaWord(p, n);
      p += 4 * n;
    }
  }
}

void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b) {
  ApplyBinaryImageToPixels(pixels, b, BitRect{0, 0, b.x - 1, b.y - 1});
}

void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b, BitRect rect) {
  // Checked before any write, so a mismatch throws with the pixels unchanged.
  requireSameSize(pixels, b, "ApplyBinaryImageToPixels");
  rect = rect.Grown(0, b.x, b.y);
  if (rect.Empty()) return;
  for (int r = rect.minY; r <= rect.maxY; ++r) {
    const std::uint64_t* row = b.Row(r);
    std::uint8_t* line = pixels.rgba.data() + static_cast<std::size_t>(r) * b.x * 4;
    // Visit only the clear bits of the rectangle, a word at a time.
    for (int w = rect.minX >> 6; w <= rect.maxX >> 6; ++w) {
      std::uint64_t clear = ~row[w];
      const int lo = std::max(rect.minX - w * 64, 0);
      const int hi = std::min(rect.maxX - w * 64, 63);
      // For columns 60 to 70, word 0 keeps bits 60 to 63 and word 1 bits 0 to 6. Bit 63 is a
      // separate case because shifting by 64 is undefined.
      std::uint64_t span = (hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi + 1)) - 1);
      span &= ~((std::uint64_t{1} << lo) - 1);
      // Inverting the row also set its padding bits; the span removes them, or alpha would be
      // written beyond the row's end.
      clear &= span;
      while (clear) {
        const int c = w * 64 + std::countr_zero(clear);
        line[4 * c + 3] = 0;
        // Drops the lowest set bit, so the loop runs once per clear pixel.
        clear &= clear - 1;
      }
    }
  }
}

PixelsRGBA8 BinaryImageToPixels(const BinaryImage& b) {
  PixelsRGBA8 out{b.x, b.y, std::vector<std::uint8_t>(static_cast<std::size_t>(b.Length) * 4)};
  std::uint8_t* p = out.rgba.data();
  for (int r = 0; r < b.y; ++r) {
    const std::uint64_t* row = b.Row(r);
    for (int c = 0; c < b.x; ++c, p += 4) {
      const std::uint8_t v = ((row[c >> 6] >> (c & 63)) & 1u) ? 255 : 0;
      p[0] = v;
      p[1] = v;
      p[2] = v;
      p[3] = 255;
    }
  }
  return out;
}

}  // namespace hf
