#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/button_extension.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"

using namespace hf;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One scripted step: pointer events on the control, or frames passing.
enum class Op { Down, Up, Click, Exit, Frames };
struct Step {
  Op op;
  int frames = 0;
};
Step Down() { return {Op::Down}; }
Step Up() { return {Op::Up}; }
Step Click() { return {Op::Click}; }
Step Exit() { return {Op::Exit}; }
Step Pass(int n) { return {Op::Frames, n}; }

// Frame numbers (1-based) at which each event fired; pointer events count for the frame before.
struct Fired {
  std::vector<int> press, exitPress, click, doubleClick;
};

struct Script {
  std::string name;
  float pressDurationTime;
  bool responseOnceByPress;
  std::vector<Step> steps;
  // Expected.
  int press, exitPress, click, doubleClick;
  int firstPressFrame = -1;  // -1: not checked
  int clickNotBefore = -1;   // the click (or double click) fires no earlier than this frame
  int clickNotAfter = -1;
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

class ButtonExtensionTest : public ::testing::TestWithParam<Script> {};

Fired RunScript(const Script& s) {
  Runtime rt;
  GameObject* o = rt.CreateObject("fire");
  auto* widget = o->AddComponent<Widget>();
  auto* be = o->AddComponent<ButtonExtension>();
  be->pressDurationTime = s.pressDurationTime;
  be->responseOnceByPress = s.responseOnceByPress;
  Fired f;
  int frame = 0;
  be->onPress.AddListener([&] { f.press.push_back(frame); });
  be->onExitPress.AddListener([&] { f.exitPress.push_back(frame); });
  be->onClick.AddListener([&] { f.click.push_back(frame); });
  be->onDoubleClick.AddListener([&] { f.doubleClick.push_back(frame); });
  // Events go through the widget, as the interface system delivers them.
  const PointerEventData e{};
  for (const Step& st : s.steps) {
    switch (st.op) {
      case Op::Down:
        widget->PointerDown(e);
        break;
      case Op::Up:
        widget->PointerUp(e);
        break;
      case Op::Click:
        widget->PointerClick(e);
        break;
      case Op::Exit:
        widget->PointerExit(e);
        break;
      case Op::Frames:
        for (int i = 0; i < st.frames; ++i) {
          ++frame;
          rt.Frame(kDt);
        }
        break;
    }
  }
  return f;
}

}  // namespace

TEST_P(ButtonExtensionTest, FiresTheExpectedEvents) {
  const Script& s = GetParam();
  const Fired f = RunScript(s);
  EXPECT_EQ(f.press.size(), static_cast<size_t>(s.press));
  EXPECT_EQ(f.exitPress.size(), static_cast<size_t>(s.exitPress));
  EXPECT_EQ(f.click.size(), static_cast<size_t>(s.click));
  EXPECT_EQ(f.doubleClick.size(), static_cast<size_t>(s.doubleClick));
  if (s.firstPressFrame >= 0 && !f.press.empty()) {
    EXPECT_EQ(f.press.front(), s.firstPressFrame);
  }
  std::vector<int> clicks = f.click;
  clicks.insert(clicks.end(), f.doubleClick.begin(), f.doubleClick.end());
  for (int c : clicks) {
    if (s.clickNotBefore >= 0) {
      EXPECT_GE(c, s.clickNotBefore);
    }
    if (s.clickNotAfter >= 0) {
      EXPECT_LE(c, s.clickNotAfter);
    }
  }
}

// Hold times of 0.21 s keep clear of the frame boundary: the 13th frame of 1/60 s is the first past it.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonExtensionTest,
    ::testing::Values(
        // A short tap: release at once, the click when the 0.5 s window closes (30 frames on).
        Script{"Tap", 0.21f, false, {Down(), Pass(3), Up(), Click(), Pass(40)}, 0, 1, 1, 0, -1, 33, 34},
        // Two taps: one double click when the first tap's window closes, no single click.
        Script{"DoubleTap",
               0.21f,
               false,
               {Down(), Up(), Click(), Pass(5), Down(), Pass(2), Up(), Click(), Pass(40)},
               0,
               2,
               0,
               1,
               -1,
               30,
               31},
        Script{"TripleTap",
               0.21f,
               false,
               {Down(), Up(), Click(), Pass(3), Down(), Up(), Click(), Pass(3), Down(), Up(), Click(), Pass(40)},
               0,
               3,
               0,
               1,
               -1,
               30,
               31},
        // Two taps in separate windows: two single clicks.
        Script{"TapsInSeparateWindows",
               0.21f,
               false,
               {Down(), Up(), Click(), Pass(35), Down(), Up(), Click(), Pass(35)},
               0,
               2,
               2,
               0},
        // Held 30 frames: onPress every frame from the 13th; the release is no click.
        Script{"HoldEveryFrame", 0.21f, false, {Down(), Pass(30), Up(), Click(), Pass(40)}, 18, 1, 0, 0, 13},
        // A tap after a hold counts again: the hold's release cleared isPress.
        Script{"HoldThenTap",
               0.21f,
               false,
               {Down(), Pass(30), Up(), Click(), Pass(2), Down(), Up(), Click(), Pass(40)},
               18,
               2,
               1,
               0,
               13},
        Script{"HoldOnce", 0.21f, true, {Down(), Pass(60), Up(), Click(), Pass(40)}, 1, 1, 0, 0, 13},
        // A window opened by a tap is frozen while a once-only hold is pressed: the click comes
        // 30 window frames after the tap, which here is well after the release (frame 62).
        Script{"HoldOnceFreezesTheWindow",
               0.21f,
               true,
               {Down(), Up(), Click(), Pass(2), Down(), Pass(60), Up(), Click(), Pass(40)},
               1,
               2,
               1,
               0,
               15,
               77,
               78},
        // The same hold repeating its press lets the window run: the click fires during the hold.
        Script{"HoldEveryFrameLetsTheWindowRun",
               0.21f,
               false,
               {Down(), Up(), Click(), Pass(2), Down(), Pass(60), Up(), Click(), Pass(40)},
               48,
               2,
               1,
               0,
               15,
               30,
               31},
        Script{"ZeroHoldTimePressesInTheFirstFrame",
               0.0f,
               false,
               {Down(), Pass(1), Up(), Click(), Pass(40)},
               1,
               1,
               0,
               0,
               1},
        // Dragged off while held: the presses stop at once, the exit fires nothing, the later release
        // fires onExitPress and, being off the control, no click.
        Script{"DragOff", 0.21f, false, {Down(), Pass(30), Exit(), Pass(10), Up(), Pass(40)}, 18, 1, 0, 0, 13},
        // Once cleared by the exit, the next tap is a click again.
        Script{"DragOffThenTap",
               0.21f,
               true,
               {Down(), Pass(30), Exit(), Up(), Pass(2), Down(), Up(), Click(), Pass(40)},
               1,
               2,
               1,
               0,
               13}),
    [](const ::testing::TestParamInfo<Script>& i) { return i.param.name; });

// The same road as a finger: injected pointers, the interface system, the widget's events.
TEST(ButtonExtensionOnScreen, HoldDragOffAndReleaseThenTap) {
  Screen::SetSize(1280, 720);
  Runtime rt;
  rt.Service<InputSystem>().SetPollSdl(false);
  rt.Service<UiSystem>();
  GameObject* canvasObject = rt.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* fire = rt.CreateObject("fire", &canvasObject->transform());
  fire->AddComponent<Image>()->Place({0, 0}, {100, 100}, {200, 200});
  auto* be = fire->AddComponent<ButtonExtension>();
  be->pressDurationTime = 0.21f;
  int press = 0, exitPress = 0, click = 0, doubleClick = 0;
  be->onPress.AddListener([&] { ++press; });
  be->onExitPress.AddListener([&] { ++exitPress; });
  be->onClick.AddListener([&] { ++click; });
  be->onDoubleClick.AddListener([&] { ++doubleClick; });

  const Vec2 on{200, 200}, off{900, 600};
  InputInjector::PointerDown(0, on);
  rt.RunFrames(30);
  EXPECT_EQ(press, 18);
  InputInjector::PointerMove(0, off);
  rt.RunFrames(10);
  EXPECT_EQ(press, 18);  // stopped at the exit
  EXPECT_EQ(exitPress, 0);
  InputInjector::PointerUp(0);
  rt.RunFrames(40);
  EXPECT_EQ(exitPress, 1);
  EXPECT_EQ(click, 0);

  InputInjector::PointerDown(0, on);
  rt.Frame(kDt);
  InputInjector::PointerUp(0);
  rt.RunFrames(40);
  EXPECT_EQ(exitPress, 2);
  EXPECT_EQ(click, 1);
  EXPECT_EQ(doubleClick, 0);
}
