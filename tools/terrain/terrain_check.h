#pragma once
// What hillfire-terrain does with a picture, apart from its command line: bits from the alpha,
// the start-up tidying, craters, the traced outlines and the islands. Kept apart from main() so the
// fuzzer drives the very same steps with pictures and craters of its own.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/png/png_reader.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/pixels_rgba8.h"

namespace hf::terrain_tool {

struct Crater {
  float cx = 0, cy = 0, r = 0;
};

// "CX,CY,R": three finite numbers, R not negative. False with `error` (one line) otherwise.
bool ParseCrater(const std::string& text, Crater& crater, std::string& error);

// The decoded picture with row 0 at the bottom, as the game's textures keep it.
PixelsRGBA8 BottomUp(const PngImage& image);
// And back, for writing (rows from the top down).
std::vector<std::uint8_t> TopDown(const PixelsRGBA8& px);

// Every bit within r of (cx, cy), the rim included; the same float test the game cuts craters with.
void Carve(BinaryImage& b, const Crater& k);

struct CheckOptions {
  bool tidy = true;
  bool islands = false;
  std::vector<Crater> craters;
};

// Bits from `px` (alpha above zero is solid), tidied unless asked not to, the craters cut; the
// report is what the tool prints. With `carved`, the picture with the cleared pixels transparent.
nlohmann::json Check(const PixelsRGBA8& px, const CheckOptions& options, PixelsRGBA8* carved = nullptr);

}  // namespace hf::terrain_tool
