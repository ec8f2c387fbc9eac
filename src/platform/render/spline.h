#pragma once
// A closed spline of control points in the owner's local units: each point has a position, a left
// and a right tangent (relative to the point) and a tangent mode. The segment from point i to the
// next is the cubic from the point along its right tangent to the next point along that point's
// left tangent; the last point joins the first.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace hf {

enum class ShapeTangentMode {
  Linear,      // straight segments meet at the point; its tangents are not used
  Continuous,  // the outline passes smoothly through the point
  Broken,      // the two tangents are independent
};

struct SplinePoint {
  Vec3 position;
  Vec3 leftTangent;
  Vec3 rightTangent;
  ShapeTangentMode mode = ShapeTangentMode::Linear;
};

class Spline {
 public:
  // Neighbouring points closer than this (local units, one pixel at 100 pixels per unit) would
  // make a segment of no length: an insertion that does so is refused.
  static constexpr float kMinPointDistance = 0.01f;

  int GetPointCount() const { return static_cast<int>(points_.size()); }
  // Index outside the list: the point at the index wrapped onto it (empty spline: a zero point).
  Vec3 GetPosition(int index) const;
  Vec3 GetLeftTangent(int index) const;
  Vec3 GetRightTangent(int index) const;
  ShapeTangentMode GetTangentMode(int index) const;
  const SplinePoint& point(int index) const;
  const std::vector<SplinePoint>& points() const { return points_; }

  // Inserts a linear point at `index` (0..count; the points from there move up by one). Refused,
  // with the reason in `error` and the spline unchanged, when the index is outside 0..count or the
  // point would lie on or right beside one of its two new neighbours.
  bool InsertPointAt(int index, Vec3 position, std::string* error = nullptr);
  // Refused (false, nothing changes) outside 0..count-1.
  bool RemovePointAt(int index);
  void Clear() { points_.clear(); }
  // Setters ignore an index outside the list.
  void SetPosition(int index, Vec3 position);
  void SetTangentMode(int index, ShapeTangentMode mode);
  void SetLeftTangent(int index, Vec3 tangent);
  void SetRightTangent(int index, Vec3 tangent);

  // A copy of every point's (x, y), in order.
  std::vector<Vec2> CopyPositions() const;

  // Counts every edit, so a shape can tell that it needs baking again.
  unsigned revision() const { return revision_; }

 private:
  bool Has(int index) const { return index >= 0 && index < GetPointCount(); }
  std::vector<SplinePoint> points_;
  unsigned revision_ = 0;
};

// The tangents of a point P between its previous neighbour R and its next neighbour N.
struct SplineTangents {
  Vec3 right;
  Vec3 left;
};

class SplineUtility {
 public:
  // Both tangents have length `scale` and lie across the bisector of the angle R-P-N, in the plane
  // of the three points, the right one on N's side and the left one opposite. Where R, P and N lie
  // nearly on one line the right tangent points toward N and the left toward R; where R and N
  // coincide, `forward` stands in for the normal of the plane.
  static SplineTangents CalculateTangents(Vec3 point, Vec3 previous, Vec3 next, Vec3 forward, float scale);
};

}  // namespace hf
