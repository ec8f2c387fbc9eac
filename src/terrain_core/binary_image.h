#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "terrain_core/pixels_rgba8.h"

namespace hf {

// The solid shape of a sprite: one bit per texture pixel, set where the pixel is at all opaque.
// Pixel (column c, row r) is bit c + r * x, row 0 at the bottom, the order of the texture's pixel
// array.
//
// Storage: each row starts on a fresh 64-bit word (WordsPerRow() words per row); bit c of a row lives
// in word c / 64 at bit c % 64. The padding bits past column x - 1 are always clear; every writer of
// words keeps them clear, which lets the word-parallel operations shift across the row end freely.
//
// Copies copy the bits: two records never share storage, so an operation that clears bits in place
// only ever touches the image it was given.
class BinaryImage {
 public:
  int x = 0;       // width in pixels (columns); read-only after construction
  int y = 0;       // height in pixels (rows); read-only after construction
  int Length = 0;  // x * y

  BinaryImage() = default;
  // All bits clear. Throws std::invalid_argument for a negative size.
  BinaryImage(int width, int height);
  // All bits equal to `value`.
  BinaryImage(int width, int height, bool value);
  // All bits clear, the words kept in `storage`: its memory is reused when it is large enough, so
  // one buffer can hold image after image of slightly different sizes without new memory.
  BinaryImage(int width, int height, std::vector<std::uint64_t>&& storage);
  // Hands over the memory of the words; the image is left 0 x 0.
  std::vector<std::uint64_t> TakeStorage();
  // The number of words an image of this size keeps.
  static std::size_t WordsFor(int width, int height) {
    return static_cast<std::size_t>((width + 63) / 64) * static_cast<std::size_t>(height);
  }

  bool Get(int i) const {
    const int r = i / x;
    const int c = i - r * x;
    return (words_[static_cast<std::size_t>(r) * wordsPerRow_ + (c >> 6)] >> (c & 63)) & 1u;
  }
  void Set(int i, bool v) {
    const int r = i / x;
    const int c = i - r * x;
    std::uint64_t& w = words_[static_cast<std::size_t>(r) * wordsPerRow_ + (c >> 6)];
    const std::uint64_t m = std::uint64_t{1} << (c & 63);
    w = v ? (w | m) : (w & ~m);
  }
  bool Get(int c, int r) const {
    return (words_[static_cast<std::size_t>(r) * wordsPerRow_ + (c >> 6)] >> (c & 63)) & 1u;
  }
  void Set(int c, int r, bool v) {
    std::uint64_t& w = words_[static_cast<std::size_t>(r) * wordsPerRow_ + (c >> 6)];
    const std::uint64_t m = std::uint64_t{1} << (c & 63);
    w = v ? (w | m) : (w & ~m);
  }

  // Word-level access for the fast operations.
  int WordsPerRow() const { return wordsPerRow_; }
  std::uint64_t* Row(int r) { return words_.data() + static_cast<std::size_t>(r) * wordsPerRow_; }
  const std::uint64_t* Row(int r) const { return words_.data() + static_cast<std::size_t>(r) * wordsPerRow_; }
  std::span<std::uint64_t> Words() { return words_; }
  std::span<const std::uint64_t> Words() const { return words_; }
  // Mask of the columns that exist in the last word of a row (all ones when x is a multiple of 64).
  std::uint64_t LastWordMask() const { return lastWordMask_; }

  // Number of set bits.
  long long Count() const;

  friend bool operator==(const BinaryImage& a, const BinaryImage& b) {
    return a.x == b.x && a.y == b.y && a.words_ == b.words_;
  }

 private:
  int wordsPerRow_ = 0;
  std::uint64_t lastWordMask_ = 0;
  std::vector<std::uint64_t> words_;
};

// An inclusive rectangle of pixels; empty when minX > maxX or minY > maxY.
struct BitRect {
  int minX = 0;
  int minY = 0;
  int maxX = -1;
  int maxY = -1;

  bool Empty() const { return minX > maxX || minY > maxY; }
  // This rectangle grown by `n` pixels on every side and clipped to a width x height image.
  BitRect Grown(int n, int width, int height) const;
  friend bool operator==(const BitRect&, const BitRect&) = default;
};

// Texture side. Solid is "alpha above zero"; with 8-bit alpha that is alpha != 0.
// Throws std::invalid_argument when the buffer does not hold width * height * 4 bytes.
BinaryImage BinaryImageFromPixels(const PixelsRGBA8& pixels);
// The same from raw RGBA8 bytes in pixel-array order (`width` * `height` * 4 of them).
BinaryImage BinaryImageFromRGBA(const std::uint8_t* rgba, int width, int height);
// Rows `first` to `last` of `b` (clipped to it) read from `rgba`, a whole picture of b's size in
// pixel-array order: for a picture read band by band as it is made, while its rows are in the
// cache. Touches only those rows' words, so separate bands may be read at the same time.
void BinaryImageRowsFromRGBA(BinaryImage& b, const std::uint8_t* rgba, int first, int last);
// Makes every pixel whose bit is clear transparent (alpha 0), keeping its colour. Writes `pixels`
// in place; the caller copies first when the original must survive. Throws std::invalid_argument,
// leaving the pixels untouched, when the sizes differ.
void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b);
// The same restricted to `rect` (clipped to the image): after a crater only its box can change.
void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b, BitRect rect);
// Opaque white where set, opaque black where clear (a diagnostic view).
PixelsRGBA8 BinaryImageToPixels(const BinaryImage& b);

}  // namespace hf
