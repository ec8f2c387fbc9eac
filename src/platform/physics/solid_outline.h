#pragma once
// The static, solid form of a set of outline paths on one Box2D body: the surface as bounded
// one-sided chains with ghost vertices (chain_pieces.h), the inside filled per tile (ground_fill.h).
// It remembers what it built, so that a rebuild with mostly the same paths keeps every chain whose
// vertices and ghosts are unchanged and every fill tile that no changed chain crosses; a crater
// costs what it changes, not the size of the ground. Any collider that gives a static body closed
// outlines can build its shapes through it.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/chain_pieces.h"
#include "platform/physics/ground_fill.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace hf {

class SolidOutline {
 public:
  // A path in body units, welded, oriented so that the solid lies to its left (Box2D's one-sided
  // normal to its right faces the empty side). Closed paths bound the solid by the even-odd rule;
  // open ones are surface only.
  struct Path {
    std::vector<Vec2> pts;
    bool closed = true;
  };
  struct Stats {
    int chainsKept = 0, chainsMade = 0;
    int tilesKept = 0, tilesMade = 0, fillPieces = 0;
  };

  // First half of a rebuild. `intact`: every fixture of the last build is still on the body (else
  // everything is made again); afterwards dropped() names those of them that go, sorted.
  void Plan(std::span<const Path> paths, const b2FixtureDef& def, bool intact);
  // True when the last build's fixtures not dropped() stay; false when all of them go.
  bool keepsOthers() const { return reusing_; }
  const std::vector<b2Fixture*>& dropped() const { return drop_; }
  // Second half, once the fixtures not kept are destroyed: the new chains and fill pieces, each
  // put on `bodyAt(x)` (x: the middle of the piece along the body's x axis; every such body has
  // the same transform) and handed to `made`.
  void Make(const std::function<b2Body*(float x)>& bodyAt, b2FixtureDef& def,
            const std::function<void(b2Fixture*)>& made);
  // Forgets the last build (its fixtures went elsewhere).
  void Clear();

  const Stats& lastStats() const { return stats_; }
  // The chains now on the body, in path order.
  std::vector<const chains::Piece*> pieces() const;
  // The fill pieces now on the body, tile by tile.
  std::vector<fill::Quad> fillQuads() const;

 private:
  using TileKey = std::pair<int, int>;  // lattice, index
  struct Settings {
    bool sensor = false;
    float friction = 0, restitution = 0;
    bool operator==(const Settings&) const = default;
  };
  struct Built {
    chains::Piece piece;
    b2Fixture* fixture = nullptr;  // null until made
  };
  struct Tile {
    std::vector<b2Fixture*> fixtures;
    std::vector<fill::Quad> quads;
  };

  void MarkTiles(const paths::Box& box);

  std::vector<Built> built_;
  // The last build's pieces by the bits of their first vertex: (key, index in built_), sorted.
  std::vector<std::pair<std::uint64_t, std::size_t>> byFirst_;
  // Kept for their memory between rebuilds: the list being built, the cuts of one path.
  std::vector<Built> spare_;
  std::vector<chains::Cut> cuts_;
  std::map<TileKey, Tile> tiles_;
  Settings settings_;
  bool haveBuild_ = false;
  // Between Plan and Make.
  std::vector<TileKey> dirty_;
  std::vector<b2Fixture*> drop_;
  bool reusing_ = false;
  Stats stats_;
};

}  // namespace hf
