#pragma once
// A perspective camera looking along +z. Screen points are pixels with the origin at the
// bottom-left and y up, over the current Screen size.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/color.h"

namespace hf {

class Runtime;

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera on an active object of the current runtime (nullptr if none).
  static Camera* main();
  // The same for a given runtime.
  static Camera* MainIn(const Runtime& rt);

  float fieldOfView = 60;  // vertical, degrees
  Color background{0.19f, 0.30f, 0.47f, 1};
  float nearClip = 0.3f;   // nothing closer than this is drawn

  // Pixels (bottom-left origin); z = depth in front of the camera in world units.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The point on the plane z = 0 under the screen point.
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  // The point on the plane z = planeZ under the screen point.
  Vec3 ScreenToWorldPoint(Vec2 screen, float planeZ) const;
  // Screen pixels per world unit at a depth in front of the camera.
  float PixelsPerUnitAtDepth(float depth) const;

  // The same, over an explicit output size in pixels (the display uses its own size).
  Vec3 WorldToScreenPoint(Vec3 world, int screenWidth, int screenHeight) const;
  Vec3 ScreenToWorldPoint(Vec2 screen, float planeZ, int screenWidth, int screenHeight) const;
  float PixelsPerUnitAtDepth(float depth, int screenHeight) const;
};

}  // namespace hf
