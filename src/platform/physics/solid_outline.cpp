#include "platform/physics/solid_outline.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "platform/core/parallel.h"
#include "platform/physics/path_geometry.h"

namespace hf {

namespace {

// Chain and fill vertices must lie further apart than Box2D's linear slop.
constexpr float kWeld = b2_linearSlop * 1.001f;

void EdgesOf(const chains::Piece& p, std::vector<fill::Edge>& out) {
  for (std::size_t i = 0; i + 1 < p.v.size(); ++i) out.push_back({p.v[i], p.v[i + 1]});
  if (p.loop) out.push_back({p.v.back(), p.v.front()});
}

// An edge by the bits of its two ends, so that equal keys are the very same edge; ordered, so
// that a crater's hundred-odd edges are counted in one sorted array.
struct EdgeKey {
  std::array<std::uint32_t, 4> bits;
  int sign;
  explicit EdgeKey(const fill::Edge& e, int s)
      : bits{std::bit_cast<std::uint32_t>(e.a.x), std::bit_cast<std::uint32_t>(e.a.y),
             std::bit_cast<std::uint32_t>(e.b.x), std::bit_cast<std::uint32_t>(e.b.y)},
        sign(s) {}
  float ax() const { return std::bit_cast<float>(bits[0]); }
  float bx() const { return std::bit_cast<float>(bits[2]); }
};

std::uint64_t FirstKey(Vec2 p) {
  return (std::uint64_t{std::bit_cast<std::uint32_t>(p.x)} << 32) | std::bit_cast<std::uint32_t>(p.y);
}

}  // namespace

void SolidOutline::Clear() {
  built_.clear();
  byFirst_.clear();
  spare_.clear();
  tiles_.clear();
  haveBuild_ = false;
  reusing_ = false;
  dirty_.clear();
  drop_.clear();
}

void SolidOutline::MarkTiles(const paths::Box& box) {
  for (int lattice = 0; lattice < 2; ++lattice) {
    int first = 0, last = -1;
    // A tile's pieces keep clear of edges up to kInset beyond its sides, too.
    fill::TilesOver(lattice, box.lo.x - fill::kInset, box.hi.x + fill::kInset, first, last);
    for (int i = first; i <= last; ++i) dirty_.push_back({lattice, i});
  }
}

void SolidOutline::Plan(std::span<const Path> paths, const b2FixtureDef& def, bool intact) {
  stats_ = {};
  drop_.clear();
  dirty_.clear();
  const Settings settings{def.isSensor, def.friction, def.restitution};
  const bool reuse = intact && haveBuild_ && settings == settings_;
  reusing_ = reuse;
  settings_ = settings;
  haveBuild_ = true;

  // The pieces are found by where they lie along the paths; a piece the last build holds to the bit
  // is taken over whole (its vertices, hash and fixture), so an unchanged stretch of outline costs
  // a walk and a comparison, and only the pieces a crater changed are made.
  std::vector<Built>& next = spare_;
  next.clear();
  std::vector<bool> taken(built_.size(), false);
  for (const Path& path : paths) {
    cuts_.clear();
    chains::Cuts(path.pts, path.closed, cuts_);
    for (const chains::Cut& c : cuts_) {
      Built b;
      if (reuse) {
        const std::uint64_t key = FirstKey(path.pts[static_cast<std::size_t>(c.first)]);
        auto it = std::lower_bound(byFirst_.begin(), byFirst_.end(), std::pair{key, std::size_t{0}});
        for (; it != byFirst_.end() && it->first == key; ++it) {
          const std::size_t k = it->second;
          if (taken[k] || !built_[k].fixture || !chains::Holds(built_[k].piece, path.pts, c)) continue;
          taken[k] = true;
          b.piece = std::move(built_[k].piece);
          b.fixture = built_[k].fixture;
          ++stats_.chainsKept;
          break;
        }
      }
      if (!b.fixture) b.piece = chains::Make(path.pts, c);
      next.push_back(std::move(b));
    }
  }
  for (std::size_t k = 0; k < built_.size(); ++k)
    if (reuse && !taken[k] && built_[k].fixture) drop_.push_back(built_[k].fixture);
  // The fill of a tile depends only on the edges that cross it: the tiles crossed by a chain that
  // went or came are made again.
  // A chain may go and come back cut differently with most of its edges the same: only the
  // edges that are really new or really gone count.
  if (reuse) {
    std::vector<EdgeKey> delta;
    std::vector<fill::Edge> edges;
    auto count = [&](const chains::Piece& p, int sign) {
      edges.clear();
      EdgesOf(p, edges);
      for (const fill::Edge& e : edges) delta.emplace_back(e, sign);
    };
    for (std::size_t k = 0; k < built_.size(); ++k)
      if (!taken[k] && built_[k].piece.bounds) count(built_[k].piece, -1);
    for (const Built& b : next)
      if (!b.fixture && b.piece.bounds) count(b.piece, +1);
    std::sort(delta.begin(), delta.end(), [](const EdgeKey& p, const EdgeKey& q) { return p.bits < q.bits; });
    for (std::size_t i = 0; i < delta.size();) {
      std::size_t j = i;
      int n = 0;
      for (; j < delta.size() && delta[j].bits == delta[i].bits; ++j) n += delta[j].sign;
      const float ax = delta[i].ax(), bx = delta[i].bx();
      if (n != 0) MarkTiles(paths::Box{{std::min(ax, bx), 0}, {std::max(ax, bx), 0}});
      i = j;
    }
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    // Dirty tiles go, fixtures and all; the others stay as they are.
    for (const TileKey& key : dirty_) {
      auto it = tiles_.find(key);
      if (it == tiles_.end()) continue;
      drop_.insert(drop_.end(), it->second.fixtures.begin(), it->second.fixtures.end());
      tiles_.erase(it);
    }
    stats_.tilesKept = static_cast<int>(tiles_.size());
  } else {
    // Nothing of the last build is known to be there: make every tile.
    tiles_.clear();
    for (const Built& b : next)
      if (b.piece.bounds) MarkTiles(b.piece.box);
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  }
  std::sort(drop_.begin(), drop_.end());
  built_.swap(next);
  // Where each piece starts, for the next rebuild to find the ones it can take over.
  byFirst_.clear();
  for (std::size_t k = 0; k < built_.size(); ++k) byFirst_.emplace_back(FirstKey(built_[k].piece.v.front()), k);
  std::sort(byFirst_.begin(), byFirst_.end());
}

void SolidOutline::Make(const std::function<b2Body*(float x)>& bodyAt, b2FixtureDef& def,
                        const std::function<void(b2Fixture*)>& made) {
  std::vector<b2Vec2> v;
  for (Built& b : built_) {
    if (b.fixture) continue;
    const chains::Piece& p = b.piece;
    v.clear();
    for (Vec2 q : p.v) v.emplace_back(q.x, q.y);
    b2ChainShape chain;
    if (p.loop) {
      chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    } else {
      chain.CreateChain(v.data(), static_cast<int32>(v.size()), b2Vec2(p.ghost0.x, p.ghost0.y),
                        b2Vec2(p.ghost1.x, p.ghost1.y));
    }
    def.shape = &chain;
    b.fixture = bodyAt(0.5f * (p.box.lo.x + p.box.hi.x))->CreateFixture(&def);
    made(b.fixture);
    ++stats_.chainsMade;
  }
  // Each tile's pieces are worked out from the chains alone, so a whole ground's tiles (its first
  // build) are worked out on several threads at once; the fixtures are then made in tile order,
  // as one by one.
  struct Planned {
    bool any = false;  // some chain reaches the tile
    std::vector<fill::Quad> quads;
    std::vector<b2PolygonShape> shapes;
  };
  std::vector<Planned> planned(dirty_.size());
  auto plan = [&](int k) {
    const TileKey& key = dirty_[static_cast<std::size_t>(k)];
    Planned& out = planned[static_cast<std::size_t>(k)];
    const float x0 = fill::TileLeft(key.first, key.second), x1 = x0 + fill::kTileWidth;
    std::vector<fill::Edge> edges;
    for (const Built& b : built_)
      if (b.piece.bounds && b.piece.box.hi.x >= x0 - fill::kInset && b.piece.box.lo.x <= x1 + fill::kInset)
        EdgesOf(b.piece, edges);
    if (edges.empty()) return;
    out.any = true;
    fill::FillSpan(edges, x0, x1, out.quads);
    std::vector<b2Vec2> corners;
    for (const fill::Quad& q : out.quads) {
      const std::vector<Vec2> hull = paths::PolygonHull(q, kWeld, 1e-6f);
      if (hull.empty()) continue;
      corners.clear();
      for (Vec2 p : hull) corners.emplace_back(p.x, p.y);
      out.shapes.emplace_back().Set(corners.data(), static_cast<int32>(corners.size()));
    }
  };
  // A crater's few tiles are not worth waking the other threads for.
  constexpr std::size_t kTilesWorthThreads = 16;
  if (dirty_.size() >= kTilesWorthThreads) {
    Parallel::For(static_cast<int>(dirty_.size()), plan);
  } else {
    for (std::size_t k = 0; k < dirty_.size(); ++k) plan(static_cast<int>(k));
  }
  for (std::size_t k = 0; k < dirty_.size(); ++k) {
    const TileKey& key = dirty_[k];
    Planned& p = planned[k];
    if (!p.any) continue;
    const float x0 = fill::TileLeft(key.first, key.second), x1 = x0 + fill::kTileWidth;
    Tile tile;
    tile.quads = std::move(p.quads);
    b2Body* body = bodyAt(0.5f * (x0 + x1));
    for (const b2PolygonShape& poly : p.shapes) {
      def.shape = &poly;
      b2Fixture* f = body->CreateFixture(&def);
      made(f);
      tile.fixtures.push_back(f);
    }
    ++stats_.tilesMade;
    stats_.fillPieces += static_cast<int>(tile.fixtures.size());
    if (!tile.fixtures.empty()) tiles_[key] = std::move(tile);
  }
  dirty_.clear();
  drop_.clear();
}

std::vector<const chains::Piece*> SolidOutline::pieces() const {
  std::vector<const chains::Piece*> out;
  for (const Built& b : built_) out.push_back(&b.piece);
  return out;
}

std::vector<fill::Quad> SolidOutline::fillQuads() const {
  std::vector<fill::Quad> out;
  for (const auto& [key, t] : tiles_) out.insert(out.end(), t.quads.begin(), t.quads.end());
  return out;
}

}  // namespace hf
