#pragma once

#include <cstdint>
#include <vector>

namespace hf {

// A plain picture the terrain maths can read and write without the runtime: four 8-bit channels
// per pixel (red, green, blue, alpha), pixel i at rgba[4 * i], pixel i = column + row * width with
// row 0 the bottom row. This is the order of a texture's own pixel array, so texture wrappers can
// hand their pixels over and back with a single copy.
struct PixelsRGBA8 {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace hf
