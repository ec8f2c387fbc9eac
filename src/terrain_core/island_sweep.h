#pragma once

// The islands of a bit image one at a time, for pictures that may hold millions of them (a
// checkerboard of single pixels): the same islands in the same order as findIslands (islands.h),
// in memory that follows the picture's height and the number asked for, not the number there are.
//
// The picture is swept column by column, from the left, each column's runs of set pixels joined to
// the runs they touch in the column before. That is the order the islands are listed in (by their
// first pixel in column order), so an island that is finished (no run of it in the next column) can
// be handed out as soon as every island that starts before it is finished too.

#include <functional>

#include "terrain_core/binary_image.h"
#include "terrain_core/islands.h"

namespace hf {

// Calls `each` for the first `limit` islands of `b` in findIslands' order and returns how many
// islands `b` has in all. Holds a copy of the bits (turned so that columns are rows), the runs of
// two columns, and at most twice `limit` finished islands waiting for one that starts before them.
long long forEachIsland(const BinaryImage& b, long long limit, const std::function<void(const Island&)>& each);

}  // namespace hf
