// The test shooter: the projectile's push, its "Level" stop and its crater on removal, and the
// launcher's aim through the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "support/terrain_fixture.h"
#include "terrain/projectile.h"
#include "terrain/shoot_projectile.h"

namespace hf::test {
namespace {

// Shared ground for the projectile and launcher tests. Grounds are 100 pixels per unit, so a
// crater centre in pixels follows from the projectile's position relative to the ground: a ground
// at the origin, 200 by 100, has its top edge at y = 0.5.
struct TestShooter : TerrainWorld {
  // Keeps the input system from polling SDL, so that real devices do not mix with the presses the
  // tests inject.
  TestShooter() { rt.Service<InputSystem>().SetPollSdl(false); }

  // A projectile; `heavy` keeps it where it is (no gravity, a mass the push hardly moves), so
  // that its crater centre is known.
  Projectile* projectileAt(Vec2 at, bool heavy = true) {
    Runtime::BuildScope scope(rt);
    GameObject* o = rt.CreateObject("Projectile");
    o->transform().SetPosition(Vec3{at, 0});
    auto* body = o->AddComponent<Rigidbody2D>();
    if (heavy) {
      body->SetGravityScale(0);
      // A push of 1 N gives this mass an acceleration of one millionth of a unit per second
      // squared, far below a pixel (0.01 units) over a few frames.
      body->SetMass(1e6f);
    }
    o->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
    return o->AddComponent<Projectile>();
  }

  // Has no rigidbody, so it stays where it is put. The layer name is the part that varies: the
  // tests use it to tell a stopping trigger from an ignored one.
  void triggerBox(const char* layer, Vec2 at, Vec2 size) {
    GameObject* o = rt.CreateObject(std::string(layer) + " trigger");
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(Vec3{at, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(true);
  }

  // A 200 x 100 ground at `at` whose collider already follows its outline.
  DestructibleSprite* ground(Vec2 at) {
    DestructibleSprite* d = startedSprite(solidTexture(200, 100), Vec3{at, 0});
    // The hit lies 50 units to the side with a radius of 1 pixel, so no bit is cleared and the
    // counts below start at zero.
    d->ApplyDamage({at.x + 50, at.y}, 1);
    return d;
  }

  static long clearedCount(const DestructibleSprite& d) {
    return d.binaryImageView().Length - d.binaryImageView().Count();
  }
};

TEST_F(TestShooter, LevelTriggerStopsTheProjectileAndItsRemovalCutsTheCrater) {
  DestructibleSprite* near = ground({0, 0});
  DestructibleSprite* far = ground({5, 0});
  // Placed around the projectile first, so that surviving it can be told apart from not being
  // noticed by any trigger at all.
  triggerBox("Ground", {0, 0.6f}, {0.5f, 0.5f});
  Ref<Projectile> p = projectileAt({0, 0.6f});
  rt.RunFrames(3);
  EXPECT_TRUE(p) << "a trigger on another layer does not stop it";
  EXPECT_EQ(clearedCount(*near), 0);
  // The projectile is already inside this box when it appears; the overlap alone has to stop it,
  // without any movement across the edge.
  triggerBox("Level", {0, 0.6f}, {0.5f, 0.5f});
  rt.RunFrames(3);
  EXPECT_FALSE(p);
  // Radius 40 pixels around (0, 0.6): pixel centre (100, 110), reaching 30 rows into the top.
  long inside = 0;
  for (int r = 0; r < 100; ++r)
    for (int c = 0; c < 200; ++c) {
      const bool hit = std::sqrt(float((c - 100) * (c - 100) + (r - 110) * (r - 110))) <= 40;
      inside += hit;
      ASSERT_EQ(near->binaryImageView().Get(c, r), !hit) << c << "," << r;
    }
  // Keeps the loop honest: with an empty crater every pixel comparison would pass for an untouched
  // ground.
  EXPECT_GT(inside, 1000);
  // Its left edge is at x = 4, about 400 pixels from the blast, against a radius of 40.
  EXPECT_EQ(clearedCount(*far), 0) << "out of reach";
}

TEST_F(TestShooter, DeadProjectileIgnoresTriggersButAnyRemovalCutsItsCrater) {
  DestructibleSprite* g = ground({0, 0});
  triggerBox("Level", {0, 0.6f}, {0.5f, 0.5f});
  Projectile* p = projectileAt({0, 0.6f});
  // Set before the first frame, so the trigger it already overlaps cannot remove it. The crater
  // below must then come from the explicit Destroy.
  p->dead = true;
  p->explosionRadius = 20;
  Ref<GameObject> obj(p->gameObject());
  rt.RunFrames(5);
  ASSERT_TRUE(obj);
  EXPECT_EQ(clearedCount(*g), 0);
  rt.Destroy(obj.get());
  rt.Frame(kDt);
  EXPECT_FALSE(obj);
  // Both pixels are in the centre's column: row 99 is 11 away and row 91 is 19 away, inside the
  // radius of 20, while row 89 is 21 away.
  EXPECT_TRUE(!g->binaryImageView().Get(100, 99) && !g->binaryImageView().Get(100, 91));
  EXPECT_TRUE(g->binaryImageView().Get(100, 89)) << "radius 20 pixels from row 110 reaches row 90";
}

TEST_F(TestShooter, ProjectileGoneOffInsideTheGroundCutsItsCrater) {
  // The ground is solid, not a hollow outline: the circle search finds it from inside too.
  const struct {
    const char* where;
    // The centre is at column 230. Depths 0.05, 0.5 and 1 put it on rows 195, 150 and 100 of the
    // 200.
    float depth;  // below the surface
  } cases[] = {{"just under the surface", 0.05f}, {"half a unit down", 0.5f}, {"at the ground's centre", 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    // 400 x 200 pixels: the surface is 1 unit above the centre.
    DestructibleSprite* g = startedSprite(solidTexture(400, 200));
    g->ApplyDamage({10, 10}, 1);  // the collider follows the outline from here on
    rt.Frame(kDt);
    Projectile* p = projectileAt({0.3f, 1.0f - c.depth});
    p->dead = true;
    p->explosionRadius = 10;
    rt.Frame(kDt);
    rt.Destroy(p->gameObject());
    rt.Frame(kDt);
    // The two deeper discs fit wholly inside the ground. The shallow one loses its part above row
    // 199, which leaves about 245 pixels, so it cannot be held to the same limit.
    if (c.depth >= 0.5f) {
      EXPECT_GT(clearedCount(*g), 300) << "about the 317 pixels of a whole disc of radius 10";
    } else {
      EXPECT_GT(clearedCount(*g), 0);
    }
    // Removes this ground before the next case puts another one in the same place.
    rt.Destroy(g->gameObject());
    rt.Frame(kDt);
  }
}

TEST_F(TestShooter, ProjectileIsPushedAgainstItsOwnUpAtEveryStep) {
  const struct {
    float turn;
    Vec2 push;
  } cases[] = {{0, {0, -1}}, {90, {1, 0}}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.turn);
    Projectile* p = projectileAt({20, 20}, false);
    p->transform()->SetRotation(Quat::Euler(0, 0, k.turn));
    Rigidbody2D* body = p->gameObject()->GetComponent<Rigidbody2D>();
    // Without gravity and with rotation frozen, the push is the one thing that changes the
    // velocity and its direction stays fixed: 1 N on 1 kg for half a second gives 0.5. The
    // tolerance of 0.03 allows for one step of 0.02 more or less.
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    rt.RunFrames(30);  // half a second: 25 steps of 1 N on 1 kg
    const Vec2 v = body->velocity();
    EXPECT_NEAR(v.x, k.push.x * 0.5f, 0.03f);
    EXPECT_NEAR(v.y, k.push.y * 0.5f, 0.03f);
    rt.Destroy(p->gameObject());
    rt.Frame(kDt);
  }
}

// Adds a camera 10 units in front of the spawn point and a launcher whose template counts its own
// instances. `built` thus tells how often a shot was launched, separately from what the shots do
// afterwards.
struct Launcher : TestShooter {
  ShootProjectile* shooter = nullptr;
  GameObject* spawn = nullptr;
  int built = 0;

  Launcher() {
    GameObject* cam = rt.CreateObject("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->fieldOfView = 50;
    spawn = rt.CreateObject("Spawn");
    spawn->transform().SetPosition({-2, 1, 0});
    shooter = rt.CreateObject("Launcher")->AddComponent<ShootProjectile>();
    shooter->spawnPosition = &spawn->transform();
    shooter->projectilePrefab = MakeTemplate("Shot", [this](Runtime& r) {
      ++built;
      GameObject* o = r.CreateObject("Shot");
      auto* body = o->AddComponent<Rigidbody2D>();
      body->SetGravityScale(0);
      // A velocity that is not zero lets the tests see whether the launch adds to the template's
      // motion or replaces it.
      body->SetVelocity({1, 2});
      o->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
      return o;
    });
    // Lets the camera and the launcher go through a frame before a test injects its first press.
    rt.Frame(kDt);
  }

  // The loop keeps overwriting the result, so the last "Shot" in the object list wins over the one
  // that Find returns. Null when nothing was launched.
  Rigidbody2D* lastShot() const {
    GameObject* o = rt.Find("Shot");
    for (const auto& obj : rt.objects())
      if (obj->name == "Shot") o = obj.get();
    return o ? o->GetComponent<Rigidbody2D>() : nullptr;
  }
};

TEST_F(Launcher, AimCountsTheSpawnPointsDepth) {
  const Vec3 s = Camera::main()->WorldToScreenPoint(spawn->transform().position());
  ASSERT_NEAR(s.z, 10, 1e-4);
  // Five pixels to the right at depth 10 makes the aim (5, 0, 10). The depth takes part in the
  // length, so the shot gains 10 * 5 / 11.18 = 4.47 in x, where a flat aim would give the full 10.
  InputInjector::PointerDown(0, {s.x + 5, s.y});
  rt.Frame(kDt);
  ASSERT_EQ(built, 1);
  Rigidbody2D* body = lastShot();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->gameObject()->transform().position(), spawn->transform().position());
  EXPECT_EQ(body->gameObject()->transform().rotation(), Quat{});
  // 5 / sqrt(5^2 + 10^2) of the force, on top of the template's own velocity.
  EXPECT_NEAR(body->velocity().x, 1 + 10 * 5 / std::sqrt(125.0f), 1e-3);
  EXPECT_NEAR(body->velocity().y, 2, 1e-3);
}

TEST_F(Launcher, PressOnTheSpawnPointStillLaunchesWithTheTemplatesVelocity) {
  spawn->transform().SetPosition({0, 0, -10});  // on the camera: depth 0, screen centre
  const Vec3 s = Camera::main()->WorldToScreenPoint(spawn->transform().position());
  // The offset and the depth are both zero, so the aim has no length to divide by. The launch must
  // still happen and add nothing, leaving exactly (1, 2).
  InputInjector::PointerDown(0, {s.x, s.y});
  rt.Frame(kDt);
  ASSERT_EQ(built, 1);
  EXPECT_EQ(lastShot()->velocity(), (Vec2{1, 2}));
}

TEST_F(Launcher, HoldingTheButtonLaunchesOnce) {
  InputInjector::PointerDown(0, {900, 500});
  rt.RunFrames(6);
  EXPECT_EQ(built, 1);
  InputInjector::PointerUp(0);
  // The release needs a frame of its own, so that the next press counts as a new one and not as
  // the button still being held.
  rt.Frame(kDt);
  InputInjector::PointerDown(0, {900, 500});
  rt.RunFrames(3);
  EXPECT_EQ(built, 2);
}

}  // namespace
}  // namespace hf::test
