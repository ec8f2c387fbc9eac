#pragma once
// Vectors and quaternions of 32-bit floats.
//
// Conventions: x right, y up, z into the screen (the camera looks along +z). A positive turn
// about +z is counterclockwise on the screen. Euler angles are degrees, applied z first, then x,
// then y (q = Ry * Rx * Rz), and read back in [0, 360).
#include <cmath>
#include <numbers>

namespace hf {

constexpr float kDeg2Rad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRad2Deg = 180.0f / std::numbers::pi_v<float>;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float Dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr float SqrLength() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(SqrLength()); }
  // Unit vector; a vector no longer than 1e-5 normalises to zero.
  Vec3 Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Angle in degrees between two vectors (0..180); 0 when either is (almost) zero.
  static float Angle(Vec3 from, Vec3 to);
  // Signed angle in degrees from `from` to `to`, negative when Cross(from, to) points against `axis`.
  static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// A rotation as a unit quaternion (x, y, z: vector part; w: scalar part).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  // Turn of `degrees` about `axis` (any length > 0).
  static Quat AngleAxis(float degrees, Vec3 axis);
  // z first, then x, then y, in degrees.
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  // The rotation whose local z axis points along `forward` and local y axis as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
  // The smallest rotation that takes direction `from` onto direction `to`.
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // Normalised component-wise interpolation, the shorter way (t clamped to 0..1).
  static Quat Lerp(Quat a, Quat b, float t);
  static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);

  // Composition: (a * b) applies b first, then a.
  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  Vec3 operator*(Vec3 v) const;  // rotate a vector
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  // Euler angles in degrees, each in [0, 360), for the z-x-y order of application.
  Vec3 EulerAngles() const;
  // The third Euler angle (about z) in degrees, in (-180, 180]: atan2 of the world y components of
  // the rotated x axis and the rotated y axis. This is what a 2D body keeps of a rotation.
  float EulerZSigned() const;
};

// Keeps an angle in degrees within [0, 360).
float Repeat360(float degrees);
// Keeps an angle in degrees within (-180, 180].
float WrapAngle180(float degrees);

}  // namespace hf
