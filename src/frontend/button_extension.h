#pragma once
// Turns one control's pointer events into a held press, a release, and single or double
// clicks reported when the click window closes.
#include "platform/core/component.h"
#include "platform/ui/event.h"

namespace hf {

class ButtonExtension : public Component {
 public:
  // Scene data.
  float pressDurationTime = 0;       // seconds of hold before onPress starts
  bool responseOnceByPress = false;  // true: onPress once per hold; false: every frame of it
  float doubleClickIntervalTime = 0.5f;
  Event onDoubleClick;  // window closed with two or more clicks
  Event onPress;        // held past pressDurationTime
  Event onExitPress;    // every release
  Event onClick;        // window closed with exactly one click

  // Binds itself to the pointer events of the Widget on its own object.
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

  // The pointer events (public so other controls can forward theirs).
  void OnPointerDown();
  void OnPointerUp();
  void OnPointerClick();
  void OnPointerExit();

 private:
  bool isDown = false;
  bool isPress = false;
  float downTime = 0;
  float clickIntervalTime = 0;
  int clickTimes = 0;
  void Bind();
  bool bound_ = false;
};

}  // namespace hf
