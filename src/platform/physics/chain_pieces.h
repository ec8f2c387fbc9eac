#pragma once
// Cutting a ground outline into open chains of a bounded number of edges that share ghost vertices,
// so that Box2D sees one smooth surface while a crater replaces only the few chains whose vertices
// (or ghosts) it changed.
//
// Where a chain ends is decided by the vertices themselves, not by their index along the path: a
// vertex whose coordinates hash to a chosen residue is a natural cut, taken once the chain has at
// least kMinEdges edges; a chain that finds none by kMaxEdges is cut there. A change in the middle
// of a path therefore moves the cuts only until the walk meets the next natural cut it takes, and
// the chains after that come out exactly as before.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/path_geometry.h"

namespace hf::chains {

constexpr int kMinEdges = 8;
constexpr int kMaxEdges = 24;

struct Piece {
  std::vector<Vec2> v;     // at least two vertices; for a loop the last joins the first
  Vec2 ghost0, ghost1;     // the vertices before v.front() and after v.back() (unused by a loop)
  bool loop = false;       // a short closed path kept whole as one loop
  bool bounds = false;     // part of a closed path: its edges bound the solid inside
  std::uint64_t hash = 0;  // of everything above, for matching against the last build
  paths::Box box;          // of v
  friend bool operator==(const Piece& a, const Piece& b) {
    return a.hash == b.hash && a.loop == b.loop && a.bounds == b.bounds && a.ghost0 == b.ghost0 &&
           a.ghost1 == b.ghost1 && a.v == b.v;
  }
};

// Where a piece lies along its path: its vertex j is pts[(first + j) % n], for j below count.
struct Cut {
  int first = 0, count = 0;
  Vec2 ghost0, ghost1;
  bool loop = false, bounds = false;
};

// Appends where the pieces of one path (welded, at least two points; a closed path at least three)
// lie, in order. Together they hold every edge of the path exactly once, the closing edge of a
// closed path included. Finding the cuts reads each vertex about once and allocates nothing, so a
// rebuild can take the pieces it already holds and make only the others.
void Cuts(std::span<const Vec2> pts, bool closed, std::vector<Cut>& out);
// True when `p` is, to the bit, the piece that `c` of `pts` describes.
bool Holds(const Piece& p, std::span<const Vec2> pts, const Cut& c);
// The piece that `c` of `pts` describes.
Piece Make(std::span<const Vec2> pts, const Cut& c);
// The pieces of one path, in order: Cuts, each made.
void Split(std::span<const Vec2> pts, bool closed, std::vector<Piece>& out);

}  // namespace hf::chains
