// Bodies at rest fall asleep, and asking them for the state they already have leaves them so.
#include <cmath>
#include <vector>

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

  // A body like the tank's: its box, weight, grip and damping.
  GameObject* Tank(Vec3 at, float eulerZ) {
    GameObject* tank = Box(at, {0.96f, 0.46f});
    tank->transform().SetEulerAngles({0, 0, eulerZ});
    tank->GetComponent<BoxCollider2D>()->SetMaterial(PhysicsMaterial{0.9f, 0});
    auto* rb = tank->GetComponent<Rigidbody2D>();
    rb->SetMass(4);
    rb->SetAngularDamping(2);
    return tank;
  }
};

// On flat ground the alignment soon asks for the angle the tank already has, or the tank comes to
// rest a hair off level (within what the contact allows, a few thousandths of a unit at its ends).
TEST_F(SleepTest, AligningTankFallsAsleepOnFlatGroundAndStaysAsleep) {
  Ground({Rect(-20, -5, 20, 0)}, {}, Layers::NameToLayer("Ground"));
  GameObject* tank = Tank({0, 0.6f, 0}, 4);
  auto* rb = tank->GetComponent<Rigidbody2D>();
  int asleepAt = -1;
  for (int i = 0; i < 300; ++i) {
    Align(tank);
    Steps(1);
    if (asleepAt < 0 && !rb->isAwake()) asleepAt = i;
  }
  EXPECT_GE(asleepAt, 0) << "it fell asleep";
  EXPECT_LT(asleepAt, 200);
  EXPECT_FALSE(rb->isAwake()) << "and stays asleep while it keeps aligning";
  EXPECT_NEAR(tank->transform().eulerAngles().z, 0, 0.6f);
}

// On a slope the alignment keeps asking for another lean than the contact gives: less than the
// slope on an even one, and on the pixel steps of a traced ground (whose faces under the centre
// are level) a good deal less. The contact holds the tank; it falls asleep where it stands.
TEST_F(SleepTest, AligningTankLeftOnASlopeFallsAsleepOnItAtItsAngle) {
  struct Case {
    const char* name;
    float slopeDeg;
    float stepPx;  // run of one pixel step (rise 1 px, 100 px a unit); 0: an even slope
  };
  const Case cases[] = {{"even 10 degrees", 10, 0},
                        {"even 30 degrees", 30, 0},
                        {"pixel steps, 3 across and 1 up", 0, 3}};
  float apart = 0;  // each case on its own ground, far from the others
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apart += 100;
    std::vector<Vec2> path;
    float slope = c.slopeDeg;
    if (c.stepPx == 0) {
      const float t = std::tan(slope * kDeg2Rad);
      path = {{-10, -10 * t - 5}, {10, -10 * t - 5}, {10, 10 * t}, {-10, -10 * t}};
    } else {
      slope = std::atan(1 / c.stepPx) * kRad2Deg;
      const float run = c.stepPx / 100, rise = 0.01f;
      const int steps = 400;
      const float x0 = -0.5f * steps * run, y0 = -0.5f * steps * rise;
      path = {{x0, y0 - 5}, {x0 + steps * run, y0 - 5}};
      for (int i = steps; i > 0; --i) {
        path.push_back({x0 + i * run, y0 + i * rise});
        path.push_back({x0 + (i - 1) * run, y0 + i * rise});
      }
      path.push_back({x0, y0});
    }
    Ground({path}, {}, Layers::NameToLayer("Ground"), Vec3{apart, 0, 0});
    // Put down just above the surface, leaning with it.
    const float s = std::sin(slope * kDeg2Rad), co = std::cos(slope * kDeg2Rad);
    const Vec3 put{apart - 0.24f * s, 0.24f * co, 0};
    GameObject* tank = Tank(put, slope);
    auto* rb = tank->GetComponent<Rigidbody2D>();
    int asleepAt = -1;
    Vec3 restedAt;
    for (int i = 0; i < 300; ++i) {  // 6 s
      Align(tank);
      Steps(1);
      if (asleepAt < 0 && !rb->isAwake()) {
        asleepAt = i;
        restedAt = tank->transform().position();
      }
    }
    ASSERT_GE(asleepAt, 0) << "it fell asleep";
    EXPECT_LT(asleepAt, 150) << "within 3 s";
    EXPECT_FALSE(rb->isAwake()) << "and stays asleep while it keeps aligning";
    EXPECT_NEAR(tank->transform().eulerAngles().z, slope, 1.0f) << "leaning with the slope";
    const Vec3 now = tank->transform().position();
    EXPECT_LT((now - restedAt).Length(), 1e-6f) << "not creeping";
    EXPECT_LT((now - put).Length(), 0.3f) << "where it was put";
  }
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
