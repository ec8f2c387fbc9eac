#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "terrain_core/binary_image.h"
#include "terrain_core/pixels_rgba8.h"

namespace hf {

// A pixel of a bit image as a point: column and row, whole numbers, row 0 at the bottom.
struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};
using Path = std::vector<Point>;
using Paths = std::vector<Path>;

// The outline tracer. It consumes the outline image it is given: every pixel it steps on, and every
// start pixel that leads nowhere, is cleared, so callers pass a fresh outline image (see outline()
// in morphology.h) and never a sprite's own bit image.
//
// Neighbours are always examined up, right, down, left; diagonals are never followed.

// How far, in pixels, the traced paths may leave the outline they stand for. Two things of the
// tracer as designed leave ground with no path near it, and the paths are mended for both:
// - The thinning judges each corner by its own two edges and does not look again as corners drop
//   out, so a run of small corners (a spike or ridge of one-pixel steps left between craters) can
//   drop out whole, its edge cutting straight under solid ground. Wherever a corner that the
//   thinning dropped lies further than this from the edge that replaced it, the farthest such
//   corner is put back, and the same is asked of the two edges it makes.
// - A walk that comes to a dead end (a spur one pixel wide, or a detour that ends beside its start
//   instead of on it) backs away from it, and what it backed away from is in no path: a lump on a
//   thin neck can lose its whole outline. Each such piece that lies further than this from the
//   path goes into the path where the walk left it, as a detour out along it and back.
// A path that needs neither comes out exactly as the thinning made it.
constexpr float kMendReach = 4.0f;

// All outlines of `b`, simplified and mended, in the order their start pixels are found. Clears
// all of b.
Paths getPaths(BinaryImage& b);
// The same paths before simplification (what the tracer walked, after backing up).
Paths getRawPaths(BinaryImage& b);
// getPaths' paths handed to `each` one at a time, in the same order, so a caller that writes them
// out never holds them all (a picture can have millions). Clears all of b.
void forEachPath(BinaryImage& b, const std::function<void(const Path&)>& each);

// The building blocks, one call each. getPaths does not call these: it runs the same steps with a
// start cursor that never moves backwards and per-column counts, which gives the same paths.

// The first set pixel scanning column by column from column 0, rows upwards within a column.
// False and startPos = 0 when no pixel is set.
bool findStartPos(const BinaryImage& b, int& startPos);
// One raw path from the set pixel `startPos`, or none when that pixel has no set four-neighbour
// (it is then cleared). A path that could not close leaves the start pixel set.
std::optional<Path> getPath(BinaryImage& b, int startPos);
// True and pos = the first set four-neighbour of prevPos.
bool nextPos(const BinaryImage& b, int& pos, int prevPos);
// True when currPos has a set four-neighbour other than prevPos: the tracer steps onto it
// (pos = currPos = that neighbour, prevPos = the old currPos). False, nothing changed, when stuck.
bool nextPos(const BinaryImage& b, int& pos, int& currPos, int& prevPos);
// The last index k <= start, k >= 2, whose point has a set four-neighbour other than point k - 1;
// -1 when there is none. Where a stuck tracer resumes.
int backTrack(const BinaryImage& b, const Path& path, int start);
// Thins a four-direction chain to its corners and drops corners whose two edges have a product of
// lengths of at most 2 (weight one half of that, threshold 1 square pixel). `b` is not read.
Path simplify(const BinaryImage& b, const Path& path);

// The tracer's diagnostic view: a b-sized picture, the first five paths drawn in red, green, blue,
// magenta and yellow (later paths over earlier ones); pixels on no path are left transparent black.
// Points outside the picture are skipped.
PixelsRGBA8 PathsToPixels(const BinaryImage& b, const Paths& paths);

// Keeps the outline image of a solid bit image between craters, so that a crater costs work in
// proportion to its own box and the outline length rather than to the image:
//   BitRect hit = clearDisc(solid, cx, cy, radius);
//   tracer.Update(solid, hit);
//   Paths paths = tracer.Trace();
//
// Trace() also keeps what the last trace did: every walk of the tracer (its start, the pixels it
// walked, those it backed away from, where it resumed) and each path's corners. After a crater it
// walks again only the stretch of outline that passes the changed pixels, splices it into the
// walk it replaces and thins only around the splice. It does so only where it can show that the
// whole trace would do the same (one walk passes the crater's box, once, and leaves it where it
// left it before; what it leaves over in the box is walked again as the stray pieces it makes);
// otherwise it traces the whole outline again. Either way the paths are those getPaths gives, bit for bit.
class OutlineTracer {
 public:
  OutlineTracer() = default;
  // Builds the outline of `solid` from scratch.
  explicit OutlineTracer(const BinaryImage& solid);
  void Reset(const BinaryImage& solid);
  // The same, the outline kept in `storage` (see BinaryImage). Reset reuses the tracer's own; so
  // `solid` is never this tracer's Outline().
  void Reset(const BinaryImage& solid, std::vector<std::uint64_t>&& storage);
  // Hands over the memory of the outline image; the tracer is left empty until the next Reset.
  std::vector<std::uint64_t> TakeStorage();
  // `solid` changed only inside `changed`: recompute the outline inside it grown by one pixel.
  // Throws std::invalid_argument when `solid` is not the size this tracer was built for.
  void Update(const BinaryImage& solid, BitRect changed);
  // The outline image of the solid image, subtraction(solid, erosion(solid)).
  const BinaryImage& Outline() const { return outline_; }
  // getPaths(a copy of Outline()). The outline is walked in place and restored afterwards: only
  // the outline pixels are touched, never the whole image.
  Paths Trace();
  // getRawPaths(a copy of Outline()). Always a whole walk; what Trace() keeps is not changed.
  Paths TraceRaw();

  // How the traces so far were made, for tests and benchmarks.
  struct TraceCounts {
    long whole = 0;      // the whole outline walked
    long local = 0;      // one stretch walked again and spliced in
    long unchanged = 0;  // the outline had not changed: the last paths as they were
  };
  const TraceCounts& traceCounts() const { return counts_; }

  // A pixel the tracer stands on.
  struct Cell {
    int c = 0;
    int r = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  // A point of a path's corner list: its index in the walked path, and whether the thinning keeps
  // it when it is not the first or last corner.
  struct Corner {
    int raw = 0;
    Point p;
    bool kept = false;
    // On the first corner and each kept one: a corner dropped before the next kept one lies
    // beyond kMendReach of the edge between the two, so the mend splits that edge.
    bool far = false;
  };
  // A pixel stepped on and then backed away from, and the path index that back-up resumed from.
  struct LostCell {
    Cell cell;
    int resume = 0;
  };
  // One walk of the tracer: from a start pixel to a closed or open path, or to nothing.
  struct WalkRecord {
    Cell start;
    int path = -1;                // index of its path, -1 when the start led nowhere
    bool open = false;            // ended stuck, not back on its start
    std::vector<Cell> cells;      // the walked path (after backing up)
    std::vector<LostCell> lost;   // pixels stepped on and then backed away from
    std::vector<int> resumes;     // the path index each back-up resumed from
    std::vector<Corner> corners;  // the path's corner list
  };

 private:
  BinaryImage outline_;
  std::vector<int> columnCounts_;  // set outline pixels per column, for the start search
  std::vector<int> cleared_;       // pixels cleared by the last trace, to restore the outline

  // The last Trace(): its walks and paths, for the outline as it was then; `pending_` holds where
  // the outline changed since.
  std::vector<WalkRecord> walks_;
  Paths paths_;
  bool traced_ = false;
  BitRect pending_;
  TraceCounts counts_;
  std::vector<std::uint64_t> before_;  // the outline's words in an Update's box, before it

  Paths Walk(bool simplified);
  void TraceWhole();
  bool TraceLocally(BitRect changed);
};

}  // namespace hf
