/*
 * Picks the mesh to draw afresh on each call, asking hasMesh first because the filter's mesh()
 * would create one.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_filter.h"

namespace hf {

const Mesh* MeshRenderer::drawnMesh() const {
  if (mesh) return mesh.get();
  auto* filter = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
  return filter && filter->hasMesh() ? filter->mesh().get() : nullptr;
}

}  // namespace hf
