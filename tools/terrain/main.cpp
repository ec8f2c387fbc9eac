// hillfire-terrain: checks ground art the way the game sees it.
//   hillfire-terrain trace IMAGE.png [--no-tidy] [--islands]
//   hillfire-terrain carve IMAGE.png --crater CX,CY,R [--crater ...] [--no-tidy] [--islands] [--out OUT.png]
// The bits come from the PNG's alpha (above zero is solid), tidied as a sprite's first frame does
// unless --no-tidy; craters clear every bit within R of (CX, CY) in pixels, rim included, with no
// tidying after them. One JSON object goes to stdout: width, height and the traced outline paths
// in pixel units with row 0 the picture's bottom row (the PNG's last row), and with --islands the
// four-connected islands in the order a split finds them. Any bad input: one line on stderr, exit 2.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace {

constexpr int kExitBadInput = 2;
constexpr std::uint32_t kMaxSide = 16384;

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

// Sends stderr to /dev/null while alive.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 2);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The picture with row 0 at the bottom, as the game's textures keep it.
hf::PixelsRGBA8 loadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError("cannot open \"" + path + "\"");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw InputError("cannot read \"" + path + "\"");
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    throw InputError("\"" + path + "\" is not a PNG file");
  }
  // The size is checked from the header before anything is decoded.
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
    throw InputError("\"" + path + "\" is a damaged PNG file (no image header)");
  }
  const std::uint32_t w = bigEndian32(bytes.data() + 16);
  const std::uint32_t h = bigEndian32(bytes.data() + 20);
  if (w == 0 || h == 0) throw InputError("\"" + path + "\" has zero size");
  if (w > kMaxSide || h > kMaxSide) {
    throw InputError("\"" + path + "\" is " + std::to_string(w) + "x" + std::to_string(h) +
                     ", larger than 16384x16384");
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = nullptr;
  if (rw) {
    // The PNG decoder writes its own complaints to stderr; ours is the one line the user gets.
    QuietStderr quiet;
    loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
  }
  if (!loaded) throw InputError("cannot decode \"" + path + "\": " + std::string(IMG_GetError()));
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) throw InputError("cannot convert \"" + path + "\": " + std::string(SDL_GetError()));
  if (rgba->w != static_cast<int>(w) || rgba->h != static_cast<int>(h)) {
    SDL_FreeSurface(rgba);
    throw InputError("\"" + path + "\" decodes to a size other than its header's");
  }
  hf::PixelsRGBA8 px{rgba->w, rgba->h, std::vector<std::uint8_t>(std::size_t(rgba->w) * rgba->h * 4)};
  SDL_LockSurface(rgba);
  const std::size_t line = std::size_t(px.width) * 4;
  for (int y = 0; y < px.height; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
    std::memcpy(px.rgba.data() + std::size_t(px.height - 1 - y) * line, src, line);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return px;
}

void savePng(const hf::PixelsRGBA8& px, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw InputError("cannot make the output picture: " + std::string(SDL_GetError()));
  SDL_LockSurface(s);
  const std::size_t line = std::size_t(px.width) * 4;
  for (int y = 0; y < px.height; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                px.rgba.data() + std::size_t(px.height - 1 - y) * line, line);
  }
  SDL_UnlockSurface(s);
  const int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) throw InputError("cannot write \"" + path + "\": " + std::string(IMG_GetError()));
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
