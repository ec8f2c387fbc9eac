/*
 * Builds unit quaternions from axis-angle, Euler and direction inputs, and reads angles back in
 * degrees. Builders that take directions normalise them first and fall back to the identity when
 * one is too short. The y * x * z product in Euler fixes which matrix entries EulerAngles and
 * EulerZSigned read, so these must change together.
 */
#include "platform/core/math.h"
#include "platform/core/portable_math.h"

#include <algorithm>

namespace hf {

float Vec3::Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.SqrLength() * to.SqrLength());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where pm::Acos gives NaN.
  float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
  return pm::Acos(c) * kRad2Deg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  if (n.SqrLength() == 0) return Identity();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = pm::Sin(half);
  return {n.x * s, n.y * s, n.z * s, pm::Cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, {0, 1, 0}) * AngleAxis(xDeg, {1, 0, 0}) * AngleAxis(zDeg, {0, 0, 1});
}

namespace {
// Quaternion from an orthonormal basis given as the columns of a rotation matrix.
Quat FromBasis(Vec3 cx, Vec3 cy, Vec3 cz) {
  float m00 = cx.x, m10 = cx.y, m20 = cx.z;
  float m01 = cy.x, m11 = cy.y, m21 = cy.z;
  float m02 = cz.x, m12 = cz.y, m22 = cz.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // The trace is 4w^2 - 1; when it is not positive, the largest diagonal entry picks the largest
  // of x, y, z. Either way s is about 2 or more, so no division is by a tiny number.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}
}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0) return Identity();
  Vec3 r = Vec3::Cross(up, f).Normalized();
  if (r.SqrLength() == 0) return FromToRotation({0, 0, 1}, f);  // up parallel to forward
  Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized(), b = to.Normalized();
  if (a.SqrLength() == 0 || b.SqrLength() == 0) return Identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return Identity();
  // Near opposite directions both the cross product and 1 + d vanish, leaving no usable axis.
  if (d <= -1.0f + 1e-7f) {
    // Half a turn about any axis perpendicular to `from`.
    Vec3 axis = Vec3::Cross({1, 0, 0}, a);
    if (axis.SqrLength() < 1e-6f) axis = Vec3::Cross({0, 1, 0}, a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // Both parts share the factor 2cos(half angle), which normalising removes: a 90 degree turn
  // about z gives (0, 0, 1, 1), then (0, 0, 0.707, 0.707).
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::Lerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; flipping b takes the shorter way and keeps the blend of unit
  // inputs well away from zero length.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  return r.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Turns below about 0.16 degrees count as 0.
  return d > 1.0f - 1e-6f ? 0.0f : pm::Acos(d) * 2.0f * kRad2Deg;
}

Vec3 Quat::operator*(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::Normalized() const {
  float len = std::sqrt(x * x + y * y + z * z + w * w);
  if (len < 1e-12f) return Identity();
  return {x / len, y / len, z / len, w / len};
}

Vec3 Quat::EulerAngles() const {
  // Rotation matrix entries needed for R = Ry * Rx * Rz.
  float r02 = 2 * (x * z + w * y);
  float r10 = 2 * (x * y + w * z);
  float r11 = 1 - 2 * (x * x + z * z);
  float r12 = 2 * (y * z - w * x);
  float r22 = 1 - 2 * (x * x + y * y);
  float sx = std::clamp(-r12, -1.0f, 1.0f);
  float ex, ey, ez;
  // All four atan2 inputs below carry the factor cos(ex), so near the pole they would be mostly
  // rounding noise. Asin keeps ex within 90 degrees of 0: Euler(100, 0, 0) reads back as (80, 180,
  // 180).
  if (std::fabs(sx) < 0.9999995f) {
    ex = pm::Asin(sx);
    ey = pm::Atan2(r02, r22);
    ez = pm::Atan2(r10, r11);
  } else {
    // Looking straight up or down: z and y turn about the same axis; put it all in y.
    float r00 = 1 - 2 * (y * y + z * z);
    float r20 = 2 * (x * z - w * y);
    ex = sx > 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
    ey = pm::Atan2(-r20, r00);
    ez = 0;
  }
  return {Repeat360(ex * kRad2Deg), Repeat360(ey * kRad2Deg), Repeat360(ez * kRad2Deg)};
}

float Quat::EulerZSigned() const {
  float r10 = 2 * (x * y + w * z);
  float r11 = 1 - 2 * (x * x + z * z);
  return pm::Atan2(r10, r11) * kRad2Deg;
}

float Repeat360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 plus 360 rounds to exactly 360, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

float WrapAngle180(float degrees) {
  float r = Repeat360(degrees);
  return r > 180.0f ? r - 360.0f : r;
}

}  // namespace hf
