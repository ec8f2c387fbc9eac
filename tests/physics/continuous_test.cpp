// Continuous collision runs in the steps where something could pass through a surface within the
// step, and only there: a fast shell or a body under a large force is stopped by a thin floor, and
// a body resting or moving slowly costs no sweep.
#include "physics_fixture.h"

namespace hf::test {
namespace {

class ContinuousTest : public PhysicsTest {
 protected:
  // A floor 0.05 thick, its top at y = 0: thinner than what a shell flies in one step.
  void ThinFloor() { Ground({Rect(-10, -0.05f, 10, 0)}); }
  bool Sweeping() { return world().world().GetContinuousPhysics(); }
};

TEST_F(ContinuousTest, ShellFlyingDownAtAThinFloorIsStoppedOnIt) {
  ThinFloor();
  GameObject* shell = Ball({0, 3.3f, 0}, 0.065f);
  shell->GetComponent<Rigidbody2D>()->SetVelocity({0, -30});  // 0.6 a step
  Steps(1);
  EXPECT_TRUE(Sweeping());
  Steps(60);
  EXPECT_GT(shell->transform().position().y, 0) << "on the floor, not through it";
}

TEST_F(ContinuousTest, BodyPushedByALargeForceIsStoppedOnAThinFloor) {
  ThinFloor();
  GameObject* box = Box({0, 0.3f, 0}, {0.5f, 0.5f});
  Steps(50);
  ASSERT_NEAR(box->transform().position().y, 0.25f, 0.02f) << "resting on the floor";
  EXPECT_FALSE(Sweeping()) << "nothing fast";
  // 2,000 units a second gained within the next step: far through the floor, were it not swept.
  box->GetComponent<Rigidbody2D>()->AddForce({0, -1e5f});
  Steps(1);
  EXPECT_TRUE(Sweeping());
  Steps(30);
  EXPECT_GT(box->transform().position().y, 0) << "on the floor, not through it";
}

TEST_F(ContinuousTest, RestingAndSlowBodiesAreNotSwept) {
  ThinFloor();
  GameObject* box = Box({0, 0.3f, 0}, {0.96f, 0.46f});
  auto* rb = box->GetComponent<Rigidbody2D>();
  Steps(20);
  EXPECT_FALSE(Sweeping()) << "resting, still awake";
  EXPECT_TRUE(rb->isAwake());
  struct Case {
    const char* what;
    Vec2 velocity;
    float spin;  // degrees a second
    bool swept;
  } cases[] = {
      {"sliding at a walk", {1, 0}, 0, false},         {"sliding at 4 units a second", {4, 0}, 0, false},
      {"thrown at 8 units a second", {8, 0}, 0, true}, {"turning slowly", {0, 0}, 30, false},
      {"spinning fast", {0, 0}, 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rb->SetVelocity(c.velocity);
    rb->SetAngularVelocity(c.spin);
    Steps(1);
    EXPECT_EQ(Sweeping(), c.swept);
  }
}

}  // namespace
}  // namespace hf::test
