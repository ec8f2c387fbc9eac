#pragma once
// A text label (Latin and CJK), `fontSize` canvas units tall, aligned across the widget's
// rectangle and centred up and down in it; '\n' starts a new line.
#include <string>

#include "platform/render/color.h"
#include "platform/ui/widget.h"

namespace hf {

class Text : public Widget {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  Color color;
  int fontSize = 28;
  Align alignment = Align::Center;

  Text() { raycastTarget = false; }   // labels let presses through to what they label
  void Draw(DrawContext& ctx) override;
};

}  // namespace hf
