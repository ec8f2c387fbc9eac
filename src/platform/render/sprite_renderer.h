#pragma once
// Draws a sprite with its object's full 2D transform (rotation, scale and mirroring), a tint and
// a drawing order.
#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class SpriteRenderer : public Component {
 public:
  SpritePtr sprite;
  Color color;
  int sortingOrder = 0;

  // The sprite's bounds in world space (axis-aligned around the transformed corners); empty at
  // the object's position when there is no sprite.
  Bounds worldBounds() const;
};

}  // namespace hf
