#include "scenes/menu_backdrop.h"

#include <cmath>
#include <functional>
#include <string>

#include "art/battle_art.h"
#include "art/ground_art.h"
#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "scenes/battle_templates.h"

namespace hf {

namespace {

SpriteRenderer* Put(Runtime& rt, const std::string& name, Transform* parent, SpritePtr s, int order, Vec3 at,
                    Vec3 scale, Quat rot = {}) {
  GameObject* o = rt.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalRotation(rot);
  o->transform().SetLocalScale(scale);
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
  return sr;
}

// The landscape's large pictures (megabytes each) are painted when first drawn and let go with
// the screen: a battle holds none of them, and a run that draws nothing never paints them.
void PutPainted(Runtime& rt, const std::string& name, Transform* parent, std::function<SpritePtr()> paint,
                int order, Vec3 at, Vec3 scale) {
  Put(rt, name, parent, nullptr, order, at, scale)->paintSprite = std::move(paint);
}

// A tank for show, put together from the battle's parts: the gun raised by `elevation` degrees.
void ShowTank(Runtime& rt, Transform* parent, const char* name, BattleArt::TankColors colors, Vec3 at, float scale,
              bool facingLeft, float elevation) {
  GameObject* root = rt.CreateObject(name, parent);
  root->transform().SetLocalPosition(at);
  root->transform().SetLocalScale(Vec3{scale, scale, 1});
  if (facingLeft) root->transform().SetLocalRotation(Quat::AngleAxis(180, Vec3{0, 1, 0}));
  Transform* t = &root->transform();
  // The gun first so the hull covers its root; it turns about the turret's top.
  const Vec3 pivot{0.02f, 0.14f, 0};
  const float rad = elevation * 3.14159265f / 180.0f;
  const Vec3 dir{pm::Cos(rad), pm::Sin(rad), 0};
  Put(rt, "Gun", t, BattleArt::TankGun(colors), 1, pivot + dir * (BattleArt::kGunLength * 0.5f),
      Vec3{BattleArt::kGunLength, BattleArt::kGunThickness, 1}, Quat::AngleAxis(elevation, Vec3{0, 0, 1}));
  Put(rt, "Shadow", t, BattleArt::Shadow(), 0, Vec3{0, -0.25f, 0}, Vec3{1.15f, 0.2f, 1});
  Put(rt, "Body", t, BattleArt::TankBody(colors), 2, Vec3{0, 0, 0},
      Vec3{BattleArt::kBodyWidth, BattleArt::kBodyHeight, 1});
}

}  // namespace

void MenuBackdrop::Build(Runtime& rt, int look) {
  const GroundArt::Look& g = GroundArt::Get(look);
  GameObject* camObj = rt.CreateObject("Main Camera");
  camObj->transform().SetPosition(Vec3{0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 60;  // 11.5 units tall at the landscape's depth
  cam->background = g.sky;

  GameObject* land = rt.CreateObject("Backdrop");
  Transform* t = &land->transform();
  // The sky picture is a narrow gradient stretched over the whole view.
  Put(rt, "Sky", t, GroundArt::Sky(look), -100, Vec3{0, 0.6f, 0}, Vec3{40, 0.2f, 1});
  static constexpr float kClouds[][4] = {{-8.2f, 2.6f, 0, 0.7f}, {7.4f, 3.4f, 1, 0.6f}};
  for (const auto& c : kClouds)
    Put(rt, "Cloud", t, BattleArt::Cloud(static_cast<int>(c[2])), -95, Vec3{c[0], c[1], 0}, Vec3{c[3], c[3], 1});
  PutPainted(
      rt, "FarHills", t, [look] { return GroundArt::MenuFarHills(look); }, -90, Vec3{0, -4.4f, 0},
      Vec3{0.22f, 0.22f, 1});
  PutPainted(
      rt, "NearHills", t, [look] { return GroundArt::MenuNearHills(look); }, -80, Vec3{0, -5.4f, 0},
      Vec3{0.2f, 0.2f, 1});

  // The ground strip, its top about a third of the way up the view at the sides, where the two
  // tanks stand clear of the menu's controls (at 16:9 and at 4:3 alike).
  constexpr float kGroundScale = 0.9f, kTankX = 6.8f, kTankFeet = -2.7f;
  auto local = [&](float x) { return kGroundScale * GroundArt::SurfaceY(look, x / kGroundScale); };
  const float groundY = kTankFeet - 0.5f * (local(-kTankX) + local(kTankX));
  PutPainted(
      rt, "Ground", t, [look] { return GroundArt::MenuGround(look); }, -50, Vec3{0, groundY, 0},
      Vec3{kGroundScale, kGroundScale, 1});
  constexpr float kTankScale = 1.5f;
  const float lift = 0.24f * kTankScale - 0.06f;  // the tracks' bottom is 0.24 below the tank's centre
  ShowTank(rt, t, "LeftTank", HumanColors(), Vec3{-kTankX, groundY + local(-kTankX) + lift, 0}, kTankScale, false,
           28);
  ShowTank(rt, t, "RightTank", EnemyColors(0), Vec3{kTankX, groundY + local(kTankX) + lift, 0}, kTankScale, true,
           34);
}

}  // namespace hf
