#include "scenes/sandbox_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/spline_ground_art.h"
#include "ground/destructible_ground.h"
#include "ground/mesh_mount.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "platform/ui/text.h"
#include "scenes/sandbox_fuse.h"
#include "scenes/sandbox_keys.h"
#include "scenes/screen_widgets.h"
#include "terrain/destructible_sprite.h"
#include "terrain/destructible_textures.h"
#include "terrain/projectile.h"
#include "terrain/shoot_projectile.h"
#include "terrain_core/morphology.h"
#include "terrain_core/tracer.h"

namespace hf {

namespace {

constexpr int kGroundWidth = 1600;  // pixels: 16 x 4.6 units at 100 pixels per unit
constexpr int kGroundHeight = 460;
constexpr float kGroundY = -2.35f;  // the ground's bottom edge just below the screen's

// A small fixed hash for speckles, so the picture is the same on every run.
std::uint32_t speckle(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Rolling hills with a mushroom rock on a thin stem in the middle: a couple of hits on the stem
// set the cap free as a piece of its own.
TexturePtr paintGround() {
  TexturePtr tex = Texture::Create(kGroundWidth, kGroundHeight);
  std::uint8_t* px = tex->data();
  const auto solidTop = [](int c) {
    const double t = double(c) / kGroundWidth * 6.283185307;
    return int(kGroundHeight *
               (0.50 + 0.14 * pm::Sin(2 * t + 0.6) + 0.05 * pm::Sin(7 * t + 1.3) + 0.012 * pm::Sin(23 * t)));
  };
  for (int c = 0; c < kGroundWidth; ++c) {
    const int hill = std::clamp(solidTop(c), 0, kGroundHeight - 1);
    for (int r = 0; r < kGroundHeight; ++r) {
      // The rock: a stem 26 pixels wide rising 70 pixels above the hill, a cap 120 wide on it.
      const bool stem = c >= 787 && c < 813 && r > hill && r <= solidTop(800) + 70;
      const bool cap = c >= 740 && c < 860 && r > solidTop(800) + 70 && r <= solidTop(800) + 110;
      const bool ground = r <= hill;
      if (!ground && !stem && !cap) continue;
      std::uint8_t* p = px + (std::size_t(r) * kGroundWidth + c) * 4;
      const int depth = ground ? hill - r : 100;
      const int grain = int(speckle(c, r) % 24);
      if (ground && depth < 12) {  // grass
        p[0] = std::uint8_t(70 + grain), p[1] = std::uint8_t(150 + grain), p[2] = 60;
      } else if (!ground) {  // rock
        p[0] = std::uint8_t(120 + grain), p[1] = std::uint8_t(115 + grain), p[2] = std::uint8_t(110 + grain);
      } else {  // earth, darker with depth
        const int shade = std::max(0, 60 - depth / 6);
        p[0] = std::uint8_t(100 + shade + grain), p[1] = std::uint8_t(70 + shade / 2 + grain), p[2] = 40;
      }
      p[3] = 255;
    }
  }
  tex->MarkDirty(0, 0, kGroundWidth, kGroundHeight);
  tex->Apply();
  return tex;
}

TexturePtr paintBall(int size, Color32 colour) {
  TexturePtr tex = Texture::Create(size, size);
  const float c = (size - 1) / 2.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::hypot(x - c, y - c) <= size / 2.0f) tex->SetPixel32(x, y, colour);
    }
  }
  tex->Apply();
  return tex;
}

// The ground's collider as the scene gives it: the traced outline of its own picture, in the same
// units the component uses after a crater, so that it is solid before the first hit.
void traceSceneShape(PolygonCollider2D& poly, const Texture& tex) {
  BinaryImage lines = outline(tidyBinaryImage(BinaryImageFromTex(tex)));
  const Paths paths = getPaths(lines);
  poly.SetPathCount(int(paths.size()));
  const float xb = tex.width() / 200.0f, yb = tex.height() / 200.0f;
  std::vector<Vec2> local;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    local.clear();
    for (const Point& q : paths[i]) local.push_back({(q.x + 0.5f) / 100 - xb, (q.y + 0.5f) / 100 - yb});
    poly.SetPath(int(i), local);
  }
}

// A floating ledge drawn as a spline-shaped sprite in the autumn look, carrying the ground-texture
// eraser. It stays solid as drawn: its collider is the baked outline (the eraser only paints).
void addLedge(Runtime& rt) {
  GameObject* o = rt.CreateObject("Ledge");
  o->transform().SetPosition(Vec3{4.2f, 1.5f, 0});
  auto* shape = o->AddComponent<SpriteShapeController>();
  shape->profile = SplineGroundArt::Profile(3);
  Spline& s = shape->spline();
  const Vec3 pts[] = {{-2.6f, 0.2f}, {-1.2f, 0.7f}, {0.4f, 0.5f},  {2.4f, 0.8f},
                      {2.8f, 0.1f},  {1.2f, -1.0f}, {-1.4f, -0.6f}};
  for (Vec3 p : pts) s.InsertPointAt(s.GetPointCount(), p);
  for (int i = 0; i < s.GetPointCount(); ++i) {
    const Vec3 prev = s.GetPosition(i - 1), next = s.GetPosition(i + 1), here = s.GetPosition(i);
    const float scale = 0.33f * std::min((next - here).Length(), (prev - here).Length());
    const SplineTangents t = SplineUtility::CalculateTangents(here, prev, next, Vec3{0, 0, 1}, scale);
    s.SetTangentMode(i, ShapeTangentMode::Continuous);
    s.SetLeftTangent(i, t.left);
    s.SetRightTangent(i, t.right);
  }
  shape->BakeMesh();
  o->AddComponent<SpriteShapeRenderer>();
  auto* poly = o->AddComponent<PolygonCollider2D>();
  poly->SetPathCount(1);
  poly->SetPath(0, shape->bakedShape().outline);
  o->AddComponent<DestructibleGround>();
}

// A rocky shelf right of the mushroom rock, clear of the hills below it and of the ledge above:
// what the cap lands on when its stem is cut, and never in the way of the ground's own pieces.
void addRidge(Runtime& rt) {
  GameObject* o = rt.CreateObject("Ridge");
  o->transform().SetPosition(Vec3{0.35f, -1.25f, 0});
  auto* m = o->AddComponent<MeshMount>();
  m->mat.texture = SplineGroundArt::RidgeRock(4);
  m->anim = HeightCurve{{0, 1.0f, 0, 0},     {0.15f, 1.4f, 2, 2},   {0.35f, 1.1f, -1, -1},
                        {0.55f, 1.5f, 0, 0}, {0.75f, 1.0f, -2, -2}, {1, 0.7f, 0, 0}};
  m->sortingOrder = -1;
}

void addLevelTrigger(Runtime& rt, const char* name, Vec2 centre, Vec2 size) {
  GameObject* o = rt.CreateObject(name);
  o->layer = Layers::NameToLayer("Level");
  o->transform().SetPosition(Vec3{centre, 0});
  auto* box = o->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetTrigger(true);
}

}  // namespace

void BuildSandboxScene(Runtime& rt) {
  Runtime::BuildScope scope(rt);

  GameObject* cam = rt.CreateObject("Main Camera");
  cam->transform().SetPosition(Vec3{0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->fieldOfView = 50;
  camera->background = Color{0.55f, 0.75f, 0.95f, 1};
  cam->AddComponent<SandboxKeys>();

  GameObject* ground = rt.CreateObject("Ground");
  ground->tag = "Ground";
  ground->layer = Layers::NameToLayer("Ground");
  ground->transform().SetPosition(Vec3{0, kGroundY, 0});
  TexturePtr groundTex = paintGround();
  ground->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(groundTex);
  traceSceneShape(*ground->AddComponent<PolygonCollider2D>(), *groundTex);
  ground->AddComponent<DestructibleSprite>()->doSplit = true;

  // Bedrock under the ground: when the ground splits every island becomes a falling piece, the
  // big one included, and this is what they come to rest on.
  GameObject* bedrock = rt.CreateObject("Bedrock");
  bedrock->transform().SetPosition(Vec3{0, kGroundY - kGroundHeight / 200.0f - 0.25f, 0});
  bedrock->AddComponent<BoxCollider2D>()->SetSize({kGroundWidth / 100.0f + 4, 0.5f});

  // Strays leave through the sides or the bottom and are stopped there.
  const float halfW = kGroundWidth / 200.0f;
  addLevelTrigger(rt, "LevelLeft", {-halfW - 1.5f, 0}, {2, 20});
  addLevelTrigger(rt, "LevelRight", {halfW + 1.5f, 0}, {2, 20});
  addLevelTrigger(rt, "LevelBottom", {0, kGroundY - kGroundHeight / 200.0f - 1.2f}, {2 * halfW + 6, 2});

  SpritePtr ball = Sprite::Create(paintBall(16, Color32{40, 40, 40, 255}));
  TemplateRef projectile = MakeTemplate("Projectile", [ball](Runtime& r) {
    GameObject* o = r.CreateObject("Projectile");
    auto* body = o->AddComponent<Rigidbody2D>();
    body->SetMass(0.2f);
    o->AddComponent<CircleCollider2D>()->SetRadius(0.08f);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = ball;
    sr->sortingOrder = 2;
    o->AddComponent<Projectile>();
    o->AddComponent<SandboxFuse>();
    return o;
  });

  GameObject* launcher = rt.CreateObject("Launcher");
  launcher->transform().SetPosition(Vec3{-6.8f, 3.4f, 0});
  auto* launcherLook = launcher->AddComponent<SpriteRenderer>();
  launcherLook->sprite = Sprite::Create(paintBall(40, Color32{200, 60, 40, 255}));
  launcherLook->sortingOrder = 1;
  GameObject* spawn = rt.CreateObject("Spawn", &launcher->transform());
  auto* shooter = launcher->AddComponent<ShootProjectile>();
  shooter->spawnPosition = &spawn->transform();
  shooter->projectilePrefab = projectile;
  shooter->force = 10;
  cam->GetComponent<SandboxKeys>()->launcher = shooter;

  addLedge(rt);
  addRidge(rt);

  // The key help, top left.
  GameObject* help = ScreenWidgets::MakeCanvas(rt, "KeyHelp", 10);
  const Color ink{0.1f, 0.15f, 0.25f, 1};
  ScreenWidgets::AddText(rt, "ViewKeys", &help->transform(), {0, 1}, {20, -14}, {900, 34}, SandboxKeys::kViewsHelp,
                         24, ink)
      ->alignment = Text::Align::Left;
  Text* taps = ScreenWidgets::AddText(rt, "TapKeys", &help->transform(), {0, 1}, {20, -50}, {900, 34},
                                      SandboxKeys::TapsHelp(false), 24, ink);
  taps->alignment = Text::Align::Left;
  cam->GetComponent<SandboxKeys>()->tapsLine = taps;
}

}  // namespace hf
