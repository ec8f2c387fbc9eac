#include "scenes/spline_grounds.h"

#include <string>

#include "art/grounds.h"
#include "art/spline_ground_art.h"
#include "ground/map_maker.h"
#include "ground/mesh_mount.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/parallel.h"
#include "platform/core/runtime.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/shape_picture.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "terrain/destructible_sprite_shape.h"

namespace hf {

namespace {

using G = SplineGrounds;

// Buried at both ends (1 unit over the ridge's foot, under the lowest hills), a steep crest in the
// middle standing about 2.5 units over the field: shells must clear it and tanks cannot drive
// through it, while each side keeps its own half of the field to move in.
HeightCurve RidgeCurve() {
  return HeightCurve{{0.0f, 1.0f, 0, 0},    {0.18f, 1.0f, 0, 0},     {0.34f, 4.4f, 22, 22}, {0.45f, 6.9f, 9, 9},
                     {0.55f, 7.1f, -7, -7}, {0.66f, 4.6f, -22, -22}, {0.82f, 1.0f, 0, 0},   {1.0f, 1.0f, 0, 0}};
}

void AddRidge(Runtime& rt, GameObject* ground, int look) {
  GameObject* r = rt.CreateObject("Ridge", &ground->transform());
  r->transform().SetLocalPosition(Vec3{G::kRidgeX, G::kRidgeY, 0});
  // On "Ground": shells strike it (no crater: it is not destructible) and tanks' rays see it.
  r->layer = ground->layer;
  auto* m = r->AddComponent<MeshMount>();
  m->mat.texture = SplineGroundArt::RidgeRock(look);
  m->anim = RidgeCurve();
  m->sortingOrder = -1;  // behind the ground, which hides its buried foot
}

}  // namespace

GameObject* SplineGrounds::Build(Runtime& rt, int map) {
  GameObject* o = BuildFrame(rt, map);
  Furnish(rt, o, map);
  // Built with its scene, the ground makes its outline, picture and bits at the scene's load, so
  // that the battle's first frame has only the collider left to do.
  if (auto* maker = o->GetComponent<MapMaker>()) maker->buildAtCreate = true;
  if (auto* shape = o->GetComponent<DestructibleSpriteShape>()) shape->prepareAtCreate = true;
  return o;
}

GameObject* SplineGrounds::BuildFrame(Runtime& rt, int map) {
  GameObject* o = rt.CreateObject(std::string("Ground_") + Grounds::Get(map).name);
  o->tag = "Ground";
  o->layer = Layers::NameToLayer("Ground");
  auto* shape = o->AddComponent<SpriteShapeController>();
  shape->paintPicture = true;
  Spline& s = shape->spline();
  for (Vec3 p : {Vec3{-G::kHalfWidth, G::kBottom}, Vec3{-G::kHalfWidth, G::kTop}, Vec3{G::kHalfWidth, G::kTop},
                 Vec3{G::kHalfWidth, G::kBottom}})
    s.InsertPointAt(s.GetPointCount(), p);
  o->AddComponent<SpriteShapeRenderer>();
  return o;
}

void SplineGrounds::Furnish(Runtime& rt, GameObject* o, int map) {
  if (auto* shape = o->GetComponent<SpriteShapeController>()) shape->profile = SplineGroundArt::Profile(map);
  // The picture its first frame paints, made now: the run's first battle on a spline ground
  // would otherwise fault in 18 MB of fresh memory inside that frame. The template's box with
  // the usual hills and their edges: most grounds are 10.2 units tall or less, the tallest seen
  // 10.6, and such a one faults in its last rows (a few hundred kilobytes) in its first frame,
  // where making room for the highest hills that can be would hold 1.6 MB more in every battle.
  ReserveShapePicture(static_cast<int>((2 * kHalfWidth + 0.5f) * 100),
                      static_cast<int>((kTop + 2.4f - kBottom) * 100));
  // The threads that paint and tidy it, made now rather than in that frame.
  Parallel::Start();
  // The map maker first: its new outline is what the destructible shape bakes and reads.
  auto* maker = o->AddComponent<MapMaker>();
  maker->map = map;
  auto* poly = o->AddComponent<PolygonCollider2D>();
  poly->SetMaterial(PhysicsMaterial{0.9f, 0});
  // Lumps that a crater cuts loose fall and come to rest; the field itself stays.
  o->AddComponent<DestructibleSpriteShape>()->doSplit = true;
  if (Grounds::Get(map).ridge) AddRidge(rt, o, map);
}

}  // namespace hf
