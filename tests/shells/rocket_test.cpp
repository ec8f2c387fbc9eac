#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "shell_world.h"
#include "shells/rocket.h"

using namespace hf;

namespace {

class RocketTest : public test::ShellWorld {
 protected:
  // A rocket without a body: only its own per-frame work moves and turns it.
  Rocket* MakeBareRocket(Vec3 at, Vec3 velocity, const std::string& layer = "Player") {
    Runtime::BuildScope scope(rt);
    GameObject* o = rt.CreateObject("Rocket");
    o->tag = "Bullet";
    o->layer = Layers::NameToLayer(layer);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<Rocket>();
    r->explosionPrefab = explosion;
    r->velocity = velocity;
    return r;
  }
  GameObject* MakeTarget(Vec3 at, const std::string& layer = "Enemy", bool trigger = false) {
    GameObject* t = MakeBox("Target", at, {0.5f, 0.5f}, "Tank", layer);
    t->GetComponent<BoxCollider2D>()->SetTrigger(trigger);
    return t;
  }
  int DebugLinesEqual(const std::string& text) {
    const auto& lines = rt.logs().debugLines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
  static float NoseDegrees(const Rocket* r) { return r->transform()->rotation().EulerZSigned(); }
};

}  // namespace

TEST_F(RocketTest, TakesTheOtherSidesLayerAtItsFirstFrame) {
  struct Case {
    const char* layer;
    const char* enemy;
  };
  for (const Case c : {Case{"Player", "Enemy"}, Case{"Enemy", "Player"}, Case{"Default", "Player"}}) {
    Rocket* r = MakeBareRocket({0, 0, 0}, {}, c.layer);
    rt.Frame(kDt);
    EXPECT_EQ(r->enemyLayer, c.enemy) << c.layer;
    EXPECT_EQ(r->glideSpeed(), 9);
  }
}

TEST_F(RocketTest, SearchesEachFrameUntilTheOtherSideIsWithinTen) {
  MakeTarget({10.5f, 0, 0});         // just out of reach
  MakeTarget({-3, 0, 0}, "Player");  // its own side is never a target
  Rocket* r = MakeShell<Rocket>({0, 0, 0}, {0, 0});
  rt.RunFrames(3);
  EXPECT_FALSE(r->found());
  EXPECT_EQ(DebugLinesEqual("Enemy"), 3);  // the layer's name, once per frame
  EXPECT_EQ(DebugLinesEqual("发现敌人"), 0);
  EXPECT_LT(r->transform()->position().y, 0);  // falling as a shell
}

TEST_F(RocketTest, FindingATargetStopsItInTheAir) {
  GameObject* target = MakeTarget({6, -2, 0});
  Rocket* r = MakeShell<Rocket>({0, 5, 0}, {4, 6});
  auto* body = r->gameObject()->GetComponent<Rigidbody2D>();
  rt.RunUntil([&] { return r->found(); }, 120);
  ASSERT_TRUE(r->found());
  EXPECT_EQ(DebugLinesEqual("发现敌人"), 1);
  EXPECT_EQ(r->aimPoint(), target->transform().position());
  EXPECT_EQ(body->gravityScale(), 0);
  EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
  const int searches = DebugLinesEqual("Enemy");
  // Later frames glide at 9 units per second along the nose, with no more searching: the body
  // moves at that velocity, so the physics sweeps the path.
  rt.Frame(kDt);
  EXPECT_NEAR(body->velocity().Length(), 9, 1e-4f);
  float path = 0;
  for (int i = 0; i < 6; ++i) {
    const Vec3 before = r->transform()->position();
    rt.Frame(kDt);
    path += (r->transform()->position() - before).Length();
  }
  EXPECT_EQ(DebugLinesEqual("Enemy"), searches);
  EXPECT_NEAR(path, 9 * 6 * kDt, 1e-3f);
  // The target moving away is not followed.
  target->transform().SetPosition({-6, -2, 0});
  rt.Frame(kDt);
  EXPECT_EQ(r->aimPoint(), (Vec3{6, -2, 0}));
}

TEST_F(RocketTest, GlidingIntoAWallOfGroundStrikesItsFace) {
  // A wall of ground stands between the rocket and the target it found; the rocket (as small as
  // the battle's) glides into the wall's face instead of passing through to the target.
  DestructibleSprite* wall = MakeGround({3, 0, 0}, 100, 400);
  GameObject* target = MakeTarget({6, 0, 0});
  for (float y : {0.0f, 0.37f, -1.21f}) {  // small craters (5 pixels) leave the next path clear
    SCOPED_TRACE(y);
    const size_t before = Impacts().size();
    Rocket* r = MakeShell<Rocket>({0, y, 0}, {4, 0}, 5, [](GameObject* o) {
      o->GetComponent<CircleCollider2D>()->SetRadius(0.07f);
      o->GetComponent<Rigidbody2D>()->SetFreezeRotation(true);
    });
    Ref<Rocket> ref = r;
    ASSERT_GT(FramesUntilGone(ref, 120), 0);
    ASSERT_EQ(Impacts().size(), before + 1);
    const auto impact = Impacts().back();
    EXPECT_TRUE(impact["ground"].get<bool>());
    EXPECT_NEAR(impact["x"].get<float>(), 2.5f, 0.1f) << "the wall's face " << impact.dump();
    EXPECT_LT(impact["ny"].get<float>(), 0.5f);
  }
  EXPECT_TRUE(wall);
  EXPECT_TRUE(target);
}

TEST_F(RocketTest, RemembersWhichSideTheTargetWasOn) {
  struct Case {
    float targetX;
    int fx;
  };
  for (const Case c : {Case{-4, 1}, Case{0, 1}, Case{4, 0}}) {
    SCOPED_TRACE(c.targetX);
    GameObject* t = MakeTarget({c.targetX, -3, 0});
    Rocket* r = MakeBareRocket({0, 0, 0}, {0, 0, 0});
    rt.Frame(kDt);
    ASSERT_TRUE(r->found());
    EXPECT_EQ(r->facingLeft(), c.fx);
    Destroy(r->gameObject());
    Destroy(t);
    rt.Frame(kDt);
  }
}

// The worked example: nose at 0 degrees, fx 0, d at -45 degrees, a frame of 0.02 s: the
// interpolation fraction is 0.1 and the nose turns to about -4.42 degrees.
TEST_F(RocketTest, SteersAFractionOfTheWayTowardsTheAbsoluteAngle) {
  const float dt = 0.02f;
  MakeTarget({9, 0, 0});
  Rocket* r = MakeBareRocket({0, 0, 0}, {10, 0, 0});
  rt.Frame(dt);
  ASSERT_TRUE(r->found());
  ASSERT_EQ(r->facingLeft(), 0);
  // Place it so that after this frame's glide (0.18 along x) the target lies at -45 degrees.
  r->transform()->SetRotation(Quat{});
  r->transform()->SetPosition(Vec3{9, 0, 0} + Vec3{-3 - 9 * dt, 3, 0});
  rt.Frame(dt);
  EXPECT_NEAR(NoseDegrees(r), -4.42f, 0.01f);
}

TEST_F(RocketTest, LevelTargetOnTheRightKeepsTheNoseLevel) {
  MakeTarget({5, 0, 0});
  Rocket* r = MakeBareRocket({0, 0, 0}, {10, 0, 0});
  rt.Frame(kDt);
  ASSERT_TRUE(r->found());
  r->transform()->SetRotation(Quat{});
  r->transform()->SetPosition({0, 0, 0});
  for (int i = 1; i <= 20; ++i) {
    rt.Frame(kDt);
    EXPECT_NEAR(NoseDegrees(r), 0, 1e-4f);
    EXPECT_NEAR(r->transform()->position().x, 9 * kDt * i, 1e-4f);
    EXPECT_NEAR(r->transform()->position().y, 0, 1e-5f);
  }
}

TEST_F(RocketTest, SettlesHalfWayBetweenTheHorizontalAndTheBearing) {
  // Target down-right at -40 degrees: the nose eases towards -20 degrees, not -40.
  MakeTarget({6 * std::cos(-40 * kDeg2Rad), 6 * std::sin(-40 * kDeg2Rad), 0});
  Rocket* r = MakeBareRocket({0, 0, 0}, {10, 0, 0});
  rt.Frame(kDt);
  ASSERT_TRUE(r->found());
  r->transform()->SetRotation(Quat{});
  r->transform()->SetPosition({0, 0, 0});
  rt.RunFrames(8);  // near enough to the target that the bearing has barely moved
  EXPECT_LT(NoseDegrees(r), -5);
  EXPECT_GT(NoseDegrees(r), -22);
}

TEST_F(RocketTest, TargetAtTheOriginNeverSteers) {
  MakeTarget({0, 0, 0});
  Rocket* r = MakeBareRocket({3, 4, 0}, {-2, 1, 0});
  rt.Frame(kDt);
  ASSERT_TRUE(r->found());
  ASSERT_EQ(r->aimPoint(), (Vec3{0, 0, 0}));
  const Quat nose = r->transform()->rotation();
  const Vec3 dir = r->transform()->right();
  const Vec3 start = r->transform()->position();
  rt.RunFrames(30);
  EXPECT_EQ(r->transform()->rotation(), nose);
  const Vec3 moved = r->transform()->position() - start;
  EXPECT_NEAR(moved.x, dir.x * 9 * 30 * kDt, 1e-3f);
  EXPECT_NEAR(moved.y, dir.y * 9 * 30 * kDt, 1e-3f);
}

TEST_F(RocketTest, HitsLikeAShell) {
  DestructibleSprite* ground = MakeGround({0, 0, 0});
  rt.Frame(kDt);
  const long before = SolidPixels(ground);
  Ref<Rocket> r(MakeShell<Rocket>({0, 1.2f, 0}, {0, 0}, 45));
  ASSERT_GT(FramesUntilGone(r, 120), 0);
  const auto impacts = Impacts();
  ASSERT_EQ(impacts.size(), 1u);
  EXPECT_EQ(impacts[0]["shell"], "Rocket");
  EXPECT_EQ(impacts[0]["ground"], true);
  EXPECT_LT(SolidPixels(ground), before);
  EXPECT_EQ(explosionsMade, 1);
  EXPECT_TRUE(Cue("hit")->isPlaying());
}

TEST_F(RocketTest, ARocketThatFindsNothingIsRemovedTenSecondsAfterItsFirstFrame) {
  Ref<Rocket> lost(MakeShell<Rocket>({0, 0, 0}, {5, 5}));
  rt.RunFrames(400);  // past the 5 s of an ordinary shell
  ASSERT_TRUE(lost);
  rt.RunFrames(198);  // 9.97 s
  ASSERT_TRUE(lost);
  const int more = FramesUntilGone(lost, 5);
  EXPECT_GE(more, 1);
  EXPECT_LE(more, 3);
  EXPECT_TRUE(Impacts().empty());
  EXPECT_EQ(explosionsMade, 0);
}

TEST_F(RocketTest, ARocketThatFoundATargetIsNotCutShortByTheLimit) {
  // A trigger target: found by the search, but never touched, so the rocket glides on.
  MakeTarget({5, 0, 0}, "Enemy", true);
  Ref<Rocket> r(MakeShell<Rocket>({0, 0, 0}, {0, 0}));
  rt.Frame(kDt);
  ASSERT_TRUE(r->found());
  rt.RunFrames(660);  // 11 s
  EXPECT_TRUE(r);
}
