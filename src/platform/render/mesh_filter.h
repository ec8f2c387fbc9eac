#pragma once
// Holds the mesh of its object; a mesh renderer on the same object draws it.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace hf {

class MeshFilter : public Component {
 public:
  // The object's mesh, made empty on first use.
  const std::shared_ptr<Mesh>& mesh() {
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    return mesh_;
  }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  bool hasMesh() const { return mesh_ != nullptr; }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace hf
