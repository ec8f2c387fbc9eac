/*
 * Gathers one set of terrain functions from hf and one from hf::ref into tables of callables with
 * the same signatures, so a test body can take a TerrainForm and run unchanged on either. Tests
 * draw an input with drawImage, pass it through the callables, and compare the result with paths
 * built by pts. The helpers drawn and show turn images and paths back into text for failure
 * messages. Image rows count from the bottom while drawings list the top row first, so both
 * drawing helpers flip the rows.
 */
#pragma once

// The two forms of the terrain maths side by side, and small helpers to draw bit images in tests.

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "reference/terrain_reference.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf::test {

struct TerrainForm {
  std::string name;
  std::function<BinaryImage(const BinaryImage&)> erosion;
  std::function<BinaryImage(const BinaryImage&)> dilation;
  std::function<BinaryImage(const BinaryImage&)> tidy;
  std::function<BinaryImage(const BinaryImage&, const BinaryImage&)> subtraction;
  std::function<BinaryImage(const BinaryImage&)> outline;
  std::function<void(BinaryImage&, float, float, int)> clearDisc;
  // The tracing calls take a non-const image because they clear pixels as they go; pass a copy if
  // the image is needed afterwards.
  std::function<Paths(BinaryImage&)> getPaths;
  std::function<Paths(BinaryImage&)> getRawPaths;
  std::function<Path(const Path&)> simplify;
  std::function<std::vector<Island>(const BinaryImage&)> islands;
};

// GoogleTest finds this by argument-dependent lookup and prints the form's name instead of its raw
// bytes.
inline void PrintTo(const TerrainForm& f, std::ostream* os) { *os << f.name; }

inline TerrainForm fastForm() {
  // The lambdas fill the fields by position. Erosion, dilation, tidy and outline share one
  // signature, so swapping two of them would still compile.
  return {"fast",
          [](const BinaryImage& b) { return erosion(b); },
          [](const BinaryImage& b) { return dilation(b); },
          [](const BinaryImage& b) { return tidyBinaryImage(b); },
          [](const BinaryImage& a, const BinaryImage& b) { return subtraction(a, b); },
          [](const BinaryImage& b) { return outline(b); },
          [](BinaryImage& b, float cx, float cy, int r) { clearDisc(b, cx, cy, r); },
          [](BinaryImage& b) { return getPaths(b); },
          [](BinaryImage& b) { return getRawPaths(b); },
          [](const Path& p) { return simplify(BinaryImage(), p); },
          [](const BinaryImage& b) { return findIslands(b); }};
}

inline TerrainForm referenceForm() {
  return {"reference",
          [](const BinaryImage& b) { return ref::erosion(b); },
          [](const BinaryImage& b) { return ref::dilation(b); },
          [](const BinaryImage& b) { return ref::tidyBinaryImage(b); },
          [](const BinaryImage& a, const BinaryImage& b) { return ref::subtraction(a, b); },
          [](const BinaryImage& b) { return ref::outline(b); },
          [](BinaryImage& b, float cx, float cy, int r) { ref::clearDisc(b, cx, cy, r); },
          [](BinaryImage& b) { return ref::getPaths(b); },
          [](BinaryImage& b) { return ref::getRawPaths(b); },
          [](const Path& p) { return ref::simplify(BinaryImage(), p); },
          [](const BinaryImage& b) { return ref::islands(b); }};
}

// rows[0] is the top row as drawn; '#' is set, anything else clear.
inline BinaryImage drawImage(const std::vector<std::string>& rows) {
  const int h = static_cast<int>(rows.size());
  // The width comes from the first row alone, so the other rows must be at least as long. An empty
  // list gives a 0 x 0 image.
  const int w = h ? static_cast<int>(rows[0].size()) : 0;
  BinaryImage b(w, h);
  for (int k = 0; k < h; ++k) {
    // With three rows, rows[0] lands in image row 2 and rows[2] in image row 0.
    for (int c = 0; c < w; ++c) b.Set(c, h - 1 - k, rows[k][c] == '#');
  }
  return b;
}

// The set pixels as drawn (top row first), for readable failure messages.
inline std::vector<std::string> drawn(const BinaryImage& b) {
  std::vector<std::string> rows;
  for (int r = b.y - 1; r >= 0; --r) {
    std::string s;
    for (int c = 0; c < b.x; ++c) s += b.Get(c, r) ? '#' : '.';
    rows.push_back(s);
  }
  return rows;
}

inline Path pts(std::initializer_list<std::pair<int, int>> list) {
  Path p;
  // Braces reject narrowing from int to float, hence the explicit casts.
  for (auto [px, py] : list) p.push_back(Point{static_cast<float>(px), static_cast<float>(py)});
  return p;
}

inline std::string show(const Paths& paths) {
  std::ostringstream s;
  for (const Path& p : paths) {
    s << '[';
    for (const Point& q : p) s << '(' << q.x << ',' << q.y << ')';
    s << "]\n";
  }
  return s.str();
}

}  // namespace hf::test
