#pragma once
// A collider of one or more point paths in the object's local units, kept exactly as given.
// On a static body each usable path becomes a one-sided Box2D chain whose normals face the empty
// side; on a moving body each closed path is cut into convex pieces. Paths that cannot make a
// shape stay in the data and are left out of the physics.
#include <span>
#include <vector>

#include "platform/physics/collider.h"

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

 protected:
  void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) override;

 private:
  struct StoredPath {
    std::vector<Vec2> points;
    bool closed = true;
  };
  std::vector<StoredPath> paths_;
  // The chains of the last build on a static body, in body units, with their fixtures: a path
  // that comes back unchanged keeps its fixture (a crater changes one or two paths of many).
  struct BuiltChain {
    b2Fixture* fixture = nullptr;
    std::vector<Vec2> points;
    bool closed = true;
  };
  std::vector<BuiltChain> built_;
  int usablePaths_ = 0;
};

}  // namespace hf
