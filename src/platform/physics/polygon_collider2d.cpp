#include "platform/physics/polygon_collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/path_geometry.h"

namespace hf {

namespace {

// Chain vertices must lie further apart than Box2D's linear slop; keep a hair more.
constexpr float kWeld = b2_linearSlop * 1.001f;
// A closed path enclosing less than this (square metres) is a sliver, not a shape.
constexpr float kMinArea = 1e-6f;

struct PreparedPath {
  std::vector<Vec2> pts;
  bool closed = true;
  float area = 0;
  paths::Box box;
  int depth = 0;
};

const std::vector<Vec2>& EmptyPath() {
  static const std::vector<Vec2> empty;
  return empty;
}

}  // namespace

void PolygonCollider2D::SetPathCount(int n) {
  if (n < 0) {
    Debug::Log("PolygonCollider2D.SetPathCount: negative count " + std::to_string(n) + "; ignored");
    return;
  }
  paths_.resize(static_cast<size_t>(n));
  MarkDirty();
}

void PolygonCollider2D::SetPath(int i, std::span<const Vec2> points) { SetPath(i, points, true); }

void PolygonCollider2D::SetPath(int i, std::span<const Vec2> points, bool closed) {
  if (i < 0 || i >= pathCount()) {
    Debug::Log("PolygonCollider2D.SetPath: index " + std::to_string(i) + " outside the " +
               std::to_string(pathCount()) + " paths; ignored");
    return;
  }
  paths_[static_cast<size_t>(i)].points.assign(points.begin(), points.end());
  paths_[static_cast<size_t>(i)].closed = closed;
  MarkDirty();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int i) const {
  if (i < 0 || i >= pathCount()) return EmptyPath();
  return paths_[static_cast<size_t>(i)].points;
}

bool PolygonCollider2D::IsPathClosed(int i) const {
  return i >= 0 && i < pathCount() && paths_[static_cast<size_t>(i)].closed;
}

void PolygonCollider2D::CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) {
  usablePaths_ = 0;
  // Body units, welded, and checked; unusable paths drop out here (they stay in paths_).
  std::vector<PreparedPath> prepared;
  prepared.reserve(paths_.size());
  std::vector<Vec2> mapped;
  for (const StoredPath& sp : paths_) {
    if (!paths::AllFinite(sp.points)) continue;
    mapped.clear();
    for (Vec2 p : sp.points) mapped.push_back(frame.Map(p + offset()));
    PreparedPath pp;
    pp.closed = sp.closed;
    pp.pts = paths::Weld(mapped, pp.closed, kWeld);
    pp.area = paths::SignedArea(pp.pts);
    if (pp.closed ? (pp.pts.size() < 3 || std::fabs(pp.area) <= kMinArea) : pp.pts.size() < 2) continue;
    pp.box = paths::Bounds(pp.pts);
    prepared.push_back(std::move(pp));
  }
  // Nesting depth among the closed paths: even depth bounds solid ground, odd depth a hole in it.
  for (size_t i = 0; i < prepared.size(); ++i)
    for (size_t j = 0; j < prepared.size(); ++j) {
      if (i == j || !prepared[j].closed || !prepared[j].box.Contains(prepared[i].box)) continue;
      if (paths::Contains(prepared[j].pts, prepared[i].pts[0])) ++prepared[i].depth;
    }

  if (frame.staticBody) {
    std::vector<SolidOutline::Path> outline;
    outline.reserve(prepared.size());
    for (PreparedPath& pp : prepared) {
      // Box2D's chain normals point to the right of the direction of travel, so a solid outline
      // runs counter-clockwise and a hole clockwise. An open path is judged as if closed.
      const bool wantCcw = pp.depth % 2 == 0;
      if (pp.area != 0 && (pp.area > 0) != wantCcw) std::reverse(pp.pts.begin(), pp.pts.end());
      outline.push_back({std::move(pp.pts), pp.closed});
      ++usablePaths_;
    }
    // Chains and fill tiles that come back unchanged keep their fixtures; the rest go first.
    // What the last build made is all still there unless something took the shapes away since.
    solid_.Plan(outline, def, previous() == lastStatic_);
    if (solid_.keepsOthers()) ReuseAllBut(solid_.dropped());
    ReleasePrevious();
    solid_.Make([this, body](float x) { return RegionBody(body, x); }, def, [this](b2Fixture* f) { Keep(f); });
    lastStatic_ = fixtures();
    return;
  }
  solid_.Clear();
  lastStatic_.clear();
  ReleasePrevious();

  // A moving body: each solid closed outline becomes convex pieces. Open paths and holes have no
  // area of their own to give a moving body, so they are left out.
  for (PreparedPath& pp : prepared) {
    if (!pp.closed || pp.depth % 2 != 0) continue;
    if (pp.area < 0) std::reverse(pp.pts.begin(), pp.pts.end());
    bool any = false;
    for (const auto& piece : paths::ConvexPieces(pp.pts, b2_maxPolygonVertices)) {
      std::vector<Vec2> hull = paths::PolygonHull(piece, kWeld, kMinArea);
      if (hull.empty()) continue;
      std::vector<b2Vec2> v;
      v.reserve(hull.size());
      for (Vec2 p : hull) v.emplace_back(p.x, p.y);
      b2PolygonShape poly;
      poly.Set(v.data(), static_cast<int32>(v.size()));
      def.shape = &poly;
      Keep(body->CreateFixture(&def));
      any = true;
    }
    if (any) ++usablePaths_;
  }
}

}  // namespace hf
