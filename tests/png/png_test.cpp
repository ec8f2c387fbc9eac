// The picture reader and writer: what is written is read back pixel for pixel, and a picture from
// outside that is not whole, not a PNG, or larger than allowed is refused with one line naming it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/png/png_reader.h"
#include "platform/png/png_writer.h"

namespace hf {
namespace {

// A w x h picture in which every pixel differs from its neighbours, alpha included.
std::vector<std::uint8_t> Pattern(int w, int h) {
  // Four bytes per pixel in row order. The size is widened before multiplying, so the product is
  // not computed in int.
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  // The cast keeps the low eight bits: byte 7 is 7 * 37 + 7 / 5 = 260, stored as 4. The values
  // depend only on the index, so a test can call Pattern again for the expected pixels.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + i / 5);
  return px;
}

// EXPECT rather than ASSERT, because gtest's fatal checks need a function returning void. A failed
// encode is recorded and the test goes on with whatever is in png.
std::vector<std::uint8_t> Encoded(int w, int h) {
  std::vector<std::uint8_t> png;
  std::string error;
  EXPECT_TRUE(EncodePng(w, h, Pattern(w, h), png, error)) << error;
  return png;
}

// Only builds the name and creates nothing. The process id keeps test runs going on at the same
// time out of each other's files.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("hf-png-test-" + std::to_string(::getpid()) + "-" + name);
}

TEST(Png, WhatIsWrittenIsReadBackPixelForPixelInMemoryAndOnDisk) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 33}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const PngRead back = DecodePng(Encoded(w, h), "memory");
    // Must stop the test here on failure, since the next lines dereference the image.
    ASSERT_TRUE(back.image) << back.error;
    EXPECT_EQ(back.image->width, w);
    EXPECT_EQ(back.image->height, h);
    EXPECT_EQ(back.image->rgba, Pattern(w, h));

    const std::filesystem::path file = TempPath("round.png");
    std::string error;
    ASSERT_TRUE(SavePngFile(file, w, h, Pattern(w, h), error)) << error;
    const PngRead fromDisk = ReadPngFile(file);
    // Removed before the check below, which may leave the test early and would then leave the file
    // behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(fromDisk.image) << fromDisk.error;
    EXPECT_EQ(fromDisk.image->rgba, Pattern(w, h));
  }
}

TEST(Png, PicturesThatAreNotWholeOrTooLargeAreRefusedWithALineNamingThem) {
  const std::vector<std::uint8_t> good = Encoded(40, 20);
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<std::uint8_t> damaged = good;
  damaged[damaged.size() / 2] ^= 0x5a;  // inside the picture data: its checksum no longer holds
  const std::string text = "not a picture at all";
  const std::vector<std::uint8_t> notPng(text.begin(), text.end());
  PngLimits narrow;
  // Only the width of the 40 x 20 picture breaks this limit.
  narrow.maxSide = 32;
  PngLimits few;
  // One less than the 40 * 20 = 800 pixels of the picture.
  few.maxPixels = 799;

  struct Case {
    const char* what;
    // A reference, so the vectors above have to outlive the table.
    const std::vector<std::uint8_t>& bytes;
    PngLimits limits;
  };
  const Case cases[] = {
      {"not a PNG", notPng, {}},
      {"cut off", cut, {}},
      {"damaged", damaged, {}},
      {"wider than allowed", good, narrow},
      {"more pixels than allowed", good, few},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PngRead r = DecodePng(c.bytes, "ground.png", c.limits);
    EXPECT_FALSE(r.image);
    EXPECT_NE(r.error.find("\"ground.png\""), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
  }
  // At the limits themselves the picture is read.
  PngLimits exact;
  exact.maxSide = 40;
  exact.maxPixels = 800;
  EXPECT_TRUE(DecodePng(good, "ground.png", exact).image);

  // A file is measured before it is read.
  const std::filesystem::path file = TempPath("large.png");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // file is read.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  PngLimits small;
  // One byte too few for the file, then exactly its size, so both sides of the limit are tried.
  small.maxFileBytes = good.size() - 1;
  const PngRead large = ReadPngFile(file, small);
  small.maxFileBytes = good.size();
  const PngRead fits = ReadPngFile(file, small);
  std::filesystem::remove(file);
  EXPECT_FALSE(large.image);
  EXPECT_NE(large.error.find(file.string()), std::string::npos) << large.error;
  EXPECT_TRUE(fits.image) << fits.error;
}

TEST(Png, FailedWritesAreReportedAndNeverLeaveAFileBehind) {
  std::string error;
  std::vector<std::uint8_t> png;
  // Pattern(4, 3) gives 48 bytes where a 4 x 4 picture needs 64.
  EXPECT_FALSE(EncodePng(4, 4, Pattern(4, 3), png, error)) << "pixels for another size";
  EXPECT_FALSE(error.empty());

  const std::filesystem::path nowhere = TempPath("no-such-folder") / "shot.png";
  // Emptied so that the text checked below can only come from the save.
  error.clear();
  EXPECT_FALSE(SavePngFile(nowhere, 4, 4, Pattern(4, 4), error));
  EXPECT_NE(error.find(nowhere.string()), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(nowhere));

  const PngRead missing = ReadPngFile(nowhere);
  EXPECT_FALSE(missing.image);
  EXPECT_FALSE(missing.error.empty());
}

}  // namespace
}  // namespace hf
