// hillfire-terrain: checks ground art the way the game sees it.
//   hillfire-terrain trace IMAGE.png [--no-tidy] [--islands]
//   hillfire-terrain carve IMAGE.png --crater CX,CY,R [--crater ...] [--no-tidy] [--islands] [--out OUT.png]
// The bits come from the PNG's alpha (above zero is solid), tidied as a sprite's first frame does
// unless --no-tidy; craters clear every bit within R of (CX, CY) in pixels, rim included, with no
// tidying after them. One JSON object goes to stdout: width, height and the traced outline paths
// in pixel units with row 0 the picture's bottom row (the PNG's last row), and with --islands the
// four-connected islands in the order a split finds them. Pictures may be up to 16384 pixels on a
// side and 32 megapixels in all. Any bad input: one line on stderr, exit 2.

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/png/png_reader.h"
#include "platform/png/png_writer.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace {

constexpr int kExitBadInput = 2;

// Bad input: the message is the one line the user sees.
struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Crater {
  float cx = 0, cy = 0, r = 0;
};

Crater parseCrater(const std::string& text) {
  Crater k;
  float* fields[] = {&k.cx, &k.cy, &k.r};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') throw InputError("malformed --crater \"" + text + "\": expected CX,CY,R");
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, *fields[i]);
    if (ec != std::errc() || next == p || !std::isfinite(*fields[i])) {
      throw InputError("malformed --crater \"" + text + "\": expected three finite numbers CX,CY,R");
    }
    p = next;
  }
  if (p != end) throw InputError("malformed --crater \"" + text + "\": expected CX,CY,R and nothing after");
  if (k.r < 0) throw InputError("malformed --crater \"" + text + "\": the radius must not be negative");
  return k;
}

// The picture with row 0 at the bottom, as the game's textures keep it. The reader checks the
// signature, the file's size and the pixel budget before it decodes anything.
hf::PixelsRGBA8 loadPng(const std::string& path) {
  hf::PngRead read = hf::ReadPngFile(path);
  if (!read.image) throw InputError(read.error);
  const hf::PngImage& img = *read.image;
  hf::PixelsRGBA8 px{img.width, img.height, std::vector<std::uint8_t>(img.rgba.size())};
  const std::size_t line = std::size_t(px.width) * 4;
  for (int y = 0; y < px.height; ++y)
    std::memcpy(px.rgba.data() + std::size_t(px.height - 1 - y) * line, img.rgba.data() + std::size_t(y) * line, line);
  return px;
}

void savePng(const hf::PixelsRGBA8& px, const std::string& path) {
  std::vector<std::uint8_t> topDown(px.rgba.size());
  const std::size_t line = std::size_t(px.width) * 4;
  for (int y = 0; y < px.height; ++y)
    std::memcpy(topDown.data() + std::size_t(y) * line, px.rgba.data() + std::size_t(px.height - 1 - y) * line, line);
  std::string error;
  if (!hf::SavePngFile(path, px.width, px.height, topDown, error)) throw InputError(error);
}

// Every bit within r of (cx, cy), the rim included; the same float test the game cuts craters with.
void carve(hf::BinaryImage& b, const Crater& k) {
  const double r = k.r;
  const double lo[2] = {std::max(0.0, std::floor(double(k.cx) - r) - 1), std::max(0.0, std::floor(double(k.cy) - r) - 1)};
  const double hi[2] = {std::min(double(b.x - 1), std::ceil(double(k.cx) + r) + 1),
                        std::min(double(b.y - 1), std::ceil(double(k.cy) + r) + 1)};
  if (lo[0] > hi[0] || lo[1] > hi[1]) return;
  for (int j = int(lo[1]); j <= int(hi[1]); ++j) {
    for (int i = int(lo[0]); i <= int(hi[0]); ++i) {
      const float dx = float(i) - k.cx;
      const float dy = float(j) - k.cy;
      if (std::sqrt(dx * dx + dy * dy) <= k.r) b.Set(i, j, false);
    }
  }
}

nlohmann::json describe(const hf::BinaryImage& b, bool islands) {
  hf::BinaryImage lines = hf::outline(b);
  const hf::Paths paths = hf::getPaths(lines);
  nlohmann::json out;
  out["width"] = b.x;
  out["height"] = b.y;
  nlohmann::json jp = nlohmann::json::array();
  for (const hf::Path& p : paths) {
    nlohmann::json pts = nlohmann::json::array();
    for (const hf::Point& q : p) pts.push_back({static_cast<int>(q.x), static_cast<int>(q.y)});
    jp.push_back(std::move(pts));
  }
  out["paths"] = std::move(jp);
  if (islands) {
    nlohmann::json ji = nlohmann::json::array();
    for (const hf::Island& is : hf::findIslands(b)) {
      ji.push_back({{"box", {is.minX, is.minY, is.maxX, is.maxY}}, {"pixels", is.count}});
    }
    out["islands"] = std::move(ji);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks ground art the way the game sees it: outlines, craters and islands."};
  app.require_subcommand(1);
  std::string image, outPath;
  std::vector<std::string> craterTexts;
  bool noTidy = false, islands = false;
  auto* trace = app.add_subcommand("trace", "print the traced outline paths of IMAGE.png");
  auto* carveCmd = app.add_subcommand("carve", "cut craters, then print the outline paths");
  for (CLI::App* sub : {trace, carveCmd}) {
    sub->add_option("image", image, "a PNG picture; alpha above zero is solid")->required();
    sub->add_flag("--no-tidy", noTidy, "keep the bits as read, without the start-up tidying");
    sub->add_flag("--islands", islands, "also list the four-connected islands");
  }
  carveCmd->add_option("--crater", craterTexts, "CX,CY,R in pixels (row 0 at the bottom); repeatable")
      ->required()
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  carveCmd->add_option("--out", outPath, "write the carved picture here, the same way up as the input");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "hillfire-terrain: " << e.what() << " (see --help)\n";
    return kExitBadInput;
  }
  try {
    std::vector<Crater> craters;
    for (const std::string& t : craterTexts) craters.push_back(parseCrater(t));
    hf::PixelsRGBA8 px = loadPng(image);
    hf::BinaryImage b = hf::BinaryImageFromPixels(px);
    if (!noTidy) b = hf::tidyBinaryImage(b);
    for (const Crater& k : craters) carve(b, k);
    if (!outPath.empty()) {
      hf::ApplyBinaryImageToPixels(px, b);
      savePng(px, outPath);
    }
    std::cout << describe(b, islands).dump() << "\n";
    return 0;
  } catch (const InputError& e) {
    std::cerr << "hillfire-terrain: " << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    std::cerr << "hillfire-terrain: not enough memory for \"" << image << "\"\n";
  } catch (const std::exception& e) {
    std::cerr << "hillfire-terrain: " << e.what() << "\n";
  }
  return kExitBadInput;
}
