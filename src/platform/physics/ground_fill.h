#pragma once
// The inside of a static ground. One-sided chains are lines: a body or a query circle that is
// inside the outline meets nothing. The fill puts convex pieces (quads with vertical sides) inside
// the solid, a little below the surface, so that a body that gets in is pushed out and a circle
// centred inside finds the ground, while everything that rests on the surface touches the chains
// alone (no bumps where pieces meet).
//
// The fill is made per tile, a fixed column of the body's x axis, from the edges that cross that
// tile only, so a crater rebuilds the tiles its changed edges cross. Two lattices of tiles, the
// second shifted by half a tile, overlap: a body that sits across a joint of one lattice lies well
// inside a piece of the other, whose top is then the nearest way out.
#include <array>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace hf::fill {

constexpr float kTileWidth = 1.0f;      // metres
constexpr float kMinWidth = 0.125f;     // a tile is halved down to this while its fill fits badly
constexpr float kInset = 0.04f;         // the pieces stay this far inside the surface
constexpr float kMaxGap = 0.08f;        // more room than this (plus kInset) between surface and piece: halve
constexpr float kMinThickness = 0.03f;  // thinner solid than this is left to the chains

struct Edge {
  Vec2 a, b;
};
using Quad = std::array<Vec2, 4>;  // counter-clockwise

// Tile `index` of `lattice` (0 or 1) spans [Left(lattice, index), Left + kTileWidth).
float TileLeft(int lattice, int index);
// The tiles of a lattice whose span meets [x0, x1].
void TilesOver(int lattice, float x0, float x1, int& first, int& last);

// The pieces for the span [x0, x1] of the solid bounded by `edges` (all edges of closed paths that
// cross the span; solid by the even-odd rule along a vertical line).
void FillSpan(std::span<const Edge> edges, float x0, float x1, std::vector<Quad>& out);

}  // namespace hf::fill
