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
  // The narrowest width-to-height ratio at which `fieldOfView` is the vertical angle. On a
  // narrower screen the view grows upward and downward instead, so that it keeps the width it has
  // at this ratio and a scene framed for wide phones loses nothing at its sides on a 16:9 or 4:3
  // screen. 0: the field of view is vertical at every ratio.
  float minAspect = 0;
  Color background{0.19f, 0.30f, 0.47f, 1};
  float nearClip = 0.3f;  // nothing closer than this is drawn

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
  float PixelsPerUnitAtDepth(float depth, int screenWidth, int screenHeight) const;

 private:
  // Pixels per unit of tangent: half the screen's height over the tangent of half the vertical
  // angle, that angle widened by `minAspect` on narrow screens.
  float Focal(int w, int h) const;
};

}  // namespace hf
