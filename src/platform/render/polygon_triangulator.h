#pragma once
// Cuts the inside of a closed outline into triangles by clipping ears. Either winding is taken.
// A simple outline gives exactly its inside; a self-crossing one still gives triangles over most
// of it (an ear is forced when none is left), so it draws and never hangs or crashes.
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace hf {

// Three indices into `outline` per triangle, each triangle wound as the outline is.
std::vector<int> TriangulateOutline(std::span<const Vec2> outline);

// Twice the signed area: positive for an outline wound counter-clockwise (y up).
float SignedDoubleArea(std::span<const Vec2> outline);

}  // namespace hf
