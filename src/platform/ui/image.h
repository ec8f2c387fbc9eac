#pragma once
// A picture: a sprite stretched over the widget's rectangle, tinted by `color`, or with no sprite
// a plain rectangle of `color`. A horizontal fill shows the left `fillAmount` of it (bars).
#include <functional>

#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/ui/widget.h"

namespace hf {

class Image : public Widget {
 public:
  enum class FillMethod { None, Horizontal };
  SpritePtr sprite;
  // For a picture that may never be shown (a panel that stays closed): made the first time the
  // image is drawn, in that same frame, so the picture is held only once it has been seen.
  std::function<SpritePtr()> paintSprite;
  Color color;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // fill clamped 0..1 when drawn (a NaN shows nothing)

  float clampedFill() const;
  // The screen rectangle actually covered (all of it, or the filled part).
  Rect filledRect() const;
  void Draw(DrawContext& ctx) override;
};

}  // namespace hf
