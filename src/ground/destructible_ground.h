#pragma once
// Damages a spline-shaped ground by erasing the pictures it is drawn with: a hit makes the disc of
// 100 pixels around it fully transparent in each texture of the shape's sprites.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace hf {

class SpriteShapeController;

class DestructibleGround : public Component {
 public:
  static constexpr int kRadius = 100;  // pixels

  void OnCreate() override;
  // `hit` in world units.
  void ApplyDamage(Vec2 hit);

 private:
  void ErasePoint(Texture& t, Vec2 hit);
  // Where the hit falls in the pixels of `t`: on the shape's baked picture, the pixel under it;
  // on a texture tiled along the shape (fill or edge), the pixel under it in the tiling.
  Vec2 PatchCentre(const Texture& t, Vec2 hit) const;

  SpriteShapeController* ssc = nullptr;
};

}  // namespace hf
