#pragma once
// A text label (Latin and CJK), `fontSize` canvas units tall, aligned across the widget's
// rectangle and centred up and down in it; '\n' starts a new line. A text wider than the rectangle
// is drawn smaller, just enough to fit across it: the same label holds a word in one language and
// a longer one in another. A label that is a child of a
// button passes presses on to the button (see widget.h); one laid over a control from elsewhere in
// the tree should set raycastTarget = false so it does not block it.
#include <string>
#include <string_view>

#include "platform/render/color.h"
#include "platform/ui/widget.h"

namespace hf {

class Font;

class Text : public Widget {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  Color color;
  int fontSize = 28;
  Align alignment = Align::Center;

  void Draw(DrawContext& ctx) override;

  // The pixel size of the label's font size on its canvas, before any fitting.
  int PixelSize() const;
  // The pixel size at which `s` fits across `room` pixels: `pixelSize`, or less for a wide text.
  static int FittedPixelSize(Font& font, std::string_view s, int pixelSize, float room);
};

}  // namespace hf
