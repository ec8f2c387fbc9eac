#pragma once
// Draws a mesh with its object's transform and a material (texture and colour): its own `mesh`
// when one is set, otherwise the mesh of the MeshFilter on the same object.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace hf {

struct Material {
  TexturePtr texture;  // none: flat colour
  Color color;
};

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  Material material;
  int sortingOrder = 0;

  // What is drawn: `mesh`, or the filter's mesh, or nothing.
  const Mesh* drawnMesh() const;
};

}  // namespace hf
