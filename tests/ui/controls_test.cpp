#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

using namespace hf;

namespace {

class ControlsTest : public test::UiFixture {
 protected:
  // A 200 x 200 joystick centred on (200, 200): the ring's radius is 100 pixels.
  Joystick* MakeJoystick() { return Add<Joystick>("stick", 100, 100, 200, 200); }
  static constexpr Vec2 kCentre{200, 200};
};

TEST_F(ControlsTest, JoystickFollowsTheDragAndReturnsToZero) {
  Joystick* j = MakeJoystick();
  InputInjector::PointerDown(0, kCentre + Vec2{50, 0});
  Frame();
  EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5);
  InputInjector::PointerMove(0, kCentre + Vec2{-30, 40});
  Frame();
  EXPECT_NEAR(j->Horizontal(), -0.3f, 1e-5);
  EXPECT_NEAR(j->Vertical(), 0.4f, 1e-5);
  // Beyond the ring, even off the widget, the knob stays on the edge.
  InputInjector::PointerMove(0, kCentre + Vec2{600, 0});
  Frame();
  EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-5);
  InputInjector::PointerMove(0, kCentre + Vec2{-300, -300});
  Frame();
  EXPECT_NEAR(j->Horizontal(), -std::sqrt(0.5f), 1e-5);
  InputInjector::PointerUp(0);
  Frame();
  EXPECT_EQ(j->Horizontal(), 0);
  EXPECT_EQ(j->Vertical(), 0);
}

TEST_F(ControlsTest, JoystickSnapsAndHasADeadZone) {
  Joystick* j = MakeJoystick();
  struct Case {
    Vec2 offset;  // pixels from the centre (radius 100)
    bool snap;
    float expected;
  };
  const Case cases[] = {
      {{30, 0}, true, 1},     {{-30, 0}, true, -1},
      {{95, 60}, true, 1},    {{5, 80}, true, 0},  // mostly upward: the horizontal part is inside the dead zone
      {{5, 0}, true, 0},      {{5, 0}, false, 0},  // inside the dead zone
      {{30, 0}, false, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset.x) + "," + std::to_string(c.offset.y) + (c.snap ? " snap" : ""));
    j->snapX = c.snap;
    InputInjector::PointerDown(0, kCentre + c.offset);
    Frame();
    EXPECT_NEAR(j->Horizontal(), c.expected, 1e-5);
    InputInjector::PointerUp(0);
    Frame();
  }
}

TEST_F(ControlsTest, JoystickHiddenWhileHeldLetsGo) {
  Joystick* j = MakeJoystick();
  InputInjector::PointerDown(0, kCentre + Vec2{80, 0});
  Frame();
  j->gameObject()->SetActive(false);
  EXPECT_EQ(j->Horizontal(), 0);
  InputInjector::PointerUp(0);
  Frame();
  j->gameObject()->SetActive(true);
  EXPECT_EQ(j->Horizontal(), 0);
  EXPECT_FALSE(j->held());
}

TEST_F(ControlsTest, TwoFingersDriveTheJoystickAndSomethingElse) {
  Joystick* j = MakeJoystick();
  InputInjector::PointerDown(3, {1000, 300});  // a finger elsewhere first
  InputInjector::PointerDown(4, kCentre + Vec2{-60, 0});
  Frame();
  InputInjector::PointerMove(3, {1000, 340});
  Frame();
  EXPECT_NEAR(j->Horizontal(), -0.6f, 1e-5);
  InputInjector::PointerUp(3);
  Frame();
  EXPECT_NEAR(j->Horizontal(), -0.6f, 1e-5);
}

TEST_F(ControlsTest, SliderTakesItsValueFromThePointer) {
  // 300 wide, handle 20 (its height): the handle's centre travels 280 pixels from x = 110.
  Slider* s = Add<Slider>("volume", 100, 100, 300, 20);
  std::vector<float> changes;
  s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  InputInjector::PointerDown(0, {250, 110});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
  InputInjector::PointerMove(0, {600, 300});  // dragged far off: held, so it still follows
  Frame();
  InputInjector::PointerMove(0, {700, 300});  // no change, no event
  Frame();
  InputInjector::PointerUp(0);
  Frame();
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));

  s->SetValue(-2);
  EXPECT_EQ(s->value(), 0);
  s->SetValueWithoutNotify(0.25f);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));
  rt.logs().SetKeepDebugLines(true);
  s->SetValue(std::nanf(""));
  EXPECT_EQ(s->value(), 0.25f);
  ASSERT_FALSE(rt.logs().debugLines().empty());
}

}  // namespace
