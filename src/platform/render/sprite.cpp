/*
 * Builds sprites from a texture rectangle and converts that rectangle from pixels to local units
 * around the pivot.
 */
#include "platform/render/sprite.h"

#include <algorithm>

namespace hf {

SpritePtr Sprite::Create(TexturePtr tex, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(tex);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // A non-positive scale would collapse or invert every sprite; keep the usual 100.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return s;
}

SpritePtr Sprite::Create(TexturePtr tex) {
  // Read the size before `tex` is moved from; a null texture gives an empty rectangle.
  Rect r{0, 0, tex ? static_cast<float>(tex->width()) : 0, tex ? static_cast<float>(tex->height()) : 0};
  return Create(std::move(tex), r, {0.5f, 0.5f});
}

Bounds Sprite::bounds() const {
  const float w = rect_.width / pixelsPerUnit_, h = rect_.height / pixelsPerUnit_;
  // A 200 x 100 sprite at 100 with pivot (0, 0) has centre (1, 0.5).
  return {{(0.5f - pivot_.x) * w, (0.5f - pivot_.y) * h, 0}, {w * 0.5f, h * 0.5f, 0}};
}

}  // namespace hf
