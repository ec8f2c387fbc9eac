#pragma once
// A triangle mesh in local units: positions, texture coordinates (v from the bottom), optional
// per-vertex colours and normals, and triangle indices (three per triangle).
#include <vector>

#include "platform/core/math.h"
#include "platform/render/color.h"

namespace hf {

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;        // one per vertex, or empty
  std::vector<int> triangles;  // indices into vertices, three per triangle
  std::vector<Color> colors;   // one per vertex, or empty (white)
  std::vector<Vec3> normals;   // one per vertex after RecalculateNormals, or empty

  void Clear() {
    vertices.clear();
    uv.clear();
    triangles.clear();
    colors.clear();
    normals.clear();
  }

  // Each vertex's normal: the unit sum of the area-weighted face normals of the triangles that use
  // it (zero for a vertex that no triangle with area uses). Indices outside the vertices are skipped.
  void RecalculateNormals() {
    normals.assign(vertices.size(), Vec3{});
    const int n = static_cast<int>(vertices.size());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      const Vec3 face = Vec3::Cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                                    vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
      for (int i : {a, b, c}) normals[static_cast<size_t>(i)] += face;
    }
    for (Vec3& v : normals) v = v.Normalized();
  }
};

}  // namespace hf
