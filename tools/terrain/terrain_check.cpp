/*
 * Turns a picture's alpha into a bit grid, alters it and reports its shape as JSON. Check drives
 * the work in a fixed order: bits, tidying, craters, optional picture, outlines, islands. One grid
 * is passed along, so every later step sees the craters already cut. Callers flip a decoded file
 * with BottomUp first and flip a carved result back with TopDown, since crater and path rows count
 * from the bottom.
 */
#include "terrain_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf::terrain_tool {

// Reads straight into k's fields, so a failure partway leaves the earlier ones changed; use k only
// after true. "10,20,5" gives centre (10, 20) and radius 5, while "10, 20,5" fails because
// from_chars skips no spaces.
bool ParseCrater(const std::string& text, Crater& k, std::string& error) {
  float* fields[] = {&k.cx, &k.cy, &k.r};
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') {
        error = "malformed --crater \"" + text + "\": expected CX,CY,R";
        return false;
      }
      ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, *fields[i]);
    // from_chars accepts "inf" and "nan" as numbers, so finiteness needs its own test.
    if (ec != std::errc() || next == p || !std::isfinite(*fields[i])) {
      error = "malformed --crater \"" + text + "\": expected three finite numbers CX,CY,R";
      return false;
    }
    p = next;
  }
  if (p != end) {
    error = "malformed --crater \"" + text + "\": expected CX,CY,R and nothing after";
    return false;
  }
  if (k.r < 0) {
    error = "malformed --crater \"" + text + "\": the radius must not be negative";
    return false;
  }
  return true;
}

namespace {

// Rows reversed: top-down files and bottom-up textures differ only in their row order.
void FlipRows(const std::uint8_t* from, std::uint8_t* to, int width, int height) {
  const std::size_t line = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(to + std::size_t(height - 1 - y) * line, from + std::size_t(y) * line, line);
}

}  // namespace

PixelsRGBA8 BottomUp(const PngImage& image) {
  PixelsRGBA8 px{image.width, image.height, std::vector<std::uint8_t>(image.rgba.size())};
  FlipRows(image.rgba.data(), px.rgba.data(), px.width, px.height);
  return px;
}

std::vector<std::uint8_t> TopDown(const PixelsRGBA8& px) {
  std::vector<std::uint8_t> rows(px.rgba.size());
  FlipRows(px.rgba.data(), rows.data(), px.width, px.height);
  return rows;
}

void Carve(BinaryImage& b, const Crater& k) {
  const double r = k.r;
  // The box is clamped in double before the casts to int, so a huge radius cannot overflow them.
  // With cx 10 and r 3 it spans columns 6 to 14, one spare on each side of 7 to 13.
  const double lo[2] = {std::max(0.0, std::floor(double(k.cx) - r) - 1),
                        std::max(0.0, std::floor(double(k.cy) - r) - 1)};
  const double hi[2] = {std::min(double(b.x - 1), std::ceil(double(k.cx) + r) + 1),
                        std::min(double(b.y - 1), std::ceil(double(k.cy) + r) + 1)};
  // Empty when the crater lies wholly off the picture.
  if (lo[0] > hi[0] || lo[1] > hi[1]) return;
  for (int j = int(lo[1]); j <= int(hi[1]); ++j) {
    for (int i = int(lo[0]); i <= int(hi[0]); ++i) {
      const float dx = float(i) - k.cx;
      const float dy = float(j) - k.cy;
      if (std::sqrt(dx * dx + dy * dy) <= k.r) b.Set(i, j, false);
    }
  }
}

nlohmann::json Check(const PixelsRGBA8& px, const CheckOptions& options, PixelsRGBA8* carved) {
  BinaryImage b = BinaryImageFromPixels(px);
  if (options.tidy) b = tidyBinaryImage(b);
  for (const Crater& k : options.craters) Carve(b, k);
  if (carved) {
    *carved = px;
    ApplyBinaryImageToPixels(*carved, b);
  }
  BinaryImage lines = outline(b);
  const Paths paths = getPaths(lines);
  nlohmann::json out;
  out["width"] = b.x;
  out["height"] = b.y;
  nlohmann::json jp = nlohmann::json::array();
  for (const Path& p : paths) {
    nlohmann::json pts = nlohmann::json::array();
    for (const Point& q : p) pts.push_back({static_cast<int>(q.x), static_cast<int>(q.y)});
    jp.push_back(std::move(pts));
  }
  out["paths"] = std::move(jp);
  if (options.islands) {
    nlohmann::json ji = nlohmann::json::array();
    // Islands come from the carved bits, not from the outline grid.
    for (const Island& is : findIslands(b))
      ji.push_back({{"box", {is.minX, is.minY, is.maxX, is.maxY}}, {"pixels", is.count}});
    out["islands"] = std::move(ji);
  }
  return out;
}

}  // namespace hf::terrain_tool
