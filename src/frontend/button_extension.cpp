#include "frontend/button_extension.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/widget.h"

namespace hf {

void ButtonExtension::OnCreate() { Bind(); }

// Also tried at the first frame, for a widget added to the object after this component.
void ButtonExtension::OnStart() { Bind(); }

void ButtonExtension::Bind() {
  if (bound_) return;
  Widget* w = gameObject()->GetComponent<Widget>();
  if (!w) return;
  bound_ = true;
  // The widget lives on this object, so it never outlives the actions bound here.
  w->onPointerDown.AddListener([this] { OnPointerDown(); });
  w->onPointerUp.AddListener([this] { OnPointerUp(); });
  w->onClick.AddListener([this] { OnPointerClick(); });
  w->onPointerExit.AddListener([this] { OnPointerExit(); });
}

void ButtonExtension::OnFrame() {
  const float dt = Time::DeltaTime();
  if (isDown) {
    // A hold already reported once freezes the click window too, until the pointer is up.
    if (responseOnceByPress && isPress) return;
    downTime += dt;
    if (downTime > pressDurationTime) {
      isPress = true;
      onPress.Invoke();
    }
  }
  if (clickTimes >= 1) {
    clickIntervalTime += dt;
    if (clickIntervalTime >= doubleClickIntervalTime) {
      if (clickTimes == 1)
        onClick.Invoke();
      else
        onDoubleClick.Invoke();
      clickIntervalTime = 0;
      clickTimes = 0;
    }
  }
}

void ButtonExtension::OnPointerDown() {
  isDown = true;
  downTime = 0;
}

void ButtonExtension::OnPointerUp() {
  isDown = false;
  onExitPress.Invoke();
}

void ButtonExtension::OnPointerClick() {
  // The release that ends a long hold is not a click.
  if (isPress) {
    isPress = false;
    return;
  }
  clickTimes += 1;
}

void ButtonExtension::OnPointerExit() {
  isDown = false;
  isPress = false;
}

}  // namespace hf
