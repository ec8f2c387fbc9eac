#pragma once
// The root of a tree of widgets.
//
// Screen canvas: laid out at `referenceSize` (1280 x 720) canvas units and scaled to the window by
// min(width / 1280, height / 720), so one canvas unit is the same number of pixels across and up;
// the canvas then spans the whole window (wider or taller than the reference on other aspect
// ratios), which keeps widgets anchored to a corner in that corner.
//
// World canvas: a `referenceSize` rectangle centred on the canvas object, one canvas unit being
// `worldScale` world units (times the object's scale), seen through the main camera. Widgets on it
// are drawn and hit-tested as the screen rectangle around their projected corners.
//
// Canvases draw in `sortingOrder` (equal orders: the one created first below), each in the
// depth-first order of its hierarchy; the last drawn is the topmost for pointers. A canvas inside
// another canvas's tree is part of the outer one.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class Canvas : public Component {
 public:
  enum class Mode { Screen, World };
  Mode mode = Mode::Screen;
  Vec2 referenceSize{1280, 720};
  int sortingOrder = 0;
  float worldScale = 0.01f;  // world canvas: world units per canvas unit

  void OnCreate() override;

  // As last laid out: screen pixels per canvas unit, and the canvas size in canvas units
  // (screen canvas: the window over that scale; world canvas: referenceSize).
  float scaleFactor() const { return scaleFactor_; }
  Vec2 size() const { return size_; }

 private:
  friend class UiSystem;
  float scaleFactor_ = 1;
  Vec2 size_{1280, 720};
};

}  // namespace hf
