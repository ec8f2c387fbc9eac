#pragma once
// A label with a dark copy of itself just under it, so it reads over sky, snow and soil alike.
#include <string>

#include "platform/core/math.h"
#include "platform/render/color.h"

namespace hf {

class Runtime;
class Text;
class Transform;

struct HudLabel {
  Text* text = nullptr;
  Text* shadow = nullptr;

  static HudLabel Make(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                       Vec2 size, int fontSize, Color color);
  void Set(const std::string& s);
  void SetAlpha(float a);
  void MoveTo(Vec2 offset);  // the label's offset; its shadow follows
  void Show(bool on);
};

}  // namespace hf
