#pragma once
// What hillfire-terrain does with a picture, apart from its command line: bits from the alpha,
// the start-up tidying, craters, the traced outlines and the islands, and the report they make.
// Kept apart from main() so the fuzzer drives the very same steps with pictures and craters of its
// own.
#include <ostream>
#include <string>
#include <vector>

#include "platform/png/png_reader.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/pixels_rgba8.h"

namespace hf::terrain_tool {

struct Crater {
  float cx = 0, cy = 0, r = 0;
};

// "CX,CY,R": three finite numbers, R not negative. False with `error` (one line) otherwise.
bool ParseCrater(const std::string& text, Crater& crater, std::string& error);

// The decoded picture with row 0 at the bottom, as the game's textures keep it: the rows are
// turned over in place, so a large picture is never held twice.
PixelsRGBA8 BottomUp(PngImage image);
// And back, for writing (rows from the top down), in place too.
std::vector<std::uint8_t> TopDown(PixelsRGBA8 px);

// Every bit within r of (cx, cy), the rim included; the same float test the game cuts craters with.
void Carve(BinaryImage& b, const Crater& k);

struct CheckOptions {
  bool tidy = true;
  bool islands = false;
  std::vector<Crater> craters;
};

// Bits from `px` (alpha above zero is solid), tidied unless asked not to, the craters cut.
BinaryImage SolidBits(const PixelsRGBA8& px, const CheckOptions& options);

// The most islands a report lists. A picture can have millions (a checkerboard of single pixels);
// past this many the first ones are listed and the report gives the whole count.
constexpr long long kMaxListedIslands = 100000;

struct ReportCounts {
  long long islands = 0;  // all the islands (when asked for)
  long long listedIslands = 0;
};

// The report, one line of JSON: {"height", "islands" (when asked for: box and pixels of each),
// "islands_total" (only when there are more than `maxIslands`), "paths", "width"}, keys in that
// order. Written as it is made, path by path and island by island, so its size never adds to the
// memory the tool holds.
ReportCounts WriteReport(std::ostream& out, const BinaryImage& bits, const CheckOptions& options,
                         long long maxIslands = kMaxListedIslands);

}  // namespace hf::terrain_tool
