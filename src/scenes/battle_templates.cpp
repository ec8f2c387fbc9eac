#include "scenes/battle_templates.h"

#include "battle/game.h"
#include "battle/player.h"
#include "battle/robot.h"
#include "battle/tank.h"
#include "battle/tank_reactions.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "scenes/crater_scorch.h"
#include "scenes/effect_fade.h"
#include "scenes/keep_upright.h"
#include "shells/bullet.h"
#include "shells/explosion.h"
#include "shells/gift.h"
#include "shells/plane.h"
#include "shells/shell_buffs.h"

namespace hf {

namespace {

// Drawing orders: backdrops are negative, the ground 0, then tanks, shells and effects.
constexpr int kOrderShadow = 5;
constexpr int kOrderGun = 11;
constexpr int kOrderBody = 12;
constexpr int kOrderWheel = 13;
constexpr int kOrderCrate = 15;
constexpr int kOrderShell = 20;
constexpr int kOrderPlane = 25;
constexpr int kOrderSmoke = 28;
constexpr int kOrderExplosion = 30;

SpriteRenderer* Draw(GameObject* o, SpritePtr s, int order) {
  auto* sr = o->AddComponent<SpriteRenderer>();
  sr->sprite = std::move(s);
  sr->sortingOrder = order;
  return sr;
}

// A child with a sprite, placed and sized in the parent's units.
GameObject* Part(Runtime& rt, Transform* parent, const char* name, SpritePtr s, int order, Vec3 at, Vec3 scale,
                 int layer) {
  GameObject* o = rt.CreateObject(name, parent);
  o->layer = layer;
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale(scale);
  Draw(o, std::move(s), order);
  return o;
}

// A bar on the tank's world canvas: the frame (shown and hidden whole) and its fill.
Image* Bar(Runtime& rt, Transform* canvas, const char* name, float y, float h, Color fillColor, bool shown,
           Image*& fill) {
  const int ui = Layers::NameToLayer("UI");
  GameObject* frame = rt.CreateObject(name, canvas);
  frame->layer = ui;
  frame->SetActive(shown);
  auto* img = frame->AddComponent<Image>();
  img->sprite = BattleArt::BarFrame();
  img->raycastTarget = false;
  img->Place(Vec2{0.5f, 0}, Vec2{0, y}, Vec2{100, h});
  GameObject* in = rt.CreateObject(std::string(name) + "Fill", &frame->transform());
  in->layer = ui;
  fill = in->AddComponent<Image>();
  fill->sprite = BattleArt::BarFill();
  fill->color = fillColor;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->raycastTarget = false;
  fill->Stretch(2.5f);
  return img;
}

TemplateRef Effect(const std::string& name, const SpritePtr& sprite, float size, float lifetime, int order) {
  return MakeTemplate(name, [name, sprite, size, lifetime, order](Runtime& rt) {
    GameObject* o = rt.CreateObject(name);
    GameObject* look = rt.CreateObject("Look", &o->transform());
    look->transform().SetLocalScale(Vec3{size, size, 1});
    Draw(look, sprite, order);
    auto* fade = look->AddComponent<EffectFade>();
    fade->lifetime = lifetime;
    return o;
  });
}

// A shell's common parts: tag "Bullet", a body under the world's gravity, a small solid circle.
GameObject* ShellBody(Runtime& rt, const std::string& name, SpritePtr sprite, float radius, float mass) {
  GameObject* o = rt.CreateObject(name);
  o->tag = "Bullet";
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetMass(mass);
  rb->SetFreezeRotation(true);  // the nose is turned by the facing step, not by the physics
  o->AddComponent<CircleCollider2D>()->SetRadius(radius);
  Draw(o, std::move(sprite), kOrderShell);
  return o;
}

// A shell template of one kind of the buff table.
TemplateRef ShellTemplate(const ShellKind& kind, const TemplateRef& explosion) {
  return MakeTemplate(kind.name, [&kind, explosion](Runtime& rt) {
    GameObject* o = ShellBody(rt, kind.name, kind.sprite(), kind.radius, kind.mass);
    ShellBuffs::Equip(kind, o)->explosionPrefab = explosion;
    return o;
  });
}

TemplateRef TankTemplate(const TankIdentity& who, const BattleTemplates& t) {
  return MakeTemplate(who.name, [who, t](Runtime& rt) {
    Tank* tank = BuildTank(rt, who, t);
    return tank->gameObject();
  });
}

}  // namespace

BattleArt::TankColors HumanColors() { return {{0.36f, 0.80f, 0.26f, 1}, {1.0f, 0.84f, 0.18f, 1}}; }

BattleArt::TankColors AllyColors(int i) {
  static const BattleArt::TankColors c[] = {{{0.22f, 0.55f, 0.96f, 1}, {0.92f, 0.96f, 1.0f, 1}},
                                            {{0.16f, 0.74f, 0.86f, 1}, {0.92f, 0.96f, 1.0f, 1}},
                                            {{0.46f, 0.44f, 0.96f, 1}, {0.92f, 0.96f, 1.0f, 1}}};
  return c[i % 3];
}

BattleArt::TankColors EnemyColors(int i) {
  static const BattleArt::TankColors c[] = {{{0.94f, 0.26f, 0.20f, 1}, {0.30f, 0.12f, 0.12f, 1}},
                                            {{0.98f, 0.56f, 0.14f, 1}, {0.30f, 0.12f, 0.12f, 1}},
                                            {{0.84f, 0.26f, 0.62f, 1}, {0.30f, 0.12f, 0.12f, 1}}};
  return c[i % 3];
}

Tank* BuildTank(Runtime& rt, const TankIdentity& who, const BattleTemplates& t) {
  const int debris = BattleTemplates::kDebrisLayer;
  const int ui = Layers::NameToLayer("UI");
  GameObject* root = rt.CreateObject(who.name);
  root->tag = "Tank";
  root->layer = Layers::NameToLayer(who.layer);
  Transform* r = &root->transform();

  // 0: the hull with its track.
  Part(rt, r, "Body", BattleArt::TankBody(who.colors), kOrderBody, Vec3{0, 0, 0},
       Vec3{BattleArt::kBodyWidth, BattleArt::kBodyHeight, 1}, debris);
  // 1: the gun, turning about the turret's centre; it starts raised a little.
  const Vec3 pivotAt{-0.04f, 0.07f, 0};
  GameObject* gun = Part(rt, r, "Gun", BattleArt::TankGun(who.colors), kOrderGun,
                         Vec3{pivotAt.x + BattleArt::kGunLength * 0.5f, pivotAt.y, 0},
                         Vec3{BattleArt::kGunLength, BattleArt::kGunThickness, 1}, debris);
  // Pivot and muzzle sit at the barrel's two ends (gun units); small, since they fly off too.
  for (const char* n : {"Pivot", "Muzzle"}) {
    GameObject* end = rt.CreateObject(n, &gun->transform());
    end->layer = debris;
    end->transform().SetLocalPosition(Vec3{n[0] == 'P' ? -0.5f : 0.5f, 0, 0});
    end->transform().SetLocalScale(Vec3{0.12f, 0.6f, 1});
  }
  gun->transform().RotateAround(pivotAt, Vec3{0, 0, 1}, 28);
  // 2-4: road wheels over the track.
  for (float x : {-0.33f, 0.0f, 0.33f})
    Part(rt, r, "Wheel", BattleArt::Wheel(), kOrderWheel, Vec3{x, -0.11f, 0},
         Vec3{BattleArt::kWheelSize, BattleArt::kWheelSize, 1}, debris);

  // 5: the bars, above the turret: magic, energy, health from the bottom, buff icons on top.
  GameObject* bars = rt.CreateObject("Bars", r);
  bars->layer = ui;
  bars->transform().SetLocalPosition(Vec3{0, 0.66f, 0});
  auto* canvas = bars->AddComponent<Canvas>();
  canvas->mode = Canvas::Mode::World;
  canvas->referenceSize = Vec2{120, 64};
  canvas->worldScale = 0.01f;
  bars->AddComponent<KeepUpright>();
  Transform* b = &bars->transform();
  const bool human = who.human;
  const Color health = who.layer == "Enemy" ? Color{1.0f, 0.32f, 0.26f, 1} : Color{0.38f, 0.92f, 0.30f, 1};
  Image *h = nullptr, *e = nullptr, *m = nullptr;
  // The human's health bar is always shown; a computer tank's shows for a while after each hit.
  Image* hb = Bar(rt, b, "Health", 25, 14, health, human, h);
  Image* eb = Bar(rt, b, "Energy", 12, 10, Color{1.0f, 0.72f, 0.16f, 1}, false, e);
  Image* mb = Bar(rt, b, "Magic", 0, 10, Color{0.62f, 0.46f, 1.0f, 1}, false, m);
  // A row of small icons, centred over the bars, one per buff.
  std::vector<Image*> icons;
  const auto buffs = ShellBuffs::All();
  for (size_t i = 0; i < buffs.size(); ++i) {
    GameObject* icon = rt.CreateObject("Buff" + std::to_string(buffs[i].id), b);
    icon->layer = ui;
    icon->SetActive(false);
    auto* img = icon->AddComponent<Image>();
    img->sprite = buffs[i].icon();
    img->raycastTarget = false;
    const float x = 26.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(buffs.size() - 1));
    img->Place(Vec2{0.5f, 0}, Vec2{x, 42}, Vec2{24, 24});
    icons.push_back(img);
  }

  // 6: the shadow, last: it vanishes at once when the tank blows up.
  Part(rt, r, "Shadow", BattleArt::Shadow(), kOrderShadow, Vec3{0, -0.25f, 0.01f}, Vec3{1.15f, 0.2f, 1}, debris);

  // The tank's body: heavy enough not to be shoved by debris, gripping the slopes.
  auto* rb = root->AddComponent<Rigidbody2D>();
  rb->SetMass(4);
  rb->SetAngularDamping(2);
  auto* box = root->AddComponent<BoxCollider2D>();
  box->SetSize(Vec2{0.96f, 0.46f});
  box->SetMaterial(PhysicsMaterial{0.9f, 0});

  Tank* tank = human ? static_cast<Tank*>(root->AddComponent<Player>()) : root->AddComponent<Robot>();
  BindTankToBattle(*tank);
  tank->hb_img = hb;
  tank->h_img = h;
  tank->eb_img = eb;
  tank->e_img = e;
  tank->mp_img = mb;
  tank->m_img = m;
  for (Image* i : icons) tank->buff_imgs.push_back(i);
  tank->bulletPrefab = t.shell;
  tank->skills = t.specials;
  tank->openFireSmokePrefab = t.muzzleSmoke;
  tank->boomSmokePrefab = t.boomSmoke;
  return tank;
}

BattleTemplates BattleTemplates::Make() {
  // Paint everything the templates use now, while the scene is built, not in the frame in which
  // a copy is first made.
  for (int i = 0; i < 3; ++i) {
    for (BattleArt::TankColors c : {AllyColors(i), EnemyColors(i)}) {
      BattleArt::TankBody(c);
      BattleArt::TankGun(c);
    }
  }
  BattleArt::TankBody(HumanColors());
  BattleArt::TankGun(HumanColors());
  for (const ShellBuff& b : ShellBuffs::All()) b.icon();
  BattleArt::Wheel();
  BattleArt::Shadow();
  BattleArt::BarFrame();
  BattleArt::BarFill();
  ShellBuffs::Ordinary().sprite();
  for (const ShellBuff* b : ShellBuffs::Specials()) b->shell->sprite();
  BattleArt::ExplosionBurst();
  BattleArt::Smoke();
  BattleArt::Plane();
  BattleArt::Crate();

  BattleTemplates t;
  t.explosion = MakeTemplate("Explosion", [](Runtime& rt) {
    GameObject* o = rt.CreateObject("Explosion");
    o->tag = "Explosion";
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(kExplosionReach);
    c->SetTrigger(true);
    o->AddComponent<Explosion>();
    o->AddComponent<CraterScorch>();
    // The fireball is a child, so its swelling does not change the blast's reach.
    GameObject* look = rt.CreateObject("Fireball", &o->transform());
    Draw(look, BattleArt::ExplosionBurst(), kOrderExplosion);
    auto* fade = look->AddComponent<EffectFade>();
    fade->lifetime = 0.4f;
    fade->startScale = 0.55f;
    fade->endScale = 1.1f;
    fade->fadeFrom = 0.6f;
    return o;
  });
  t.muzzleSmoke = Effect("MuzzleSmoke", BattleArt::Smoke(), 0.5f, 0.3f, kOrderSmoke);
  t.boomSmoke = Effect("BoomSmoke", BattleArt::Smoke(), 1.8f, 0.3f, kOrderSmoke);

  const TemplateRef explosion = t.explosion;
  t.shell = ShellTemplate(ShellBuffs::Ordinary(), explosion);
  for (const ShellBuff* b : ShellBuffs::Specials()) t.specials.push_back(ShellTemplate(*b->shell, explosion));

  t.crate = MakeTemplate("Crate", [](Runtime& rt) {
    GameObject* o = rt.CreateObject("Crate");
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->SetMass(0.5f);
    rb->SetLinearDamping(1.5f);  // it floats down a little, as if on a small chute
    o->AddComponent<BoxCollider2D>()->SetSize(Vec2{0.48f, 0.48f});
    Draw(o, BattleArt::Crate(), kOrderCrate);
    auto* gift = o->AddComponent<Gift>();
    gift->type = Gift::GiftType::Buff;
    gift->replenishBuff.AddListener([](GameObject* taker) {
      if (Game::instance) Game::instance->ReplenishBuffFor(taker);
    });
    return o;
  });
  const TemplateRef crate = t.crate;
  t.plane = MakeTemplate("Plane", [crate](Runtime& rt) {
    GameObject* o = rt.CreateObject("Plane");
    Draw(o, BattleArt::Plane(), kOrderPlane);
    o->AddComponent<Plane>()->gift = crate;
    return o;
  });

  for (int i = 0; i < 3; ++i) {
    t.enemies.push_back(TankTemplate({"Enemy" + std::to_string(i), "Enemy", EnemyColors(i), false}, t));
    t.allies.push_back(TankTemplate({"Ally" + std::to_string(i), "Player", AllyColors(i), false}, t));
    // A person's tank in a hot-seat battle: named as the human's tank is (crates go to the tanks
    // of that name), in the colours of the place it takes.
    t.personEnemies.push_back(TankTemplate({"Player", "Enemy", EnemyColors(i), true}, t));
    t.personAllies.push_back(TankTemplate({"Player", "Player", AllyColors(i), true}, t));
  }
  return t;
}

}  // namespace hf
