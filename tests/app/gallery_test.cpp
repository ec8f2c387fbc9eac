// The gallery scene, drawn offscreen as the program draws it, read back pixel by pixel.
#include <gtest/gtest.h>

#include "frontend/scene_names.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/gallery_scene.h"

using namespace hf;

namespace {

class GalleryTest : public ::testing::Test {
 protected:
  // The UI is attached to the display before the scene is loaded; one frame of 1/60 s is then run
  // and drawn, so each test starts with a finished picture to read.
  void SetUp() override {
    display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
    // A fatal failure in SetUp makes the test framework skip the test body, so no test reads
    // through a null display.
    ASSERT_NE(display, nullptr);
    rt.Service<UiSystem>().AttachTo(*display);
    rt.RegisterScene(kGalleryScene, "gallery", BuildGalleryScene);
    rt.LoadSceneNow(kGalleryScene);
    rt.Frame(1.0f / 60.0f);
    display->DrawFrame(rt);
  }
  // Screen box of an object's sprite (bottom-left origin).
  Rect SpriteBox(const char* name) {
    Bounds b = rt.Find(name)->GetComponent<SpriteRenderer>()->worldBounds();
    Camera* cam = Camera::main();
    Vec3 lo = cam->WorldToScreenPoint(b.center - b.extents);
    Vec3 hi = cam->WorldToScreenPoint(b.center + b.extents);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  // Pixels in a box that differ from the sky.
  int Painted(Rect r) {
    // One pixel near the left edge, halfway up the 720 rows, stands for the sky, so the count
    // holds only while nothing is drawn there.
    const Color32 sky = display->ReadPixel(2, 360);
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        Color32 c = display->ReadPixel(x, y);
        // The three channel differences are summed: 10 off in each channel gives 30 and still
        // counts as sky, 31 in total counts as painted.
        if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) > 30) ++n;
      }
    return n;
  }
  Runtime rt;
  // Members are destroyed in reverse order, so the display goes before the runtime whose UI was
  // attached to it.
  std::unique_ptr<Display> display;
};

}  // namespace

TEST_F(GalleryTest, MirroredFlagPointsTheOtherWay) {
  // The flag's blue dot sits in its left half; turned half a turn about the vertical axis, in its right half.
  auto blueSide = [&](const char* name) {
    Rect r = SpriteBox(name);
    int left = 0, right = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        Color32 c = display->ReadPixel(x, y);
        // Strong blue with little red picks out the dot. The conditional yields the counter
        // itself, so the increment lands on the half the pixel is in.
        if (c.b > 180 && c.r < 90) (x < r.x + r.width / 2 ? left : right)++;
      }
    return std::pair{left, right};
  };
  auto [pl, pr] = blueSide("plain");
  auto [ml, mr] = blueSide("mirrored");
  // More than 50 blue pixels prove that the dot was drawn; the exact zero on the other side proves
  // that none of it crosses the middle.
  EXPECT_GT(pl, 50);
  EXPECT_EQ(pr, 0);
  EXPECT_GT(mr, 50);
  EXPECT_EQ(ml, 0);
}

TEST_F(GalleryTest, TintedFlagIsRedderAndTheFarOneIsSmaller) {
  Rect plain = SpriteBox("plain"), tinted = SpriteBox("tinted"), far = SpriteBox("far");
  // Both flags are sampled at the same relative place, 70 % across and halfway up, in the half
  // that the plain flag's dot does not reach.
  Color32 p = display->ReadPixel(static_cast<int>(plain.x + plain.width * 0.7f),
                                 static_cast<int>(plain.y + plain.height / 2));
  Color32 t = display->ReadPixel(static_cast<int>(tinted.x + tinted.width * 0.7f),
                                 static_cast<int>(tinted.y + tinted.height / 2));
  // The tint shows as a loss of green: the plain flag must have over 60 more of it, out of 255.
  EXPECT_GT(p.g, t.g + 60);
  EXPECT_NEAR(far.width, plain.width / 2, 3) << "twice as far from the camera, half as wide";
}

TEST_F(GalleryTest, WidgetsDrawTheirLatinAndCjkText) {
  for (const char* name : {"title", "best", "matching", "score", "button-on-label", "button-off-label"}) {
    Text* t = rt.Find(name)->GetComponent<Text>();
    ASSERT_NE(t, nullptr) << name;
    EXPECT_GT(Painted(t->screenRect()), 100) << name << " drew no glyphs";
  }
}
