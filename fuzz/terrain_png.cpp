#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/png/png_reader.h"
#include "platform/png/png_writer.h"
#include "targets.h"
#include "terrain_check.h"

namespace hf::fuzz {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A smaller budget than the tool's, so each input runs in milliseconds; the limits are the same
// code either way.
PngLimits SmallLimits() {
  PngLimits limits;
  limits.maxSide = 1024;
  limits.maxPixels = 1 << 18;
  return limits;
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// Every chunk's checksum made right again. A mutated chunk then reaches the decoder's parsing of
// it, instead of stopping at the checksum every time. False when nothing needed repairing.
bool RepairChecksums(std::vector<std::uint8_t>& png) {
  bool changed = false;
  std::size_t at = sizeof kSignature;
  while (at + 12 <= png.size()) {
    const std::uint32_t len = (std::uint32_t{png[at]} << 24) | (std::uint32_t{png[at + 1]} << 16) |
                              (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
    if (len > png.size() - at - 12) break;
    const std::uint32_t crc = Crc32(png.data() + at + 4, std::size_t(len) + 4);
    std::uint8_t* stored = png.data() + at + 8 + len;
    const std::uint8_t want[4] = {std::uint8_t(crc >> 24), std::uint8_t(crc >> 16), std::uint8_t(crc >> 8),
                                  std::uint8_t(crc)};
    if (std::memcmp(stored, want, 4) != 0) {
      std::memcpy(stored, want, 4);
      changed = true;
    }
    at += std::size_t(len) + 12;
  }
  return changed;
}

// The tool's steps on a decoded picture, with up to two craters chosen by the input's last bytes:
// centre anywhere near the picture, radius up to 63.
void CheckPicture(const PngImage& image, const std::uint8_t* data, std::size_t size) {
  terrain_tool::CheckOptions options;
  options.islands = true;
  options.tidy = size % 2 == 0;
  const PixelsRGBA8 px = terrain_tool::BottomUp(image);
  for (std::size_t k = 0; k < 2 && size >= 3 * (k + 1); ++k) {
    const std::uint8_t* c = data + size - 3 * (k + 1);
    options.craters.push_back({float(c[0]) / 255.0f * float(px.width + 20) - 10.0f,
                               float(c[1]) / 255.0f * float(px.height + 20) - 10.0f, float(c[2] % 64)});
  }
  const BinaryImage bits = terrain_tool::SolidBits(px, options);
  PixelsRGBA8 carved = px;
  ApplyBinaryImageToPixels(carved, bits);
  // A small limit, so that pictures with more islands than it take the counting road too.
  std::ostringstream report;
  const terrain_tool::ReportCounts counts = terrain_tool::WriteReport(report, bits, options, 8);
  if (!nlohmann::json::accept(report.str()) || counts.listedIslands > 8 || counts.listedIslands > counts.islands)
    __builtin_trap();
}

// A file as it comes: the reader must refuse it cleanly or give a picture the tool can work on.
void FromFile(const std::uint8_t* data, std::size_t size) {
  const PngRead read = DecodePng(std::span<const std::uint8_t>(data, size), "input", SmallLimits());
  if (read.image) {
    CheckPicture(*read.image, data, size);
    return;
  }
  if (read.error.empty() || read.error.find('\n') != std::string::npos) __builtin_trap();
  std::vector<std::uint8_t> repaired(data, data + size);
  if (!RepairChecksums(repaired)) return;
  const PngRead again = DecodePng(repaired, "input", SmallLimits());
  if (again.image) CheckPicture(*again.image, data, size);
}

// A picture the input draws: the first byte sets the width (1 to 64), each further byte eight
// pixels, solid or clear. It is written with the PNG writer and read back through the reader, which
// must give the very same pixels, then goes through the tool's steps. Compressed picture data
// changed byte by byte would only ever fail its checksums; this way the fuzzer shapes the ground.
void Drawn(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const int width = 1 + data[0] % 64;
  const std::size_t bits = (size - 1) * 8;
  const int height = int(std::min<std::size_t>(bits / std::size_t(width), 256));
  if (height == 0) return;
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
  for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
    const bool solid = (data[1 + i / 8] >> (i % 8)) & 1;
    rgba[4 * i + 0] = 90, rgba[4 * i + 1] = 140, rgba[4 * i + 2] = 60;
    rgba[4 * i + 3] = solid ? 255 : 0;
  }
  std::vector<std::uint8_t> png;
  std::string error;
  if (!EncodePng(width, height, rgba, png, error)) __builtin_trap();
  const PngRead read = DecodePng(png, "drawn", SmallLimits());
  if (!read.image || read.image->width != width || read.image->height != height || read.image->rgba != rgba)
    __builtin_trap();
  CheckPicture(*read.image, data, size);
}

}  // namespace

int TerrainPng(const std::uint8_t* data, std::size_t size) {
  if (size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0)
    FromFile(data, size);
  else
    Drawn(data, size);
  return 0;
}

}  // namespace hf::fuzz
