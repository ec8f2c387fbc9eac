/*
 * Checks the packed bit image and its conversions to and from RGBA8 pixels. Pixels are numbered
 * column + row * width, yet each row starts on a fresh 64-bit word, so the tests use widths around
 * 64 where the two layouts differ. Several conversion tests also run the ref:: form on the same
 * input and expect equal results.
 */
#include <gtest/gtest.h>

#include "terrain_forms.h"

namespace hf::test {
namespace {

TEST(BinaryImage, BitIndexIsColumnPlusRowTimesWidth) {
  BinaryImage b(70, 3);
  // Index 139 is column 69 of row 1, so the indexed write must be visible through the column and
  // row calls.
  b.Set(69 + 1 * 70, true);
  EXPECT_TRUE(b.Get(69, 1));
  EXPECT_EQ(b.Row(1)[1], std::uint64_t{1} << 5);  // column 69 = word 1, bit 5
  b.Set(69, 1, false);
  EXPECT_EQ(b.Count(), 0);
}

TEST(BinaryImage, FilledImageLeavesRowPaddingClear) {
  // Width 65 needs a second word per row with one bit in use; its other 63 bits must stay zero
  // even when the image starts filled.
  for (int w : {1, 63, 64, 65, 128}) {
    BinaryImage b(w, 2, true);
    EXPECT_EQ(b.Count(), 2LL * w) << w;
    EXPECT_EQ(b.Length, 2 * w);
    EXPECT_EQ(b.Row(1)[b.WordsPerRow() - 1] & ~b.LastWordMask(), 0u) << w;
  }
}

TEST(BinaryImage, CopiesDoNotShareBits) {
  BinaryImage a(4, 4, true);
  BinaryImage b = a;
  b.Set(5, false);
  EXPECT_TRUE(a.Get(5));
}

TEST(BinaryImage, BadSizesAreRefusedWithAMessage) {
  EXPECT_THROW(BinaryImage(-1, 4), std::invalid_argument);
  // 100000 * 100000 is 10^10 pixels, more than a 32-bit int Length can hold.
  EXPECT_THROW(BinaryImage(100000, 100000), std::invalid_argument);
  EXPECT_EQ(BinaryImage(0, 5).Length, 0);
}

PixelsRGBA8 picture(int w, int h, std::uint8_t alpha) {
  PixelsRGBA8 p{w, h, {}};
  for (int i = 0; i < w * h; ++i) {
    p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(i), 20, 30, alpha});
  }
  return p;
}

TEST(PixelConversion, AnyAlphaAboveZeroIsSolid) {
  for (auto from : {&BinaryImageFromPixels, &ref::BinaryImageFromPixels}) {
    EXPECT_EQ(from(picture(70, 3, 0)).Count(), 0);
    // 1/255 is the faintest 8-bit alpha; like 0.001 it counts as solid.
    EXPECT_EQ(from(picture(70, 3, 1)).Count(), 210);
    PixelsRGBA8 p = picture(70, 3, 0);
    // Pixel 141 is column 1 of row 2 (141 = 1 + 2 * 70), and + 3 picks its alpha byte.
    p.rgba[4 * 141 + 3] = 7;
    const BinaryImage b = from(p);
    EXPECT_EQ(b.Count(), 1);
    EXPECT_TRUE(b.Get(141));
  }
}

TEST(PixelConversion, ClearBitsBecomeTransparentKeepingTheirColour) {
  const BinaryImage b = drawImage({"#.#", ".##"});
  PixelsRGBA8 fast = picture(3, 2, 200);
  PixelsRGBA8 reference = fast;
  const PixelsRGBA8 before = fast;
  ApplyBinaryImageToPixels(fast, b);
  ref::ApplyBinaryImageToPixels(reference, b);
  EXPECT_EQ(fast.rgba, reference.rgba);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fast.rgba[4 * i + 3], b.Get(i) ? 200 : 0) << i;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(fast.rgba[4 * i + k], before.rgba[4 * i + k]);
  }
}

TEST(PixelConversion, RectangleFormTouchesOnlyItsRectangle) {
  const BinaryImage clear(70, 4);
  PixelsRGBA8 p = picture(70, 4, 255);
  // Both corners are inclusive, and columns 62 to 66 straddle the word boundary at 64.
  ApplyBinaryImageToPixels(p, clear, BitRect{62, 1, 66, 2});
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 70; ++c) {
      const bool inside = c >= 62 && c <= 66 && r >= 1 && r <= 2;
      EXPECT_EQ(p.rgba[4 * (c + r * 70) + 3], inside ? 0 : 255) << c << "," << r;
    }
  }
}

TEST(PixelConversion, MismatchedSizesAreRefusedAndLoseNothing) {
  PixelsRGBA8 p = picture(3, 3, 255);
  const PixelsRGBA8 before = p;
  EXPECT_THROW(ApplyBinaryImageToPixels(p, BinaryImage(3, 2)), std::invalid_argument);
  EXPECT_EQ(p.rgba, before.rgba);
  // Leaves 35 bytes where 3 * 3 * 4 = 36 are needed.
  p.rgba.pop_back();
  EXPECT_THROW(BinaryImageFromPixels(p), std::invalid_argument);
}

TEST(PixelConversion, BitImageViewIsOpaqueWhiteOnBlack) {
  const BinaryImage b = drawImage({"#.", ".#", "##"});
  const PixelsRGBA8 p = BinaryImageToPixels(b);
  EXPECT_EQ(p.rgba, ref::BinaryImageToPixels(b).rgba);
  const std::vector<std::uint8_t> white{255, 255, 255, 255}, black{0, 0, 0, 255};
  for (int i = 0; i < 6; ++i) {
    const std::vector<std::uint8_t> px(p.rgba.begin() + 4 * i, p.rgba.begin() + 4 * i + 4);
    EXPECT_EQ(px, b.Get(i) ? white : black) << i;
  }
}

}  // namespace
}  // namespace hf::test
