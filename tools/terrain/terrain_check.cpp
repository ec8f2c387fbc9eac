/*
 * Turns crater text and decoded pixels into solid bits, then streams their outlines and islands as
 * JSON. Pixels are turned bottom row first before the bits are taken, so craters, islands and
 * paths share one coordinate system. The bits are tidied if asked, then carved, and the report
 * only reads the result. Its text gathers in a buffer that goes out in pieces and needs a last
 * flush.
 */
#include "terrain_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "terrain_core/island_sweep.h"
#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf::terrain_tool {

// One pointer walks the text, each number starting where the last one stopped. On failure `k` may
// already hold the earlier fields, so callers use it only after true.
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
    // from_chars skips no leading spaces and takes no plus sign, so "1, 2,3" fails here. It does
    // read "inf" and "nan", hence the finite test.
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
  // Zero is allowed: "5,5,0" clears just bit (5, 5), and "5.5,5,0" clears none.
  if (k.r < 0) {
    error = "malformed --crater \"" + text + "\": the radius must not be negative";
    return false;
  }
  return true;
}

namespace {

// Rows reversed in place: top-down files and bottom-up textures differ only in their row order.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
  const std::size_t line = std::size_t(width) * 4;
  // With an odd height the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    const auto top = rgba.begin() + static_cast<std::ptrdiff_t>(std::size_t(y) * line);
    const auto bottom = rgba.begin() + static_cast<std::ptrdiff_t>(std::size_t(height - 1 - y) * line);
    std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(line), bottom);
  }
}

// The report's text, handed to the stream in large pieces as it is made.
class ReportText {
 public:
  explicit ReportText(std::ostream& out) : out_(out) { text_.reserve(kPiece + 256); }
  void Put(std::string_view s) {
    text_ += s;
    if (text_.size() >= kPiece) Flush();
  }
  void Number(long long v) {
    // The longest 64-bit value takes 20 characters with its sign, so the conversion cannot run out
    // of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
  }
  // No destructor calls this, so the user of the class must, or the last piece is lost.
  void Flush() {
    out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    text_.clear();
  }

 private:
  static constexpr std::size_t kPiece = std::size_t(1) << 16;
  std::ostream& out_;
  std::string text_;
};

}  // namespace

PixelsRGBA8 BottomUp(PngImage image) {
  FlipRows(image.rgba, image.width, image.height);
  return PixelsRGBA8{image.width, image.height, std::move(image.rgba)};
}

std::vector<std::uint8_t> TopDown(PixelsRGBA8 px) {
  FlipRows(px.rgba, px.width, px.height);
  // The move is needed: a member of a parameter is not moved by a plain return, and the pixels
  // would be copied.
  return std::move(px.rgba);
}

void Carve(BinaryImage& b, const Crater& k) {
  const double r = k.r;
  // The box is clamped as doubles, before the casts to int, so a huge centre or radius cannot
  // overflow them. With cx 10 and r 3 it spans columns 6 to 14, one spare bit each side for the
  // float test below to decide.
  const double lo[2] = {std::max(0.0, std::floor(double(k.cx) - r) - 1),
                        std::max(0.0, std::floor(double(k.cy) - r) - 1)};
  const double hi[2] = {std::min(double(b.x - 1), std::ceil(double(k.cx) + r) + 1),
                        std::min(double(b.y - 1), std::ceil(double(k.cy) + r) + 1)};
  // A crater wholly off the picture ends here: cx -10 with r 3 gives hi -6 against lo 0. So does
  // an empty picture, whose hi is at most -1.
  if (lo[0] > hi[0] || lo[1] > hi[1]) return;
  for (int j = int(lo[1]); j <= int(hi[1]); ++j) {
    for (int i = int(lo[0]); i <= int(hi[0]); ++i) {
      const float dx = float(i) - k.cx;
      const float dy = float(j) - k.cy;
      if (std::sqrt(dx * dx + dy * dy) <= k.r) b.Set(i, j, false);
    }
  }
}

BinaryImage SolidBits(const PixelsRGBA8& px, const CheckOptions& options) {
  BinaryImage b = BinaryImageFromPixels(px);
  if (options.tidy) b = tidyBinaryImage(b);
  // Craters only clear bits, so their order does not matter and overlaps are harmless.
  for (const Crater& k : options.craters) Carve(b, k);
  return b;
}

ReportCounts WriteReport(std::ostream& out, const BinaryImage& bits, const CheckOptions& options,
                         long long maxIslands) {
  ReportCounts counts;
  ReportText text(out);
  text.Put("{\"height\":");
  text.Number(bits.y);
  if (options.islands) {
    text.Put(",\"islands\":[");
    counts.islands = forEachIsland(bits, maxIslands, [&](const Island& is) {
      // The count before the increment picks the comma: none for the first island, one for each
      // later one.
      text.Put(counts.listedIslands++ > 0 ? ",{\"box\":[" : "{\"box\":[");
      for (const int v : {is.minX, is.minY, is.maxX}) {
        text.Number(v);
        text.Put(",");
      }
      text.Number(is.maxY);
      text.Put("],\"pixels\":");
      text.Number(is.count);
      text.Put("}");
    });
    text.Put("]");
    // The whole count is known only once the sweep returns, so the total follows the list.
    if (counts.islands > counts.listedIslands) {
      text.Put(",\"islands_total\":");
      text.Number(counts.islands);
    }
  }
  text.Put(",\"paths\":[");
  BinaryImage lines = outline(bits);
  bool firstPath = true;
  forEachPath(lines, [&](const Path& p) {
    text.Put(firstPath ? "[" : ",[");
    firstPath = false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      text.Put(i > 0 ? ",[" : "[");
      text.Number(static_cast<int>(p[i].x));
      text.Put(",");
      text.Number(static_cast<int>(p[i].y));
      text.Put("]");
    }
    text.Put("]");
  });
  text.Put("],\"width\":");
  text.Number(bits.x);
  text.Put("}\n");
  // A report under 64 KiB reaches the stream only here.
  text.Flush();
  return counts;
}

}  // namespace hf::terrain_tool
