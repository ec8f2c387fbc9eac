#pragma once
// A collider made of a mesh's triangles (x and y in the object's local units; z is ignored), for
// solid scenery such as a rocky ridge. Each triangle becomes a Box2D polygon on the object's body;
// a triangle of either winding is taken, and one with no area (or an index outside the vertices)
// is left out. Meant for static objects: on a moving body the triangles all add mass.
#include <span>
#include <vector>

#include "platform/physics/collider.h"

namespace hf {

class MeshCollider2D : public Collider {
 public:
  // A mesh's vertices and triangle indices (three per triangle), copied: call again after
  // changing the mesh.
  void SetMesh(std::span<const Vec3> vertices, std::span<const int> triangles);
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

 protected:
  void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) override;

 private:
  std::vector<Vec2> vertices_;
  std::vector<int> triangles_;
};

}  // namespace hf
