#include "ground/mesh_mount.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/mesh_collider2d.h"
#include "platform/render/mesh_filter.h"

namespace hf {

void MeshMount::OnStart() {
  mc = gameObject()->AddComponent<MeshCollider2D>();
  auto* renderer = gameObject()->AddComponent<MeshRenderer>();
  renderer->material = mat;
  renderer->sortingOrder = sortingOrder;
  DrawSquare();
}

void MeshMount::DrawSquare() {
  auto* filter = gameObject()->AddComponent<MeshFilter>();
  const std::shared_ptr<Mesh>& mesh = filter->mesh();
  mesh->Clear();
  // The left edge stands 1 unit high whatever the curve says; edge k takes the curve one step
  // behind its x, so the curve is read at 0, 0.02 .. 0.98.
  std::vector<Vec3> vertices{{0, 0, 0}, {0, 1, 0}};
  std::vector<Vec2> uv{{0, 0}, {0, 1}};
  std::vector<int> triangles;
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i + 1) * pointdis;
    const float t = static_cast<float>(i) / static_cast<float>(count);
    vertices.push_back({x, 0, 0});
    vertices.push_back({x, anim.Evaluate(t), 0});
    uv.push_back({t, 0});
    uv.push_back({t, 1});
    triangles.insert(triangles.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3, 2 * i + 2, 2 * i + 1});
  }
  mesh->vertices = std::move(vertices);
  mesh->triangles = std::move(triangles);
  mesh->uv = std::move(uv);
  mesh->RecalculateNormals();
  mc->SetMesh(mesh->vertices, mesh->triangles);
}

}  // namespace hf
