/*
 * Checks the screen rectangles that the UI system computes for anchored, nested, stretched and
 * world-space widgets. Tests call Layout directly with a window size and then read screenRect,
 * without running a frame or drawing. Rectangles are in pixels with y pointing up, and they change
 * only when Layout runs again, so it must follow any edit to a widget, canvas or object position.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "ui_fixture.h"

using namespace hf;

namespace {

class LayoutTest : public test::UiFixture {};

struct ScreenCase {
  int w, h;
};

TEST_F(LayoutTest, CornerAnchoredControlsStayInTheirCorners) {
  Image* topRight = Add<Image>("tr", 0, 0, 0, 0);
  // Place uses the anchor as the pivot too: with {1, 1} the offset of -20 is measured to the
  // widget's own top-right corner.
  topRight->Place({1, 1}, {-20, -20}, {100, 50});
  Image* bottomLeft = Add<Image>("bl", 0, 0, 0, 0);
  bottomLeft->Place({0, 0}, {20, 20}, {100, 50});
  Image* centre = Add<Image>("c", 0, 0, 0, 0);
  centre->Place({0.5f, 0.5f}, {0, 0}, {200, 100});

  // 16:9 at two sizes, 4:3 at two sizes, and a very wide screen.
  for (ScreenCase sc : {ScreenCase{1280, 720}, {1920, 1080}, {1024, 768}, {800, 600}, {2560, 1080}}) {
    SCOPED_TRACE(std::to_string(sc.w) + "x" + std::to_string(sc.h));
    rt.Service<UiSystem>().Layout(sc.w, sc.h);
    // The smaller ratio wins, so the 1280 x 720 reference area still fits. For 1024 x 768 that is
    // min(0.8, 1.067) = 0.8; for 2560 x 1080 it is min(2, 1.5) = 1.5.
    const float s = std::min(sc.w / 1280.0f, sc.h / 720.0f);
    const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
    const Rect tr = topRight->screenRect();
    EXPECT_NEAR(tr.xMax(), W - 20 * s, 1e-3);
    EXPECT_NEAR(tr.yMax(), H - 20 * s, 1e-3);
    EXPECT_NEAR(tr.width, 100 * s, 1e-3);
    EXPECT_NEAR(tr.height, 50 * s, 1e-3);
    const Rect bl = bottomLeft->screenRect();
    EXPECT_NEAR(bl.x, 20 * s, 1e-3);
    EXPECT_NEAR(bl.y, 20 * s, 1e-3);
    const Rect c = centre->screenRect();
    EXPECT_NEAR(c.x + c.width / 2, W / 2, 1e-3);
    EXPECT_NEAR(c.y + c.height / 2, H / 2, 1e-3);
    EXPECT_NEAR(c.width / c.height, 2.0f, 1e-4) << "one canvas unit is as many pixels across as up";
  }
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentsRectangle) {
  Image* panel = Add<Image>("panel", 0, 0, 0, 0);
  panel->Place({1, 0}, {-10, 10}, {400, 300});  // bottom-right corner
  // A plain object in between passes the panel's rectangle through.
  GameObject* group = rt.CreateObject("group", &panel->transform()->gameObject()->transform());
  Image* fill = group->AddComponent<Image>();
  fill->Stretch(5);
  Image* tag = rt.CreateObject("tag", &group->transform())->AddComponent<Image>();
  tag->Place({0, 1}, {0, 0}, {50, 20});  // top-left of the filled area
  rt.Service<UiSystem>().Layout(1280, 720);
  EXPECT_EQ(panel->screenRect(), (Rect{1280 - 10 - 400, 10, 400, 300}));
  // The panel starts at x = 1280 - 10 - 400 = 870 and y = 10. An inset of 5 on all sides gives
  // 875, 15 and takes 10 off both width and height.
  EXPECT_EQ(fill->screenRect(), (Rect{875, 15, 390, 290}));
  EXPECT_EQ(tag->screenRect(), (Rect{875, 15 + 290 - 20, 50, 20}));
  // Anchors spread apart stretch with the window; at 4:3 the canvas is 1280 x 960 units.
  Image* bar = Add<Image>("bar", 0, 0, 0, 0);
  bar->SetAnchors({0, 1}, {1, 1});
  bar->pivot = {0.5f, 1};
  // With the anchors spread across the width, a negative x is a margin, split evenly by the
  // centred pivot: 1280 - 40 = 1240 units, 20 free at either end. In y the anchors coincide, so 30
  // is the plain height.
  bar->sizeDelta = {-40, 30};
  rt.Service<UiSystem>().Layout(1024, 768);
  EXPECT_NEAR(bar->screenRect().x, 20 * 0.8f, 1e-3);
  EXPECT_NEAR(bar->screenRect().width, 1024 - 40 * 0.8f, 1e-3);
  EXPECT_NEAR(bar->screenRect().yMax(), 768, 1e-3);
  // The scale is 0.8, so the canvas is 768 / 0.8 = 960 units high.
  EXPECT_FLOAT_EQ(canvas->size().y, 960);
}

TEST_F(LayoutTest, WidgetsOnOneObjectShareTheFirstOnesRectangle) {
  Image* img = Add<Image>("b", 30, 40, 120, 60);
  Image* second = img->gameObject()->AddComponent<Image>();
  second->sizeDelta = {5, 5};  // not used
  rt.Service<UiSystem>().Layout(1280, 720);
  EXPECT_EQ(second->screenRect(), img->screenRect());
  EXPECT_EQ(img->screenRect(), (Rect{30, 40, 120, 60}));
}

TEST_F(LayoutTest, WorldCanvasFollowsItsObjectThroughTheCamera) {
  GameObject* camObj = rt.CreateObject("Camera");
  camObj->transform().SetPosition({0, 0, -10});
  Camera* cam = camObj->AddComponent<Camera>();
  GameObject* bars = rt.CreateObject("Bars");
  Canvas* world = bars->AddComponent<Canvas>();
  world->mode = Canvas::Mode::World;
  world->referenceSize = {200, 40};  // 2 x 0.4 world units at the default scale
  Image* bar = rt.CreateObject("hp", &bars->transform())->AddComponent<Image>();
  bar->Stretch();
  for (Vec3 at : {Vec3{0, 0, 0}, Vec3{3, -1.5f, 0}}) {
    // Both positions keep z = 0, so the depth from the camera at z = -10 stays 10 and the bar's
    // pixel size must not change; only its centre moves.
    bars->transform().SetPosition(at);
    rt.Service<UiSystem>().Layout(1280, 720);
    const Vec3 centre = cam->WorldToScreenPoint(at, 1280, 720);
    const float ppu = cam->PixelsPerUnitAtDepth(10, 720);
    const Rect r = bar->screenRect();
    EXPECT_NEAR(r.x + r.width / 2, centre.x, 0.01);
    EXPECT_NEAR(r.y + r.height / 2, centre.y, 0.01);
    EXPECT_NEAR(r.width, 2 * ppu, 0.01);
    EXPECT_NEAR(r.height, 0.4f * ppu, 0.01);
  }
  // Behind the camera: nothing to draw or hit.
  bars->transform().SetPosition({0, 0, -20});
  rt.Service<UiSystem>().Layout(1280, 720);
  // The camera looks along +z from -10, so z = -20 is behind it. The rectangle must collapse to
  // zero width rather than keep the one from the previous layout.
  EXPECT_EQ(bar->screenRect().width, 0);
}

}  // namespace
