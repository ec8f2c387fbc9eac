/*
 * Finds a sprite's world box by transforming its four local corners and taking their smallest and
 * largest coordinates.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace hf {

Bounds SpriteRenderer::worldBounds() const {
  const Transform& t = gameObject()->transform();
  if (!sprite) return {t.position(), {}};
  const Bounds local = sprite->bounds();
  // Starts inside out, so the first corner sets both ends.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  // Bit 0 of `i` picks right or left, bit 1 top or bottom.
  for (int i = 0; i < 4; ++i) {
    Vec3 c = local.center +
             Vec3{(i & 1) ? local.extents.x : -local.extents.x, (i & 2) ? local.extents.y : -local.extents.y, 0};
    Vec3 w = t.TransformPoint(c);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace hf
