#pragma once
// Baking a spline-shaped sprite: the spline flattened into an outline, its inside triangulated,
// and its edge laid out as strips of edge sprites, all in the shape's local units.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh.h"
#include "platform/render/spline.h"
#include "platform/render/sprite_shape_profile.h"

namespace hf {

struct BakedEdge {
  SpritePtr sprite;  // the tile the strip is made of
  Mesh mesh;         // its quads, uv into the sprite's texture
};

struct BakedShape {
  std::vector<Vec2> outline;  // closed; the last point joins the first
  Mesh fill;                  // the inside; uv tile the fill texture (may run past 0..1); empty
                              // when baked without it
  std::vector<BakedEdge> edges;
  // The box of everything drawn (inside and edge strips), widened to whole pixels.
  Vec2 min, max;
  bool empty() const { return outline.size() < 3; }
};

// Points along each segment, enough that the outline is smooth at `pixelsPerUnit`: a step every
// few pixels of the segment's control polygon; one for a straight segment.
std::vector<Vec2> FlattenSpline(const Spline& spline, float pixelsPerUnit = 100);

// Without `withFillMesh` the inside is not triangulated: a shape drawn from its painted picture
// (outline, edges and box are all the picture needs) does not draw it.
BakedShape BakeSpriteShape(const Spline& spline, const SpriteShapeProfile& profile, float pixelsPerUnit = 100,
                           bool withFillMesh = true);

}  // namespace hf
