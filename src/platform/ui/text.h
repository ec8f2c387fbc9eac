#pragma once
// A text label (Latin and CJK), `fontSize` canvas units tall, aligned across the widget's
// rectangle and centred up and down in it; '\n' starts a new line. A label that is a child of a
// button passes presses on to the button (see widget.h); one laid over a control from elsewhere in
// the tree should set raycastTarget = false so it does not block it.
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

  void Draw(DrawContext& ctx) override;
};

}  // namespace hf
