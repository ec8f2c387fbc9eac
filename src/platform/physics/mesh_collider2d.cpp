#include "platform/physics/mesh_collider2d.h"

#include <box2d/box2d.h>

#include "platform/physics/path_geometry.h"

namespace hf {

namespace {

// As for polygon paths: vertices further apart than Box2D's slop, and some area.
constexpr float kWeld = b2_linearSlop * 1.001f;
constexpr float kMinArea = 1e-6f;

}  // namespace

void MeshCollider2D::SetMesh(std::span<const Vec3> vertices, std::span<const int> triangles) {
  vertices_.clear();
  for (Vec3 v : vertices) vertices_.push_back(v.xy());
  triangles_.assign(triangles.begin(), triangles.end());
  MarkDirty();
}

void MeshCollider2D::CreateShapes(b2Body* body, const ShapeFrame& frame, b2FixtureDef& def) {
  ReleasePrevious();
  const std::vector<Vec2>& v = vertices_;
  const std::vector<int>& tri = triangles_;
  const int n = static_cast<int>(v.size());
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    Vec2 corner[3];
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      const int i = tri[t + static_cast<size_t>(k)];
      if (i < 0 || i >= n) {
        inside = false;
        break;
      }
      corner[k] = frame.Map(v[static_cast<size_t>(i)] + offset());
    }
    if (!inside) continue;
    // Box2D's own hull puts the corners counter-clockwise whatever the winding; a sliver gives none.
    const std::vector<Vec2> hull = paths::PolygonHull(corner, kWeld, kMinArea);
    if (hull.size() != 3) continue;
    b2Vec2 pts[3];
    for (int k = 0; k < 3; ++k) pts[k].Set(hull[static_cast<size_t>(k)].x, hull[static_cast<size_t>(k)].y);
    b2PolygonShape shape;
    shape.Set(pts, 3);
    def.shape = &shape;
    Keep(body->CreateFixture(&def));
  }
}

}  // namespace hf
