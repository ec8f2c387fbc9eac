#pragma once
// A sprite: a rectangle of a texture with a pivot, drawn at a fixed number of pixels per unit.
#include <memory>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace hf {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, y from the bottom
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
 public:
  // `rect` in texture pixels (y from the bottom); `pivot` as a fraction of the rectangle (0..1).
  static SpritePtr Create(TexturePtr tex, Rect rect, Vec2 pivot, float pixelsPerUnit = 100);
  // The whole texture, pivot at its centre.
  static SpritePtr Create(TexturePtr tex);

  const TexturePtr& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Local units, centre relative to the pivot.
  Bounds bounds() const;

 private:
  TexturePtr texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_ = 100;
};

}  // namespace hf
