#pragma once

// The terrain operations written pixel by pixel, exactly as they read: full-image loops, one Get or
// Set per pixel, the start search restarting at column 0 for every path. Slow on purpose; the tests
// and benchmarks hold the fast forms in src/terrain against these.

#include <optional>
#include <vector>

#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"
#include "terrain_core/pixels_rgba8.h"
#include "terrain_core/tracer.h"

namespace hf::ref {

BinaryImage BinaryImageFromPixels(const PixelsRGBA8& pixels);
void ApplyBinaryImageToPixels(PixelsRGBA8& pixels, const BinaryImage& b);
PixelsRGBA8 BinaryImageToPixels(const BinaryImage& b);

BinaryImage erosion(const BinaryImage& b);
BinaryImage dilation(const BinaryImage& b);
BinaryImage tidyBinaryImage(const BinaryImage& b);
BinaryImage subtraction(const BinaryImage& b1, const BinaryImage& b2);
BinaryImage outline(const BinaryImage& b);  // subtraction(b, erosion(b))

// The crater: every pixel of the image tested against the disc.
void clearDisc(BinaryImage& b, float cx, float cy, int radius);

bool findStartPos(const BinaryImage& b, int& startPos);
bool nextPos(const BinaryImage& b, int& pos, int prevPos);
bool nextPos(const BinaryImage& b, int& pos, int& currPos, int& prevPos);
int backTrack(const BinaryImage& b, const Path& path, int start);
std::optional<Path> getPath(BinaryImage& b, int startPos);
Path simplify(const BinaryImage& b, const Path& path);
Paths getRawPaths(BinaryImage& b);
Paths getPaths(BinaryImage& b);
PixelsRGBA8 PathsToPixels(const BinaryImage& b, const Paths& paths);

// split's island search: findStartPos then floodFill until nothing is left, on a copy of b.
// The fill is the recursive one, run on an explicit stack of frames.
void floodFill(BinaryImage& b, std::vector<int>& i, int pos);
std::vector<std::vector<int>> islandPixels(const BinaryImage& b);
std::vector<Island> islands(const BinaryImage& b);

}  // namespace hf::ref
