/*
 * Draws a label by scaling its font size to screen pixels, shrinking that to the rectangle's width
 * and passing the result to the draw context.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_context.h"
#include "platform/render/font.h"

namespace hf {

int Text::PixelSize() const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale())));
}

// A text 300 wide at 40 px in a room of 200 is tried first at floor(26.67) = 26, and never goes
// below 1.
int Text::FittedPixelSize(Font& font, std::string_view s, int pixelSize, float room) {
  const float width = font.Measure(s, pixelSize).x;
  // A rectangle of no width keeps the full size; a zero width must not reach the division below.
  if (width <= room || width <= 0 || room <= 0) return pixelSize;
  // Glyph widths follow the size closely but not exactly (hinting): step down until it fits.
  int px = std::max(1, static_cast<int>(std::floor(static_cast<float>(pixelSize) * room / width)));
  while (px > 1 && font.Measure(s, px).x > room) --px;
  return px;
}

void Text::Draw(DrawContext& ctx) {
  if (text.empty() || fontSize <= 0) return;
  const int px = ctx.font() ? FittedPixelSize(*ctx.font(), text, PixelSize(), screenRect().width) : PixelSize();
  const TextAlign align = alignment == Align::Left    ? TextAlign::Left
                          : alignment == Align::Right ? TextAlign::Right
                                                      : TextAlign::Center;
  ctx.DrawText(text, px, color, screenRect(), align);
}

}  // namespace hf
