#pragma once
// A mountain strip built as a mesh: 50 columns 0.2 units wide standing on the object's x axis,
// their tops following a height curve, drawn with a material and handed to a mesh collider.
#include "platform/core/component.h"
#include "platform/render/height_curve.h"
#include "platform/render/mesh_renderer.h"

namespace hf {

class MeshCollider2D;

class MeshMount : public Component {
 public:
  static constexpr int count = 50;
  static constexpr float pointdis = 0.2f;

  Material mat;
  HeightCurve anim;
  int sortingOrder = 0;  // drawing order of the renderer it adds (scene data)

  void OnStart() override;

  MeshCollider2D* collider() const { return mc; }

 private:
  void DrawSquare();
  MeshCollider2D* mc = nullptr;
};

}  // namespace hf
