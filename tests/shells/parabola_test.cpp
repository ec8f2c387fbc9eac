#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "shells/bullet.h"
#include "shells/physics_util.h"
#include "support/vec_near.h"

using namespace hf;

using hf::test::ExpectNear;

TEST(ParabolaNextPosition, OnlyHeightIsAccelerated) {
  struct Case {
    Vec3 position, velocity;
    float gravity, time;
    Vec3 want;
  };
  const Case cases[] = {
      {{1, 2, 3}, {4, 5, 6}, -9.8f, 0, {1, 2, 3}},        // time 0: unchanged
      {{1, 2, 3}, {0, 0, 0}, -9.8f, 1, {1, -2.9f, 3}},    // free fall of 4.9 in one second
      {{0, 0, 0}, {2, 10, -1}, -9.8f, 2, {4, 0.4f, -2}},  // 20 - 19.6 up, x and z linear
      {{0, 0, 0}, {0, 0, 0}, 4, 0.5f, {0, 0.5f, 0}},      // positive gravity pulls up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time " << c.time << " gravity " << c.gravity);
    ExpectNear(PhysicsUtil::GetParabolaNextPosition(c.position, c.velocity, c.gravity, c.time), c.want);
  }
}

TEST(ParabolaInitVelocity, LevelShotOverAnApexOfOneSecond) {
  // tUp = tDown = 1 s.
  ExpectNear(PhysicsUtil::GetParabolaInitVelocity({0, 0, 0}, {10, 0, 0}, 4.9f, -9.8f), {5, 9.8f, 0});
}

TEST(ParabolaInitVelocity, LandsOnTheTargetAndPeaksAtTheApex) {
  // Uneven heights both ways, and a depth offset: fly the result and check the arc.
  struct Case {
    Vec3 start, end;
    float heightOff;
  };
  const Case cases[] = {{{-12, 1, 0}, {7, -2, 0}, 3},
                        {{5, -1, 0}, {-6, 2.5f, 1}, 0.5f},
                        {{0, 0, 0}, {3, 4, 0}, 0}};
  const float g = -9.8f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.end.x << "," << c.end.y);
    const Vec3 v = PhysicsUtil::GetParabolaInitVelocity(c.start, c.end, c.heightOff, g);
    const float top = std::max(c.start.y, c.end.y) + c.heightOff;
    const float tUp = -v.y / g;
    const float T = tUp + std::sqrt(-2 / g * (top - c.end.y));
    ExpectNear(PhysicsUtil::GetParabolaNextPosition(c.start, v, g, tUp),
               {c.start.x + v.x * tUp, top, c.start.z + v.z * tUp}, 1e-4f);
    ExpectNear(PhysicsUtil::GetParabolaNextPosition(c.start, v, g, T), c.end, 1e-4f);
  }
}

// The facing step, on a shell with no body: it turns the nose and never moves the shell.
class FacingTest : public ::testing::Test {
 protected:
  Bullet* MakeShell(Vec3 pos, Vec3 velocity) {
    GameObject* o = rt.CreateObject("shell");
    o->transform().SetPosition(pos);
    auto* b = o->AddComponent<Bullet>();
    b->velocity = velocity;
    return b;
  }
  Runtime rt;
};

TEST_F(FacingTest, ZeroPowerFacesStraightDown) {
  Bullet* b = MakeShell({3, 4, 0}, {0, 0, 0});
  rt.Frame(1 / 60.f);
  const Vec3 r = b->transform()->right();
  EXPECT_NEAR(r.x, 0, 1e-5f);
  EXPECT_NEAR(r.y, -1, 1e-5f);
  EXPECT_NEAR(b->velocity.y, -9.8f / 60, 1e-6f);
  ExpectNear(b->transform()->position(), {3, 4, 0});
}

TEST_F(FacingTest, NoseFollowsTheTwoFrameChord) {
  const float dt = 1 / 60.f;
  for (Vec3 v0 : {Vec3{12, 5, 0}, Vec3{-8, 3, 0}, Vec3{6, -10, 0}}) {
    SCOPED_TRACE(testing::Message() << "v0 " << v0.x << "," << v0.y);
    Bullet* b = MakeShell({0, 0, 0}, v0);
    const float g = b->gravityValue();
    Vec3 v = v0;
    for (int frame = 0; frame < 3; ++frame) {
      rt.Frame(dt);
      v.y += g * dt;
      // (2 vx dt, 2 vy dt + g dt^2), with v after this frame's update; x and z never change.
      const Vec3 want = Vec3{2 * v.x * dt, 2 * v.y * dt + g * dt * dt, 0}.Normalized();
      ExpectNear(b->transform()->right(), want, 1e-5f);
      EXPECT_FLOAT_EQ(b->velocity.x, v0.x);
      EXPECT_NEAR(b->velocity.y, v.y, 1e-5f);
    }
    ExpectNear(b->transform()->position(), {0, 0, 0});
  }
}
