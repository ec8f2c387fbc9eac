#include <span>
#include <string>

#include "platform/png/png_reader.h"
#include "targets.h"
#include "terrain_check.h"

namespace hf::fuzz {

int TerrainPng(const std::uint8_t* data, std::size_t size) {
  // A smaller budget than the tool's, so each input runs in milliseconds; the limits are the same
  // code either way.
  PngLimits limits;
  limits.maxSide = 1024;
  limits.maxPixels = 1 << 18;
  const PngRead read = DecodePng(std::span<const std::uint8_t>(data, size), "input", limits);
  if (!read.image) return 0;
  terrain_tool::CheckOptions options;
  options.islands = true;
  options.tidy = size % 2 == 0;
  // Up to two craters from the last bytes: centre anywhere near the picture, radius up to 63.
  const PixelsRGBA8 px = terrain_tool::BottomUp(*read.image);
  for (std::size_t k = 0; k < 2 && size >= 3 * (k + 1); ++k) {
    const std::uint8_t* c = data + size - 3 * (k + 1);
    options.craters.push_back({float(c[0]) / 255.0f * float(px.width + 20) - 10.0f,
                               float(c[1]) / 255.0f * float(px.height + 20) - 10.0f, float(c[2] % 64)});
  }
  PixelsRGBA8 carved;
  terrain_tool::Check(px, options, &carved);
  return 0;
}

}  // namespace hf::fuzz
