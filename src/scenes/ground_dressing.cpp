#include "scenes/ground_dressing.h"

#include "art/battle_art.h"
#include "art/ground_art.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_controller.h"
#include "scenes/battle_ground_supply.h"
#include "scenes/spline_grounds.h"
#include "scenes/world_edges.h"
#include "terrain/destructible_sprite.h"
#include "terrain/destructible_sprite_shape.h"

namespace hf {

namespace {

void Backdrop(Runtime& rt, Transform* parent, const char* name, SpritePtr s, int order, Vec3 worldAt, Vec3 scale) {
  GameObject* o = rt.CreateObject(name, parent);
  o->transform().SetPosition(worldAt);
  o->transform().SetLocalScale(scale);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
}

}  // namespace

void GroundDressing::Dress() {
  dressed_ = true;
  GameObject* o = gameObject();
  Runtime& rt = runtime();
  Runtime::BuildScope scope(rt);
  // A spline-shaped ground built without its look (scenes/spline_grounds.h) gets it now.
  if (o->GetComponent<SpriteShapeController>() && !o->GetComponent<DestructibleSprite>())
    SplineGrounds::Furnish(rt, o, look);
  // A painted ground (a plain destructible sprite; a spline-shaped one bakes its own picture).
  auto* ds = o->GetComponent<DestructibleSprite>();
  if (ds && !dynamic_cast<DestructibleSpriteShape*>(ds)) {
    const BattleGroundSupply::Ground g = BattleGroundSupply::Take(look);
    auto* sr = o->GetComponent<SpriteRenderer>();
    if (!sr) sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(g.picture, Rect{0, 0, GroundArt::kWidth, GroundArt::kHeight}, Vec2{0.5f, 0.5f},
                                GroundArt::kPixelsPerUnit);
    // The start carries the collider traced from the picture's bits, the same outline that every
    // crater re-traces: a painted outline instead would differ until the first crater.
    ds->StartFrom(g.picture, g.start);
  }

  Transform* t = &o->transform();
  // Far things first; z is depth behind the battlefield (parallax), orders keep them behind.
  // Wide and tall enough for any screen up to 20:9 at the camera's widest, overview included.
  Backdrop(rt, t, "Sky", GroundArt::Sky(look), -100, Vec3{0, 10, 60}, Vec3{640, 3.6f, 1});
  // A little wider than painted: the overview on a 20:9 screen sees past its 160 units.
  Backdrop(rt, t, "FarHills", GroundArt::FarHills(look), -90, Vec3{0, -13.75f, 30}, Vec3{1.15f, 1, 1});
  static constexpr float kClouds[][3] = {{-52, 17, 0}, {-24, 21, 1}, {4, 16, 2}, {30, 20, 0}, {56, 15, 1}};
  for (const auto& c : kClouds)
    Backdrop(rt, t, "Cloud", BattleArt::Cloud(static_cast<int>(c[2])), -85, Vec3{c[0], c[1], 40},
             Vec3{1.6f, 1.6f, 1});
  Backdrop(rt, t, "NearHills", GroundArt::NearHills(look), -80, Vec3{0, -9, 12}, Vec3{1, 1, 1});
  WorldEdges::Build(rt, t, look, stripBottomY);
}

}  // namespace hf
