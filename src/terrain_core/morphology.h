#pragma once

#include <cmath>

#include "terrain_core/binary_image.h"

namespace hf {

// Pixel operations on bit images. Each builds a fresh result and never writes its inputs, except
// where a name says "in place". All work a 64-bit word (64 pixels of a row) at a time.

// Result bit set exactly when all eight neighbours exist and are set in `b`; the pixel's own bit is
// not looked at. The outermost ring always comes out clear.
BinaryImage erosion(const BinaryImage& b);
// Result bit set exactly when at least one of its eight neighbours is set in `b` (a pixel never
// sets itself).
BinaryImage dilation(const BinaryImage& b);
// dilation(erosion(b)): drops everything too thin to hold a 3 x 3 block.
BinaryImage tidyBinaryImage(const BinaryImage& b);
// Rows `first` to `last` (clipped to the image) of tidyBinaryImage(b) written into `out`, which
// must have b's size (std::invalid_argument otherwise); its other rows are left alone. Reads only
// `b`, so separate runs of rows of one picture can be tidied at the same time.
void tidyRows(const BinaryImage& b, BinaryImage& out, int first, int last);
// Per-bit exclusive or over b1's bits. `b2` must hold at least as many bits as `b1`; otherwise
// throws std::invalid_argument.
BinaryImage subtraction(const BinaryImage& b1, const BinaryImage& b2);
// The outline image, subtraction(b, erosion(b)), in one pass.
BinaryImage outline(const BinaryImage& b);

// Region-bounded forms for craters. A change of `b` inside a rectangle R changes its erosion and its
// outline only inside R grown by one pixel, so after clearing a disc the cached images are brought
// up to date by recomputing that grown rectangle alone. These rewrite the bits of `out` inside
// `rect` (clipped to the image) from `b` and leave the rest of `out` alone; `out` must have b's size
// (std::invalid_argument otherwise).
void erosionInRect(const BinaryImage& b, BinaryImage& out, BitRect rect);
void outlineInRect(const BinaryImage& b, BinaryImage& out, BitRect rect);

// The crater test for pixel (i, j): its centre lies within `radius` of (cx, cy), edge included.
// Float arithmetic throughout, the precision craters are cut in; every crater path uses this one
// expression so that the bounded and the full scans agree bit for bit.
inline bool insideCrater(int i, int j, float cx, float cy, int radius) {
  const float dx = static_cast<float>(i) - cx;
  const float dy = static_cast<float>(j) - cy;
  return std::sqrt(dx * dx + dy * dy) <= static_cast<float>(radius);
}

// Clears, in place, every bit (i, j) of `b` with insideCrater(i, j, cx, cy, radius), visiting only
// the disc's bounding rectangle. Returns the clipped rectangle of pixels inside the disc (empty when
// the disc misses the image): the only pixels whose bits may have changed.
BitRect clearDisc(BinaryImage& b, float cx, float cy, int radius);

}  // namespace hf
