#pragma once
// A collider of one or more point paths in the object's local units, kept exactly as given.
// On a static body the paths are solid as their nesting says: the surface is one-sided Box2D
// chains of bounded length whose normals face the empty side, and the inside is filled with convex
// pieces (solid_outline.h); a rebuild keeps what did not change. On a moving body each closed path
// is cut into convex pieces. Paths that cannot make a
// shape stay in the data and are left out of the physics.
#include <span>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/solid_outline.h"

namespace hf {

class PolygonCollider2D : public Collider {
 public:
  int pathCount() const { return static_cast<int>(paths_.size()); }
  void SetPathCount(int n);
  // A closed path (the last point joins the first). An out-of-range index is reported and ignored.
  void SetPath(int i, std::span<const Vec2> points);
  // Added: the same, choosing closed or open; an open path joins nothing at its two ends.
  void SetPath(int i, std::span<const Vec2> points, bool closed);
  const std::vector<Vec2>& GetPath(int i) const;
  bool IsPathClosed(int i) const;

  // Added: the paths that made a shape at the last rebuild (the others were left out).
  int usablePathCount() const { return usablePaths_; }
  // Added: what the last rebuild on a static body kept and made (chains, fill tiles).
  const SolidOutline::Stats& staticBuildStats() const { return solid_.lastStats(); }
  const SolidOutline& staticShapes() const { return solid_; }

 protected:
  void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) override;

 private:
  struct StoredPath {
    std::vector<Vec2> points;
    bool closed = true;
  };
  std::vector<StoredPath> paths_;
  // The static form, kept between rebuilds so that a change costs what it changes.
  SolidOutline solid_;
  std::vector<b2Fixture*> lastStatic_;  // the fixtures it left on the body, in order
  int usablePaths_ = 0;
};

}  // namespace hf
