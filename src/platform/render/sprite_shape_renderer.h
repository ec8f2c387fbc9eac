#pragma once
// Draws the spline-shaped sprite of its object: the controller's baked picture laid over the
// shape's box, drawn as a sprite is (texel for texel where the shape's bits and collider say),
// then, unless the picture holds them, the edge meshes. A destructible shape can hand it a newer
// picture of the same size (the ground with its craters), which is then drawn in the baked one's
// place.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"

namespace hf {

class SpriteShapeController;

class SpriteShapeRenderer : public Component {
 public:
  Color color;
  int sortingOrder = 0;

  // The picture over the shape's box in local units (bakes the controller first when its spline
  // changed); no texture when there is none.
  struct Picture {
    TexturePtr texture;
    Vec2 min, max;
  };
  Picture picture();

  struct Layer {
    const Mesh* mesh;
    Material material;
  };
  // What to draw over the picture, in order: the edge meshes, unless the picture holds them.
  std::vector<Layer> layers();

  // Drawn instead of the baked picture, over the same box; nullptr goes back to the baked one.
  void SetPicture(TexturePtr picture);
  const TexturePtr& shownPicture() const { return picture_; }

  // The box of what is drawn, in world units (axis-aligned around the transformed local box).
  Bounds bounds();
  // The same in the object's local units.
  Bounds localBounds();

 private:
  SpriteShapeController* controller();
  TexturePtr picture_;
};

}  // namespace hf
