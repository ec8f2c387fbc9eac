// World and screen conversions of the perspective camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"

namespace hf {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    GameObject* o = rt.CreateObject("cam");
    o->transform().SetPosition({3, 2, -10});
    cam = o->AddComponent<Camera>();
  }
  Runtime rt;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, PointStraightAheadIsTheScreenCentreAtItsDepth) {
  const Vec3 s = cam->WorldToScreenPoint({3, 2, 0});
  EXPECT_FLOAT_EQ(s.x, 640);
  EXPECT_FLOAT_EQ(s.y, 360);
  EXPECT_FLOAT_EQ(s.z, 10);
  // Up is up on the screen (bottom-left origin); half the field of view reaches the top edge.
  const Vec3 top = cam->WorldToScreenPoint({3, 2 + 10 * std::tan(30 * kDeg2Rad), 0});
  EXPECT_NEAR(top.y, 720, 1e-3);
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrips) {
  const Vec2 points[] = {{0, 0}, {1280, 720}, {17.5f, 600}, {640, 360}, {1100, 3}};
  for (Vec2 p : points) {
    const Vec3 w = cam->ScreenToWorldPoint(p);
    EXPECT_FLOAT_EQ(w.z, 0);
    const Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    // On another plane the same pixel is a different (further) world point.
    const Vec3 far = cam->ScreenToWorldPoint(p, 10);
    const Vec3 farBack = cam->WorldToScreenPoint(far);
    EXPECT_NEAR(farBack.x, p.x, 1e-3);
    EXPECT_NEAR(farBack.z, 20, 1e-3);
  }
}

TEST_F(CameraTest, WiderFieldShowsMoreAndScreenSizeMatters) {
  const float narrow = cam->PixelsPerUnitAtDepth(10);
  cam->fieldOfView = 90;
  EXPECT_LT(cam->PixelsPerUnitAtDepth(10), narrow);
  EXPECT_NEAR(cam->PixelsPerUnitAtDepth(10), 36.0f, 1e-3);  // 360 px over tan 45° * 10 units
  Screen::SetSize(640, 360);
  EXPECT_NEAR(cam->WorldToScreenPoint({3, 2, 0}).x, 320, 1e-4);
  Screen::SetSize(1280, 720);
}

// A camera framed for wide phones keeps its width on narrower screens and widens upward instead;
// at or above its narrowest ratio the field of view stays vertical.
TEST_F(CameraTest, MinimumAspectKeepsTheWidthOnNarrowerScreens) {
  cam->fieldOfView = 50;
  cam->minAspect = 2.2f;
  const float halfTan = std::tan(25 * kDeg2Rad);
  struct Case {
    int w, h;
    float halfWidthUnits;  // at depth 10
  };
  const Case cases[] = {{2400, 1080, 10 * halfTan * 2400 / 1080.0f},
                        {2640, 1200, 10 * halfTan * 2.2f},
                        {1280, 720, 10 * halfTan * 2.2f},
                        {960, 720, 10 * halfTan * 2.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Vec3 edge = cam->WorldToScreenPoint({3 + c.halfWidthUnits, 2, 0}, c.w, c.h);
    EXPECT_NEAR(edge.x, static_cast<float>(c.w), 0.05f);
    const Vec3 back = cam->ScreenToWorldPoint({static_cast<float>(c.w), 0}, 0, c.w, c.h);
    EXPECT_NEAR(back.x, 3 + c.halfWidthUnits, 1e-3);
    EXPECT_NEAR(cam->PixelsPerUnitAtDepth(10, c.w, c.h), 0.5f * static_cast<float>(c.w) / c.halfWidthUnits, 1e-2);
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), cam);
  GameObject* second = rt.CreateObject("second");
  Camera* other = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  cam->enabled = false;
  EXPECT_EQ(Camera::main(), other);
  second->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, TurnedCameraStillRoundTrips) {
  cam->transform()->SetEulerAngles({0, 0, 30});
  const Vec3 w = cam->ScreenToWorldPoint({900, 100});
  const Vec3 s = cam->WorldToScreenPoint(w);
  EXPECT_NEAR(s.x, 900, 1e-3);
  EXPECT_NEAR(s.y, 100, 1e-3);
  // Turned counterclockwise, a point to the camera's world right appears lower-right.
  const Vec3 r = cam->WorldToScreenPoint({4, 2, 0});
  EXPECT_GT(r.x, 640);
  EXPECT_LT(r.y, 360);
}

}  // namespace
}  // namespace hf
