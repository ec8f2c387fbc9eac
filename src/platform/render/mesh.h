#pragma once
// A triangle mesh in local units: positions, texture coordinates (v from the bottom), optional
// per-vertex colours and triangle indices (three per triangle).
#include <vector>

#include "platform/core/math.h"
#include "platform/render/color.h"

namespace hf {

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;        // one per vertex, or empty
  std::vector<int> triangles;  // indices into vertices, three per triangle
  std::vector<Color> colors;   // one per vertex, or empty (white)
};

}  // namespace hf
