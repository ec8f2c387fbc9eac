/*
 * Answers what to draw for a spline-shaped sprite and where, reading it from the controller on the
 * same object. The picture, layer and box queries have the controller bake if needed before they
 * read its shape, and give an empty result when there is no controller or the outline is empty.
 */
#include "platform/render/sprite_shape_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/sprite_shape_controller.h"

namespace hf {

SpriteShapeController* SpriteShapeRenderer::controller() {
  return gameObject()->GetComponent<SpriteShapeController>();
}

void SpriteShapeRenderer::SetPicture(TexturePtr picture) { picture_ = std::move(picture); }

// A picture handed to SetPicture replaces only the texture; the box still comes from the bake, so
// one of another size would be stretched over it.
SpriteShapeRenderer::Picture SpriteShapeRenderer::picture() {
  SpriteShapeController* c = controller();
  if (!c) return {};
  c->EnsureBaked();
  const BakedShape& s = c->bakedShape();
  if (s.empty()) return {};
  return Picture{picture_ ? picture_ : c->picture(), s.min, s.max};
}

// The layers point at meshes inside the controller's baked shape, so use them before the next
// bake.
std::vector<SpriteShapeRenderer::Layer> SpriteShapeRenderer::layers() {
  std::vector<Layer> out;
  SpriteShapeController* c = controller();
  if (!c) return out;
  c->EnsureBaked();
  const BakedShape& s = c->bakedShape();
  if (s.empty() || c->paintPicture) return out;
  for (const BakedEdge& e : s.edges) out.push_back({&e.mesh, Material{e.sprite->texture(), color}});
  return out;
}

Bounds SpriteShapeRenderer::localBounds() {
  SpriteShapeController* c = controller();
  if (!c) return Bounds{};
  c->EnsureBaked();
  const BakedShape& s = c->bakedShape();
  if (s.empty()) return Bounds{};
  const Vec3 lo{s.min, 0}, hi{s.max, 0};
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// Transforms the four corners and takes their extremes: a 2 by 2 box turned by 45 degrees gives
// one about 2.83 wide. An empty box shrinks to the object's position.
Bounds SpriteShapeRenderer::bounds() {
  const Bounds local = localBounds();
  const Transform* t = transform();
  if (local.extents == Vec3{}) return Bounds{t->position(), Vec3{}};
  const Vec3 lo = local.min(), hi = local.max();
  Vec3 mn = t->TransformPoint(lo), mx = mn;
  for (Vec3 corner : {Vec3{hi.x, lo.y, 0}, Vec3{hi.x, hi.y, 0}, Vec3{lo.x, hi.y, 0}}) {
    const Vec3 w = t->TransformPoint(corner);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y), std::min(mn.z, w.z)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y), std::max(mx.z, w.z)};
  }
  return Bounds{(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

}  // namespace hf
