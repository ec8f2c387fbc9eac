#pragma once
// Plane geometry for turning point paths into shapes Box2D accepts: welding near points, areas,
// containment, and cutting a simple polygon into convex pieces.
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace hf::paths {

struct Box {
  Vec2 lo, hi;
  bool Contains(const Box& o) const {
    return o.lo.x >= lo.x && o.lo.y >= lo.y && o.hi.x <= hi.x && o.hi.y <= hi.y;
  }
};

bool AllFinite(std::span<const Vec2> pts);
// Drops every point that lies within `minDist` of the last point kept; for a closed path also
// the trailing points within `minDist` of the first.
std::vector<Vec2> Weld(std::span<const Vec2> pts, bool closed, float minDist);
// The area of the closed polygon, positive when counter-clockwise (y up).
float SignedArea(std::span<const Vec2> pts);
Box Bounds(std::span<const Vec2> pts);
// Even-odd rule: inside the closed polygon.
bool Contains(std::span<const Vec2> poly, Vec2 p);
// Convex pieces of at most `maxVertices` vertices, counter-clockwise, covering the simple
// polygon `ccw` (counter-clockwise, no repeated neighbours): ear clipping, then merging
// neighbouring pieces while the union stays convex. A polygon that is not simple gives what
// could be clipped before it got stuck.
std::vector<std::vector<Vec2>> ConvexPieces(std::span<const Vec2> ccw, int maxVertices);
// The convex hull Box2D's polygon shape builds from these points (its own gift wrapping), or
// empty when the points are not finite, fewer than 3 stay apart by `minDist`, or the hull's
// area is not above `minArea`: the cases where Box2D would stop on an assertion.
std::vector<Vec2> PolygonHull(std::span<const Vec2> pts, float minDist, float minArea);

}  // namespace hf::paths
