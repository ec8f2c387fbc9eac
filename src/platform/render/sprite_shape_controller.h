#pragma once
// A spline-shaped sprite: a closed spline in the object's local units, drawn with a profile (a
// tiled fill and edge sprites by outline direction). Baking turns the spline into an outline and
// edge strips, and paints the inside into a picture at 100 pixels per unit
// over the shape's box (the tiling is done there, once, rather than by the renderer every frame).
// With `paintPicture` the edge strips are painted into the picture as well; the picture is then
// all that is drawn, and the controller's profile gives it as its fill texture, so a destructible
// shape reads exactly what is drawn. Otherwise the edges are drawn as meshes over the inside.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/shape_picture.h"
#include "platform/render/spline.h"
#include "platform/render/sprite_shape_bake.h"
#include "platform/render/sprite_shape_profile.h"

namespace hf {

class SpriteShapeController : public Component {
 public:
  static constexpr float kPixelsPerUnit = 100;

  // The look set with the scene; shared between objects and never written.
  SpriteShapeProfilePtr profile;
  // Paint the edges into the picture too, instead of drawing them as meshes.
  bool paintPicture = true;

  Spline& spline() { return spline_; }
  const Spline& spline() const { return spline_; }

  // The profile the shape is drawn with: after a bake with `paintPicture`, a copy of `profile`
  // whose fill texture is the baked picture; otherwise `profile` itself (empty when unset).
  const SpriteShapeProfile& spriteShape() const;
  // The sprites the shape is drawn with, in order: the picture's sprite when it draws a picture,
  // otherwise every edge sprite of the profile's angle ranges.
  std::vector<SpritePtr> spriteArray() const;

  // Rebuilds the outline, meshes, box and picture from the spline now; `rows`, when given, hears
  // of the picture's rows as they are painted.
  void BakeMesh(PaintedRows* rows = nullptr);
  // Bakes when the spline or the profile changed since the last bake (or there was none).
  void EnsureBaked();
  bool baked() const { return baked_; }
  const BakedShape& bakedShape() const { return shape_; }
  // The baked picture: the inside, with the edges when `paintPicture`.
  const TexturePtr& picture() const { return picture_; }

 private:
  Spline spline_;
  BakedShape shape_;
  TexturePtr picture_;
  SpritePtr pictureSprite_;
  SpriteShapeProfile drawn_;  // the profile with the picture as its fill
  bool baked_ = false;
  unsigned bakedRevision_ = 0;
  const SpriteShapeProfile* bakedProfile_ = nullptr;
};

}  // namespace hf
