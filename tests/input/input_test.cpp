/*
 * Checks that touches, the primary mouse button and keys are turned into per-frame state. Events
 * come in two ways: the first fixture injects them with SDL polling off, the second pushes them
 * into SDL's own queue. Either way they wait until a runtime frame takes them in, so the tests
 * queue events, run a frame and then read the static Input queries. The screen size is shared
 * beyond a single test, so each fixture sets the size its expected coordinates are worked out
 * from.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"

using namespace hf;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1280, 720);
    // With polling off, injected events are the only source; this fixture does not start SDL
    // video.
    rt.Service<InputSystem>().SetPollSdl(false);
  }
  void Frame() { rt.Frame(1.0f / 60.0f); }
  // Looks a touch up by finger id, because an index into the list depends on the order the fingers
  // went down. It returns a copy, or nothing when that finger has no touch.
  static std::optional<Touch> Find(int id) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == id) return t;
    return std::nullopt;
  }
  Runtime rt;
};

TEST_F(InputTest, DeltaIsMovementSinceThePreviousFrame) {
  InputInjector::PointerDown(3, {100, 100});
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

  // Two moves in one frame add up; the delta is against the previous frame, not the last event.
  InputInjector::PointerMove(3, {104, 98});
  // From (100, 100) to (110, 95) gives (10, -5); measured from the previous event it would be (6,
  // -3).
  InputInjector::PointerMove(3, {110, 95});
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{110, 95}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, -5}));

  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

  // A move and a lift in the same frame both count: the Ended touch still carries the movement,
  // 130 - 95 = 35. The touch stays listed for that one frame and is gone in the next.
  InputInjector::PointerMove(3, {110, 130});
  InputInjector::PointerUp(3);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 35}));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, InjectedEventsWaitForTheNextFrame) {
  Frame();
  InputInjector::PointerDown(0, {5, 5});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, FirstTouchOnTheRightHalfIsFoundByPosition) {
  // Listed in the order they went down, whatever their ids.
  InputInjector::PointerDown(5, {200, 300});  // left half
  // The screen is 1280 wide, so half is 640 and the test is strictly greater: 641 counts as right,
  // 640 does not.
  InputInjector::PointerDown(2, {641, 300});  // right half, first
  InputInjector::PointerDown(1, {900, 300});  // right half, second
  InputInjector::PointerDown(4, {640, 300});  // exactly on the middle column: not right
  Frame();
  InputInjector::PointerMove(5, {200, 340});
  InputInjector::PointerMove(2, {641, 320});
  InputInjector::PointerMove(1, {900, 250});
  Frame();
  ASSERT_EQ(Input::touchCount(), 4);
  const int half = Screen::width() / 2;
  std::optional<Touch> first;
  for (int i = 0; i < Input::touchCount() && !first; ++i)
    if (Input::GetTouch(i).position.x > static_cast<float>(half)) first = Input::GetTouch(i);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->fingerId, 2);
  EXPECT_EQ(first->deltaPosition.y, 20);

  // Once it lifts (and is gone the frame after), the next right-hand finger is the first.
  InputInjector::PointerUp(2);
  // The first frame reports finger 2 as Ended, the second drops it; the others keep their order.
  Frame();
  Frame();
  std::vector<int> ids;
  for (const Touch& t : Input::touches()) ids.push_back(t.fingerId);
  EXPECT_EQ(ids, (std::vector<int>{5, 1, 4}));
}

TEST_F(InputTest, TapWithinOneFrameIsPressThenRelease) {
  InputInjector::PointerDown(0, {50, 60});
  InputInjector::PointerUp(0);
  // Each frame takes one press or release of a pointer, so down, up, down needs three frames.
  // Taken all at once, the first tap would never be seen as held.
  InputInjector::PointerDown(0, {70, 80});  // a second tap queued behind the first
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Find(0)->position, (Vec2{70, 80}));
  EXPECT_EQ(Input::mousePosition(), (Vec2{70, 80}));
}

TEST_F(InputTest, OnlyPointerZeroIsThePrimaryButton) {
  InputInjector::PointerDown(1, {10, 10});
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  // The mouse position follows pointer 0 even with no button held (hovering).
  InputInjector::PointerMove(0, {321, 123});
  Frame();
  EXPECT_EQ(Input::mousePosition(), (Vec2{321, 123}));
  // The one touch is still pointer 1: hovering with pointer 0 moves the mouse position without
  // adding a touch.
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, KeysGoDownHoldAndUpOncePerChange) {
  InputInjector::KeyDown(Key::Space);
  InputInjector::KeyDown(Key::Space);  // repeat: no second press
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::A));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  InputInjector::KeyUp(Key::Space);
  // The release and the new press cannot share a frame, so this frame shows the key up and the
  // press comes one frame later.
  InputInjector::KeyDown(Key::Space);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
}

TEST_F(InputTest, OutOfRangeTouchGivesADefaultAndALogLine) {
  rt.logs().SetKeepDebugLines(true);
  Frame();
  Touch t = Input::GetTouch(2);
  // Id 0 is also a real pointer's id, so the default touch alone does not tell a caller that the
  // index was out of range; the log line does.
  EXPECT_EQ(t.fingerId, 0);
  ASSERT_FALSE(rt.logs().debugLines().empty());
  EXPECT_NE(rt.logs().debugLines().back().find("no touch 2"), std::string::npos);
}

// The window's own events, through SDL's event queue (dummy video driver).
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Screen::SetSize(800, 600);
    // SDL's queue belongs to the whole process, so events left from start-up or an earlier test
    // are dropped before the test pushes its own.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    // Puts back the size the injected-input fixture uses.
    Screen::SetSize(1280, 720);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // SDL_PushEvent copies the event and returns 1 only when it was queued, 0 when a filter dropped
  // it. A failed ASSERT here leaves Push, not the calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  Runtime rt;
};

TEST_F(SdlInputTest, MouseIsPointerZeroWithYUpAndScaledToPixels) {
  auto& in = rt.Service<InputSystem>();
  in.SetPointerScale(2, 2);  // a high-DPI window: 2 pixels per window coordinate
  Push(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
  rt.Frame(1.0f / 60.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // SDL counts y down from the top. Window y 20 scales to pixel row 40, which becomes 600 - 1 - 40
  // = 559 counted from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{20, 600 - 1 - 40}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.which = 0;
  m.motion.x = 15;
  m.motion.y = 10;
  Push(m);
  rt.Frame(1.0f / 60.0f);
  // Window (15, 10) becomes (30, 579), so the change from (20, 559) is (10, 20): moving up the
  // window raises y.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{10, 20}));

  Push(Button(SDL_MOUSEBUTTONUP, 15, 10));
  rt.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, FingersAreTouchesAndMouseCopiesOfThemAreSkipped) {
  auto& in = rt.Service<InputSystem>();
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 7;
  f.tfinger.fingerId = 1234;
  // SDL gives finger positions as fractions of the window: 0.75 * 800 = 600 across, and 0.25 from
  // the top is 450 from the bottom of 600.
  f.tfinger.x = 0.75f;
  f.tfinger.y = 0.25f;
  Push(f);
  SDL_Event copy = Button(SDL_MOUSEBUTTONDOWN, 600, 150);
  // SDL marks mouse events it makes from touches with this id. Counted as a real mouse, the copy
  // would add a second touch, for pointer 0.
  copy.button.which = SDL_TOUCH_MOUSEID;
  Push(copy);
  rt.Frame(1.0f / 60.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  // SDL's finger id 1234 is replaced by a small one, and not by 0, which is the mouse's.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{600, 450}));
  EXPECT_FALSE(in.quitRequested());

  // The same touch and finger ids are reused, so this lifts the finger put down above. The quit
  // request behind it is taken in the same frame.
  f.type = SDL_FINGERUP;
  Push(f);
  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  rt.Frame(1.0f / 60.0f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(in.quitRequested());
}

TEST_F(SdlInputTest, KeysAreReadAndRepeatsIgnored) {
  rt.Service<InputSystem>();
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_LEFT;
  Push(k);
  rt.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  // The repeat flag marks a key-down sent by a held key: no new press, and the key stays down as
  // no key-up has come.
  k.key.repeat = 1;
  Push(k);
  rt.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Input::GetKeyDown(Key::Left));
  EXPECT_TRUE(Input::GetKey(Key::Left));
}

}  // namespace
