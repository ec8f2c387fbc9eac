/*
 * Draws a sprite or plain rectangle, cut to its fill and greyed while dimmed.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/render/draw_context.h"
#include "platform/ui/ui_system.h"

namespace hf {

float Image::clampedFill() const {
  // std::clamp would return a NaN unchanged.
  if (std::isnan(fillAmount)) return 0;
  return std::clamp(fillAmount, 0.0f, 1.0f);
}

Rect Image::filledRect() const {
  Rect r = screenRect();
  if (fillMethod == FillMethod::Horizontal) r.width *= clampedFill();
  return r;
}

void Image::Draw(DrawContext& ctx) {
  const Rect dst = filledRect();
  if (dst.width <= 0 || dst.height <= 0) return;
  Color c = color;
  if (dimmed()) {
    // The weights add up to 1, so white stays white and pure red becomes 0.30 grey.
    const float l = 0.30f * c.r + 0.59f * c.g + 0.11f * c.b;
    c = Color{l, l, l, c.a} * dimTint();
  }
  if (!sprite && paintSprite) {
    sprite = paintSprite();
    // Asked once only, even if it returned null.
    paintSprite = nullptr;
  }
  if (!sprite || !sprite->texture()) {
    ctx.FillRect(dst, c);
    return;
  }
  const TexturePtr& tex = dimmed() ? runtime().Service<UiSystem>().GreyCopy(sprite->texture()) : sprite->texture();
  Rect src = sprite->rect();
  // Cut by the same fraction as dst, so the picture is cropped, not squeezed.
  if (fillMethod == FillMethod::Horizontal) src.width *= clampedFill();
  ctx.DrawTexture(*tex, src, dst, c);
}

}  // namespace hf
