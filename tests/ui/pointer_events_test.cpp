#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

using namespace hf;
using Strings = std::vector<std::string>;

namespace {

class PointerEventsTest : public test::UiFixture {};

TEST_F(PointerEventsTest, TapReachesOnlyTheTopmostWidgetInOrder) {
  Image* back = Add<Image>("back", 100, 100, 300, 300);
  Image* front = Add<Image>("front", 200, 200, 100, 100);  // later in the hierarchy: on top
  Record(back, "back");
  Record(front, "front");
  Tap(0, {250, 250});
  EXPECT_EQ(log, (Strings{"front.down", "front.up", "front.click", "front.exit"}));

  log.clear();
  Tap(0, {120, 120});  // only the back one is there
  EXPECT_EQ(log, (Strings{"back.down", "back.up", "back.click", "back.exit"}));

  log.clear();
  Tap(0, {50, 50});  // nothing there
  EXPECT_TRUE(log.empty());
}

TEST_F(PointerEventsTest, HigherSortingOrderCanvasIsOnTop) {
  GameObject* overObj = rt.CreateObject("Overlay");
  overObj->AddComponent<Canvas>()->sortingOrder = 5;  // created later, but drawn above anyway
  Image* top = Add<Image>("top", 0, 0, 200, 200, overObj);
  canvas->sortingOrder = 1;
  GameObject* lowObj = rt.CreateObject("Low");  // created last, lowest order
  lowObj->AddComponent<Canvas>()->sortingOrder = -3;
  Image* low = Add<Image>("low", 0, 0, 200, 200, lowObj);
  Image* mid = Add<Image>("mid", 0, 0, 200, 200);
  Record(top, "top");
  Record(mid, "mid");
  Record(low, "low");
  Tap(0, {10, 10});
  EXPECT_EQ(log, (Strings{"top.down", "top.up", "top.click", "top.exit"}));
  log.clear();
  overObj->SetActive(false);  // hidden canvas: neither drawn nor hit
  Tap(0, {10, 10});
  EXPECT_EQ(log, (Strings{"mid.down", "mid.up", "mid.click", "mid.exit"}));
}

TEST_F(PointerEventsTest, DraggedOffGivesExitThenUpAndNoClick) {
  Image* w = Add<Image>("w", 100, 100, 100, 100);
  Record(w, "w");
  InputInjector::PointerDown(0, {150, 150});
  Frame();
  InputInjector::PointerMove(0, {160, 150});  // still over it
  Frame();
  EXPECT_EQ(log, (Strings{"w.down"}));
  InputInjector::PointerMove(0, {400, 150});
  Frame();
  EXPECT_EQ(log, (Strings{"w.down", "w.exit"}));
  InputInjector::PointerUp(0);
  Frame();
  // The release goes to the widget it went down on, even off it; no click, no second exit.
  EXPECT_EQ(log, (Strings{"w.down", "w.exit", "w.up"}));
}

TEST_F(PointerEventsTest, DraggedOffAndBackStillClicks) {
  Image* w = Add<Image>("w", 100, 100, 100, 100);
  Record(w, "w");
  InputInjector::PointerDown(0, {150, 150});
  Frame();
  InputInjector::PointerMove(0, {400, 150});
  Frame();
  InputInjector::PointerMove(0, {150, 150});
  Frame();
  InputInjector::PointerUp(0);
  Frame();
  EXPECT_EQ(log, (Strings{"w.down", "w.exit", "w.up", "w.click", "w.exit"}));
}

TEST_F(PointerEventsTest, PressingStartedOffAWidgetNeverPressesIt) {
  Image* w = Add<Image>("w", 100, 100, 100, 100);
  Record(w, "w");
  InputInjector::PointerDown(1, {400, 400});
  Frame();
  InputInjector::PointerMove(1, {150, 150});
  Frame();
  InputInjector::PointerUp(1);
  Frame();
  // It was over the widget at the end (lifting leaves it), but never pressed it.
  EXPECT_EQ(log, (Strings{"w.exit"}));
}

TEST_F(PointerEventsTest, HeldWidgetIgnoresASecondPointer) {
  Image* w = Add<Image>("w", 100, 100, 200, 200);
  Record(w, "w");
  InputInjector::PointerDown(1, {150, 150});
  Frame();
  InputInjector::PointerDown(2, {250, 250});
  Frame();
  EXPECT_EQ(rt.Service<UiSystem>().PressedBy(1), w->gameObject());
  EXPECT_EQ(rt.Service<UiSystem>().PressedBy(2), nullptr);
  InputInjector::PointerUp(2);
  Frame();
  EXPECT_EQ(log, (Strings{"w.down", "w.exit"}));
  InputInjector::PointerUp(1);
  Frame();
  EXPECT_EQ(log, (Strings{"w.down", "w.exit", "w.up", "w.click", "w.exit"}));
}

TEST_F(PointerEventsTest, LabelOverAButtonPassesThePressToTheButton) {
  auto* img = Add<Image>("btn", 100, 100, 200, 80);
  auto* btn = img->gameObject()->AddComponent<Button>();
  auto* label = Add<Text>("label", 0, 0, 200, 80, img->gameObject());
  label->raycastTarget = true;  // even a label that catches pointers
  label->text = "3";
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  Tap(0, {150, 140});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ButtonThatIsNotInteractableIgnoresPresses) {
  Image* back = Add<Image>("back", 0, 0, 600, 600);
  Record(back, "back");
  auto* img = Add<Image>("btn", 100, 100, 200, 80);
  auto* btn = img->gameObject()->AddComponent<Button>();
  Record(img, "img");
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  btn->interactable = false;
  Tap(0, {150, 140});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log.empty()) << "the press neither reaches the button nor falls through to what is beneath";

  btn->interactable = true;
  Tap(0, {150, 140});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (Strings{"img.down", "img.up", "img.click", "img.exit"}));
}

TEST_F(PointerEventsTest, TurnedOffMidPressTheButtonStillGetsItsRelease) {
  // A held control must learn the press is over even if it became non-interactable meanwhile.
  auto* img = Add<Image>("btn", 100, 100, 200, 80);
  auto* btn = img->gameObject()->AddComponent<Button>();
  Record(img, "img");
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  InputInjector::PointerDown(0, {150, 140});
  Frame();
  btn->interactable = false;
  InputInjector::PointerUp(0);
  Frame();
  EXPECT_EQ(clicks, 0);
  // No longer taking presses, it is no longer what the pointer is over: exit, then the release.
  EXPECT_EQ(log, (Strings{"img.down", "img.exit", "img.up"}));
}

TEST_F(PointerEventsTest, HiddenOrDisabledWidgetsReceiveNothing) {
  Image* back = Add<Image>("back", 0, 0, 400, 400);
  Image* front = Add<Image>("front", 0, 0, 400, 400);
  Record(back, "back");
  Record(front, "front");
  front->gameObject()->SetActive(false);
  Tap(0, {10, 10});
  EXPECT_EQ(log, (Strings{"back.down", "back.up", "back.click", "back.exit"}));
  log.clear();
  front->gameObject()->SetActive(true);
  front->enabled = false;
  Tap(0, {10, 10});
  EXPECT_EQ(log, (Strings{"back.down", "back.up", "back.click", "back.exit"}));
  log.clear();
  front->enabled = true;
  front->raycastTarget = false;
  Tap(0, {10, 10});
  EXPECT_EQ(log, (Strings{"back.down", "back.up", "back.click", "back.exit"}));
}

TEST_F(PointerEventsTest, ListenerRemovingItsWidgetIsSafe) {
  Image* w = Add<Image>("w", 0, 0, 100, 100);
  w->onPointerDown.AddListener([&] { rt.Destroy(w->gameObject()); });
  Tap(0, {10, 10});
  Tap(0, {10, 10});
  EXPECT_EQ(rt.Find("w"), nullptr);
}

// The frame lays out before its removals, so between frames the last layout still lists a
// removed widget; asking what is under the pointer then must find nothing, not the freed widget.
TEST_F(PointerEventsTest, WidgetRemovedSinceTheLayoutIsNotFound) {
  Image* back = Add<Image>("back", 0, 0, 200, 200);
  Image* front = Add<Image>("front", 0, 0, 100, 100);
  UiSystem& ui = rt.Service<UiSystem>();
  Frame();
  ASSERT_EQ(ui.WidgetAt({10, 10}), front);
  rt.Destroy(front->gameObject());
  Frame();  // laid out with it, then removed at the frame's end
  EXPECT_EQ(ui.WidgetAt({10, 10}), back);
  EXPECT_EQ(ui.WidgetAt({150, 150}), back);
}

}  // namespace

namespace {

TEST(EventTest, ActionsMayRebindOrClearWhileTheEventRuns) {
  hf::Event e;
  int calls = 0;
  e.AddListener([&] {
    ++calls;
    e.Clear();
    e.AddListener([&] { calls += 10; });
  });
  e.AddListener([&] { ++calls; });
  e.Invoke();  // both of the original actions run, the new one waits for the next call
  EXPECT_EQ(calls, 2);
  e.Invoke();
  EXPECT_EQ(calls, 12);
  hf::EventOf<float> f;
  float got = 0;
  f.AddListener([&](float v) { got = v; });
  f.AddListener(nullptr);  // an empty action is not bound
  f.Invoke(0.75f);
  EXPECT_EQ(got, 0.75f);
  EXPECT_EQ(f.size(), 1u);
}

}  // namespace
