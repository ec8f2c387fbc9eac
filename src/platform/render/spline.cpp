/*
 * Keeps the control points of a closed outline and edits them by index. Reads go through `point`,
 * which wraps the index around the loop, while removal and the setters test it with `Has` and
 * change nothing outside the list. An accepted insertion, removal or setter call raises
 * `revision_`. `CalculateTangents` touches no spline: it derives a smooth pair of tangents from
 * three positions and leaves storing them to the caller.
 */
#include "platform/render/spline.h"

#include <cmath>

namespace hf {

namespace {

// `%` keeps the sign of the dividend, so negatives need a second step: with 4 points, -1 % 4 is -1
// and becomes 3. `count` must not be zero.
int Wrap(int index, int count) {
  const int r = index % count;
  return r < 0 ? r + count : r;
}

std::string Describe(Vec3 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", p.x, p.y, p.z);
  return buf;
}

}  // namespace

const SplinePoint& Spline::point(int index) const {
  static const SplinePoint none;
  // Leaving here also keeps `Wrap` from dividing by zero.
  if (points_.empty()) return none;
  return points_[static_cast<size_t>(Wrap(index, GetPointCount()))];
}

Vec3 Spline::GetPosition(int index) const { return point(index).position; }
Vec3 Spline::GetLeftTangent(int index) const { return point(index).leftTangent; }
Vec3 Spline::GetRightTangent(int index) const { return point(index).rightTangent; }
ShapeTangentMode Spline::GetTangentMode(int index) const { return point(index).mode; }

bool Spline::InsertPointAt(int index, Vec3 position, std::string* error) {
  const int n = GetPointCount();
  auto refuse = [&](const std::string& why) {
    if (error) *error = "Spline.InsertPointAt(" + std::to_string(index) + ", " + Describe(position) + "): " + why;
    return false;
  };
  if (index < 0 || index > n) return refuse("index outside 0.." + std::to_string(n));
  // This has to come before the distance test: a comparison with NaN is false, so a NaN position
  // would pass it.
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    return refuse("the position is not a finite number");
  if (n > 0) {
    // On a closed spline the new point sits between the points now at index - 1 and index.
    for (int neighbour : {Wrap(index - 1, n), Wrap(index, n)}) {
      // Inserting at 0 or at the end meets the same two neighbours: with 3 points, both are
      // checked against points 2 and 0.
      const Vec3 q = points_[static_cast<size_t>(neighbour)].position;
      if (Vec3::Distance(q, position) < kMinPointDistance)
        return refuse("it lies on or right beside point " + std::to_string(neighbour) + " " + Describe(q));
    }
  }
  SplinePoint p;
  p.position = position;
  points_.insert(points_.begin() + index, p);
  ++revision_;
  return true;
}

bool Spline::RemovePointAt(int index) {
  if (!Has(index)) return false;
  points_.erase(points_.begin() + index);
  ++revision_;
  return true;
}

void Spline::SetPosition(int index, Vec3 position) {
  if (!Has(index)) return;
  points_[static_cast<size_t>(index)].position = position;
  ++revision_;
}

void Spline::SetTangentMode(int index, ShapeTangentMode mode) {
  if (!Has(index)) return;
  points_[static_cast<size_t>(index)].mode = mode;
  ++revision_;
}

void Spline::SetLeftTangent(int index, Vec3 tangent) {
  if (!Has(index)) return;
  points_[static_cast<size_t>(index)].leftTangent = tangent;
  ++revision_;
}

void Spline::SetRightTangent(int index, Vec3 tangent) {
  if (!Has(index)) return;
  points_[static_cast<size_t>(index)].rightTangent = tangent;
  ++revision_;
}

std::vector<Vec2> Spline::CopyPositions() const {
  std::vector<Vec2> out;
  out.reserve(points_.size());
  for (const SplinePoint& p : points_) out.push_back(p.position.xy());
  return out;
}

SplineTangents SplineUtility::CalculateTangents(Vec3 point, Vec3 previous, Vec3 next, Vec3 forward, float scale) {
  const Vec3 toPrev = (previous - point).Normalized();
  const Vec3 toNext = (next - point).Normalized();
  Vec3 dir;
  if (Vec3::Distance(previous, next) < 1e-6f) {
    // R and N coincide: the plane of the three points is the one across `forward`.
    const Vec3 bisector = toNext;
    dir = Vec3::Cross(forward, bisector).Normalized();
  } else {
    const Vec3 normal = Vec3::Cross(toPrev, toNext);
    // The length is the sine of the angle between two unit directions. Near zero, the cross
    // product no longer gives a usable plane.
    if (normal.Length() < 1e-4f) {
      // On one line (or a neighbour on the point itself): straight on toward N.
      dir = (toNext.SqrLength() > 0 ? toNext : -toPrev);
      if (dir.SqrLength() == 0) dir = (next - previous).Normalized();
    } else {
      const Vec3 bisector = (toPrev + toNext).Normalized();
      dir = Vec3::Cross(bisector, normal).Normalized();
      // With P (0, 0), R (-1, 1) and N (1, 1), the bisector is (0, 1) and the normal points along
      // -z, so `dir` comes out as (-1, 0) and is turned to (1, 0), N's side.
      if (Vec3::Dot(dir, next - point) < 0) dir = -dir;
    }
  }
  return SplineTangents{dir * scale, dir * -scale};
}

}  // namespace hf
