#pragma once
// Reads PNG pictures that come from outside the program, which may be cut off, damaged or made to
// exhaust memory. Only a regular file is read (never a pipe or a device, which may not end or may
// never open); its signature and size are checked before it is read whole, the decoder (libspng)
// stops cleanly at a cut or a bad chunk, every chunk's checksum is checked up to a whole end chunk,
// and a picture beyond the pixel budget is refused from its header, before any pixel is decoded.
//
// Standard library and libspng only, so small tools can use it without the rest of the runtime.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hf {

struct PngLimits {
  std::uint32_t maxSide = 16384;          // pixels, either way
  std::uint64_t maxPixels = 32ull << 20;  // width x height: 32 megapixels, 128 MB as RGBA
  std::size_t maxFileBytes = std::size_t(256) << 20;
  std::size_t maxChunkBytes = std::size_t(16) << 20;  // one chunk, and all kept chunks together x4
};

// Eight bits per channel, red, green, blue, alpha; rows from the top of the picture down, as the
// file stores them.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct PngRead {
  std::optional<PngImage> image;
  std::string error;  // one line when `image` is empty, naming what is wrong
};

// `what` names the input in messages (a file name).
PngRead DecodePng(std::span<const std::uint8_t> bytes, const std::string& what, const PngLimits& limits = {});
PngRead ReadPngFile(const std::filesystem::path& path, const PngLimits& limits = {});

}  // namespace hf
