#pragma once
// Draws a sprite with its object's full 2D transform (rotation, scale and mirroring), a tint and
// a drawing order.
#include <functional>

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  // For a large picture that only some screens show: made when the renderer is first drawn, in
  // that same frame, so it is held only while it can be seen (a run that draws nothing never
  // makes it). Until then there is no sprite.
  std::function<SpritePtr()> paintSprite;
  Color color;
  int sortingOrder = 0;

  // The sprite's bounds in world space (axis-aligned around the transformed corners); empty at
  // the object's position when there is no sprite.
  Bounds worldBounds() const;
};

}  // namespace hf
