#pragma once
// In the overview every tank of the field shows in the lower half of the screen, just where the
// joystick, the fire button and the power bar sit. While the overview is on, those controls step
// up into the sky at the screen's sides (still working), and step back down when it ends.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class MyCamera;
class Widget;

class OverviewLayout : public Component {
 public:
  struct Placement {
    Vec2 anchor, offset, size;  // as Widget::Place takes them
  };
  struct Entry {
    Ref<Widget> widget;
    Placement normal, overview;
  };
  Ref<MyCamera> camera;
  std::vector<Entry> entries;

  // Places every entry for the view the camera is in; runs before the frame is drawn.
  void OnLateFrame() override;

 private:
  bool applied_ = false, overview_ = false;
};

}  // namespace hf
