/*
 * Turns the spline and the profile into a baked shape and a painted picture, and tells what the
 * shape is drawn with. EnsureBaked compares the state noted by the last bake and calls BakeMesh
 * when it differs. The two getters do not bake, so a bake must come first for the picture to show
 * in them.
 */
#include "platform/render/sprite_shape_controller.h"

namespace hf {

const SpriteShapeProfile& SpriteShapeController::spriteShape() const {
  static const SpriteShapeProfile none;
  if (paintPicture && pictureSprite_) return drawn_;
  return profile ? *profile : none;
}

std::vector<SpritePtr> SpriteShapeController::spriteArray() const {
  if (paintPicture && pictureSprite_) return {pictureSprite_};
  std::vector<SpritePtr> out;
  if (profile)
    for (const SpriteShapeAngleRange& r : profile->angleRanges)
      for (const SpritePtr& s : r.sprites)
        if (s) out.push_back(s);
  return out;
}

void SpriteShapeController::BakeMesh(PaintedRows* rows) {
  static const SpriteShapeProfile none;
  const SpriteShapeProfile& look = profile ? *profile : none;
  // The inside is drawn from the picture, so its triangles are not made.
  shape_ = BakeSpriteShape(spline_, look, kPixelsPerUnit, false);
  baked_ = true;
  bakedRevision_ = spline_.revision();
  bakedProfile_ = profile.get();
  pictureSprite_.reset();
  picture_ = PaintShapePicture(shape_, look, kPixelsPerUnit, paintPicture, rows);
  if (!paintPicture) return;
  pictureSprite_ =
      Sprite::Create(picture_,
                     Rect{0, 0, static_cast<float>(picture_->width()), static_cast<float>(picture_->height())},
                     Vec2{0.5f, 0.5f}, kPixelsPerUnit);
  drawn_ = look;
  // The look was copied above, so swapping in the picture as fill leaves the shared profile
  // untouched.
  drawn_.fillTexture = picture_;
  drawn_.fillPixelsPerUnit = kPixelsPerUnit;
}

void SpriteShapeController::EnsureBaked() {
  // The profile is compared by address, not by content, and paintPicture is not compared; call
  // BakeMesh after changing that flag.
  if (!baked_ || bakedRevision_ != spline_.revision() || bakedProfile_ != profile.get()) BakeMesh();
}

}  // namespace hf
