// Bodies at rest fall asleep, and asking them for the state they already have leaves them so.
#include "physics_fixture.h"

namespace hf::test {
namespace {

class SleepTest : public PhysicsTest {
 protected:
  // The tank's ground alignment: a tenth of the way toward the slope under it, every step.
  static void Align(GameObject* tank) {
    Transform& tr = tank->transform();
    RaycastHit hit = Physics2D::Raycast(tr.position().xy(), {0, -1}, 50, Layers::GetMask({"Ground"}));
    if (!hit) return;
    const Vec3 n(hit.normal, 0);
    const Vec3 f = Vec3::Cross(n, Vec3::Cross(tr.right(), n));
    tank->GetComponent<Rigidbody2D>()->MoveRotation(Quat::Lerp(tr.rotation(), Quat::LookRotation(f, n), 0.1f));
  }
};

// On flat ground the alignment soon asks for the angle the tank already has. (On a slope it keeps
// asking for a little less lean than the contact gives, so such a tank stays awake.)
TEST_F(SleepTest, AligningTankFallsAsleepOnFlatGroundAndStaysAsleep) {
  Ground({Rect(-20, -5, 20, 0)}, {}, Layers::NameToLayer("Ground"));
  GameObject* tank = Box({0, 0.6f, 0}, {0.96f, 0.46f});
  tank->transform().SetEulerAngles({0, 0, 4});
  tank->GetComponent<BoxCollider2D>()->SetMaterial(PhysicsMaterial{0.9f, 0});
  auto* rb = tank->GetComponent<Rigidbody2D>();
  rb->SetMass(4);
  int asleepAt = -1;
  for (int i = 0; i < 300; ++i) {
    Align(tank);
    Steps(1);
    if (asleepAt < 0 && !rb->isAwake()) asleepAt = i;
  }
  EXPECT_GE(asleepAt, 0) << "it fell asleep";
  EXPECT_LT(asleepAt, 200);
  EXPECT_FALSE(rb->isAwake()) << "and stays asleep while it keeps aligning";
  EXPECT_NEAR(tank->transform().eulerAngles().z, 0, 0.01f);
}

TEST_F(SleepTest, OnlyAnAngleOrPlaceThatDiffersWakesASleepingBody) {
  Ground({Rect(-20, -5, 20, 0)});
  GameObject* box = Box({0, 0.5f, 0});
  auto* rb = box->GetComponent<Rigidbody2D>();
  Steps(100);
  ASSERT_FALSE(rb->isAwake());
  rb->MoveRotation(box->transform().rotation());
  box->transform().SetPosition(box->transform().position());
  Steps(1);
  EXPECT_FALSE(rb->isAwake()) << "the same angle and place";
  rb->MoveRotation(5.0f);
  Steps(1);
  EXPECT_TRUE(rb->isAwake()) << "a new angle";
  Steps(100);
  ASSERT_FALSE(rb->isAwake());
  box->transform().Translate({0.2f, 0, 0});
  Steps(1);
  EXPECT_TRUE(rb->isAwake()) << "a new place";
}

}  // namespace
}  // namespace hf::test
