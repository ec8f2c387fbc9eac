#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"

namespace hf {

namespace {
// Every live camera in creation order; main() picks the first usable one. Never destroyed, so
// cameras outliving static destruction still find it.
std::vector<Camera*>& Cameras() {
  static auto* all = new std::vector<Camera*>();
  return *all;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() { return Runtime::HasCurrent() ? MainIn(Runtime::Current()) : nullptr; }

Camera* Camera::MainIn(const Runtime& rt) {
  for (Camera* c : Cameras()) {
    if (!c->gameObject() || &c->gameObject()->runtime() != &rt) continue;
    if (c->gameObject()->destroyRequested()) continue;
    if (c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

float Camera::Focal(int w, int h) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad;
  float halfTan = pm::Tan(fov * 0.5f);
  const float aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
  if (minAspect > 0 && aspect > 0 && aspect < minAspect) halfTan *= minAspect / aspect;
  return 0.5f * static_cast<float>(h) / halfTan;
}

float Camera::PixelsPerUnitAtDepth(float depth, int screenWidth, int screenHeight) const {
  const float focal = Focal(screenWidth, screenHeight);
  return depth > 1e-6f ? focal / depth : 0.0f;
}
// Without a width the angle is taken as vertical.
float Camera::PixelsPerUnitAtDepth(float depth, int screenHeight) const {
  return PixelsPerUnitAtDepth(depth, 0, screenHeight);
}
float Camera::PixelsPerUnitAtDepth(float depth) const {
  return PixelsPerUnitAtDepth(depth, Screen::width(), Screen::height());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, int w, int h) const {
  const Transform& t = gameObject()->transform();
  const Vec3 local = t.rotation().Inverse() * (world - t.position());
  const float focal = Focal(w, h);
  // Behind the camera the projection has no meaning; keep the sign of z so callers can cull.
  const float depth = local.z;
  const float d = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
  return {0.5f * w + local.x * focal / d, 0.5f * h + local.y * focal / d, depth};
}
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return WorldToScreenPoint(world, Screen::width(), Screen::height());
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float planeZ, int w, int h) const {
  const Transform& t = gameObject()->transform();
  const float focal = Focal(w, h);
  const Vec3 origin = t.position();
  const Vec3 dir = t.rotation() * Vec3{(screen.x - 0.5f * w) / focal, (screen.y - 0.5f * h) / focal, 1};
  // A ray parallel to the plane never meets it: answer with the point straight ahead on it.
  if (std::fabs(dir.z) < 1e-6f) return {origin.x, origin.y, planeZ};
  const float s = (planeZ - origin.z) / dir.z;
  Vec3 p = origin + dir * s;
  p.z = planeZ;
  return p;
}
Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float planeZ) const {
  return ScreenToWorldPoint(screen, planeZ, Screen::width(), Screen::height());
}
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(screen, 0.0f); }

}  // namespace hf
