/*
 * Draws a label by handing its text, pixel size, colour and last laid-out screen rectangle to the
 * draw context.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_context.h"

namespace hf {

void Text::Draw(DrawContext& ctx) {
  if (text.empty() || fontSize <= 0) return;
  // At scale 1.5 the default 28 units become 42 pixels; tiny scales still give 1.
  const int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * canvasScale())));
  const TextAlign align = alignment == Align::Left    ? TextAlign::Left
                          : alignment == Align::Right ? TextAlign::Right
                                                      : TextAlign::Center;
  ctx.DrawText(text, px, color, screenRect(), align);
}

}  // namespace hf
