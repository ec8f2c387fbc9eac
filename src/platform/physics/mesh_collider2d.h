#pragma once
// A collider made of a mesh's triangles (x and y in the object's local units; z is ignored), for
// solid scenery such as a rocky ridge. Each triangle becomes a Box2D polygon on the object's body;
// a triangle of either winding is taken, and one with no area (or an index outside the vertices)
// is left out. Meant for static objects: on a moving body the triangles all add mass.
#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace hf {

class MeshCollider2D : public Collider {
 public:
  // The shape follows the mesh as it is now; call again after changing the mesh.
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }

 protected:
  void CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) override;

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace hf
