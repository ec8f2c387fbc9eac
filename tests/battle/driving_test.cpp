#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle_fixture.h"
#include "platform/physics/polygon_collider2d.h"

namespace hf::test {
namespace {

class DrivingTest : public BattleTest {
 protected:
  // A robot (so nothing else sets its inputs) floating with no ground: only Move/Turn/GunTurn act.
  Robot* Floating(Vec3 pos = {0, 0, 0}, Quat rot = {}) {
    auto* t = MakeTank<Robot>("bot", "Player", pos, rot, {false});
    rt.Frame(kDt);
    return t;
  }
  // A ground slab on the "Ground" layer whose top rises `slopeDeg` to the right through (0, 0).
  void Slope(float slopeDeg, float x0 = 0) {
    GameObject* g = rt.CreateObject("ground");
    g->layer = Layers::NameToLayer("Ground");
    g->tag = "Ground";
    g->transform().SetRotation(Quat::AngleAxis(slopeDeg, Vec3{0, 0, 1}));
    g->transform().SetPosition(Vec3{x0, 0, 0} + g->transform().rotation() * Vec3{0, -5, 0});
    g->AddComponent<BoxCollider2D>()->SetSize(Vec2{60, 10});
  }
  // The lean with the ground, in degrees, whichever way the tank faces (its nose's climb).
  static float Lean(Tank* t) {
    Vec3 r = t->transform()->right() * static_cast<float>(t->GetFx());
    return std::atan2(r.y, r.x) * kRad2Deg;
  }
};

// The turn toward the slope, read from the rotation math alone: one step from level and the
// angle where repeated steps settle.
TEST_F(DrivingTest, GroundAlignmentStepsAreATenthOfTheWayInRotationSpace) {
  for (float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing);
    const float s = std::sin(10 * kDeg2Rad), c = std::cos(10 * kDeg2Rad);
    const Vec3 n{-s, c, 0};
    Quat rot = facing > 0 ? Quat{} : kFacingLeft;
    std::vector<float> leans;
    for (int i = 0; i < 300; ++i) {
      Vec3 r = rot * Vec3{1, 0, 0};
      Quat q = Quat::Lerp(rot, Quat::LookRotation(Vec3::Cross(n, Vec3::Cross(r, n)), n), 0.1f);
      Vec3 e = rot.EulerAngles();
      rot = Quat::Euler(e.x, e.y, q.EulerZSigned());  // what a 2D body keeps of the turn
      Vec3 nose = rot * Vec3{facing, 0, 0};
      leans.push_back(std::atan2(nose.y, nose.x) * kRad2Deg);
    }
    EXPECT_NEAR(leans.front(), 0.671, 0.001);
    EXPECT_NEAR(leans.back(), 8.664, 0.001);
  }
}

TEST_F(DrivingTest, TankLeansWithTheSlopeThroughThePhysicsWhicheverWayItFaces) {
  Slope(10);
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "facing left" : "facing right");
    // Weightless, 2 units above the slope: only the alignment turns it.
    auto* t =
        MakeTank<Robot>(left ? "l" : "r", "Player", Vec3{left ? 4.f : -4.f, 3, 0}, left ? kFacingLeft : Quat{});
    rt.Frame(0.02f);  // first frame: the turn is asked for
    EXPECT_NEAR(Lean(t), 0, 1e-4);
    rt.Frame(0.02f);  // its physics step applies it
    EXPECT_NEAR(Lean(t), 0.671, 0.005);
    for (int i = 0; i < 300; ++i) rt.Frame(0.02f);
    EXPECT_NEAR(Lean(t), 8.664, 0.005);
    EXPECT_EQ(t->GetFx(), left ? -1 : 1);
    rt.Destroy(t->gameObject());
    rt.Frame(0.02f);
  }
}

TEST_F(DrivingTest, TankLeftOnASlopeFallsAsleepThereLeaningWithIt) {
  for (float slope : {10.0f, 30.0f}) {
    SCOPED_TRACE(slope);
    Slope(slope, 100 * slope);  // each on its own slab
    const float s = std::sin(slope * kDeg2Rad), c = std::cos(slope * kDeg2Rad);
    // Put down just above the slope, level, with gravity: it lands, eases onto it and rests.
    const Vec3 put = Vec3{100 * slope, 0, 0} + Vec3{-0.3f * s, 0.3f * c, 0};
    auto* t = MakeTank<Robot>("bot", "Player", put, {}, {true, 1});
    // The battle's tank body: its weight, damping and grip.
    auto* rb = t->gameObject()->GetComponent<Rigidbody2D>();
    rb->SetMass(4);
    rb->SetAngularDamping(2);
    t->gameObject()->GetComponent<BoxCollider2D>()->SetMaterial(PhysicsMaterial{0.9f, 0});
    int asleepAt = -1;
    Vec3 restedAt;
    for (int i = 0; i < 360; ++i) {  // 6 s
      rt.Frame(kDt);
      if (asleepAt < 0 && !rb->isAwake()) {
        asleepAt = i;
        restedAt = t->transform()->position();
      }
    }
    ASSERT_GE(asleepAt, 0) << "it fell asleep; lean " << Lean(t) << ", turning " << rb->angularVelocity()
                           << " deg/s, speed " << rb->velocity().Length();
    EXPECT_LT(asleepAt, 180) << "within 3 s";
    EXPECT_FALSE(rb->isAwake()) << "and stays asleep, aligning every frame";
    EXPECT_NEAR(Lean(t), slope, 1.0f) << "lying on the slope";
    EXPECT_LT((t->transform()->position() - restedAt).Length(), 1e-6f) << "not creeping down it";
    EXPECT_LT((t->transform()->position() - put).Length(), 0.3f);
  }
}

TEST_F(DrivingTest, TankDrivenHardIntoASteepSlopeStaysOnTop) {
  // A polygon ground as a crater leaves it: flat, then a 50 degree wall rising 3 units.
  const float t = std::tan(50 * kDeg2Rad), rise = 3;
  GameObject* g = rt.CreateObject("ground");
  g->layer = Layers::NameToLayer("Ground");
  g->tag = "Ground";
  auto* poly = g->AddComponent<PolygonCollider2D>();
  poly->SetPathCount(1);
  poly->SetPath(0, std::vector<Vec2>{{-10, -5}, {10, -5}, {10, rise}, {rise / t, rise}, {0, 0}, {-10, 0}});
  auto* tank = MakeTank<Robot>("bot", "Player", Vec3{-2, 0.3f, 0}, {}, {true, 1});
  rt.Frame(kDt);
  tank->GetAction();
  tank->StopAllRoutines();
  const uint32_t ground = Layers::GetMask({"Ground"});
  auto inside = [&] {
    return !Physics2D::OverlapCircleAll(tank->transform()->position().xy(), 0.01f, ground).empty();
  };
  // Held at full drive for 3 s on a device that draws 4 frames a second: each frame shoves it
  // half a unit into the wall at once, twice its own half height.
  float lowest = 1;
  for (int i = 0; i < 12; ++i) {
    tank->SetEnergyForTest(100);
    tank->SetInputsForTest(1, 0);
    rt.Frame(0.25f);
    lowest = std::min(lowest, tank->transform()->position().y);
  }
  EXPECT_GT(lowest, 0) << "never through the surface, though each shove puts it half into the wall";
  tank->SetInputsForTest(0, 0);
  for (int i = 0; i < 100; ++i) rt.Frame(kDt);
  EXPECT_FALSE(inside()) << "it ends on top, not inside";
  EXPECT_GT(tank->transform()->position().y, 0) << "nor fallen through";
}

TEST_F(DrivingTest, NoGroundBelowLeavesTheRotationAlone) {
  Slope(10);
  auto* t = MakeTank<Robot>("bot", "Player", Vec3{40, 3, 0});  // beyond the slab's end
  for (int i = 0; i < 20; ++i) rt.Frame(0.02f);
  EXPECT_NEAR(Lean(t), 0, 1e-4);
  // On flat ground a level tank stays level.
  Slope(0, 200);
  auto* flat = MakeTank<Robot>("flat", "Player", Vec3{200, 3, 0});
  for (int i = 0; i < 20; ++i) rt.Frame(0.02f);
  EXPECT_NEAR(Lean(flat), 0, 1e-4);
}

TEST_F(DrivingTest, TurningOnASlopeDropsTheLeanAndLeansWithTheSlopeAgain) {
  // A tank settled on a 30 degree slope turns round: the lean asked for earlier in that frame,
  // measured on the old facing, must not throw it to the mirror image of its lean, into the slope.
  Slope(30);
  for (bool fromLeft : {false, true}) {
    SCOPED_TRACE(fromLeft ? "turning right" : "turning left");
    auto* t = MakeTank<Robot>("bot", "Player", Vec3{0, 3, 0}, fromLeft ? kFacingLeft : Quat{});
    for (int i = 0; i < 300; ++i) rt.Frame(0.02f);
    ASSERT_NEAR(Lean(t), 26.5, 0.2);
    t->GetAction();
    t->StopAllRoutines();
    t->SetEnergyForTest(0);  // turns without driving
    t->SetInputsForTest(fromLeft ? 1.0f : -1.0f, 0);
    rt.Frame(0.02f);  // the facing changes
    ASSERT_EQ(t->GetFx(), fromLeft ? 1 : -1);
    rt.Frame(0.02f);  // the next physics step
    EXPECT_NEAR(Lean(t), 0, 2.5) << "upright on the new facing, then easing onto the slope";
    for (int i = 0; i < 300; ++i) rt.Frame(0.02f);
    EXPECT_NEAR(Lean(t), 26.5, 0.2);
    rt.Destroy(t->gameObject());
    rt.Frame(0.02f);
  }
}

TEST_F(DrivingTest, DrivingStepsAtFixedSpeedWhateverTheInputSizeWhileEnergyLasts) {
  for (float input : {0.2f, 1.0f}) {
    auto* t = Floating();
    t->GetAction();
    t->StopAllRoutines();
    t->SetInputsForTest(input, 0);  // as the robot's routine would
    float x0 = t->transform()->position().x;
    rt.Frame(kDt);
    EXPECT_NEAR(t->transform()->position().x - x0, 2 * kDt, 1e-5) << input;
    EXPECT_NEAR(t->GetEnergy(), 100 - 50 * kDt, 1e-4);
    // Almost empty: the whole step still, then the reserve is 0, not below, and it stops.
    t->SetEnergyForTest(0.5f);
    x0 = t->transform()->position().x;
    rt.Frame(kDt);
    EXPECT_NEAR(t->transform()->position().x - x0, 2 * kDt, 1e-5);
    EXPECT_FLOAT_EQ(t->GetEnergy(), 0);
    EXPECT_FLOAT_EQ(t->e_img->fillAmount, 0);
    x0 = t->transform()->position().x;
    rt.Frame(kDt);
    EXPECT_FLOAT_EQ(t->transform()->position().x, x0);
    rt.Destroy(t->gameObject());
  }
}

TEST_F(DrivingTest, ReversingStepsOnceTheOldWayThenFacesAndDrivesTheNewWay) {
  auto* t = Floating();
  t->GetAction();
  t->StopAllRoutines();
  t->SetInputsForTest(-1, 0);
  float x0 = t->transform()->position().x;
  rt.Frame(kDt);
  EXPECT_GT(t->transform()->position().x, x0);  // still the old direction this frame
  EXPECT_EQ(t->GetFx(), -1);
  EXPECT_NEAR(Quat::Angle(t->transform()->rotation(), kFacingLeft), 0, 1e-3);
  x0 = t->transform()->position().x;
  rt.Frame(kDt);
  EXPECT_LT(t->transform()->position().x, x0);
}

TEST_F(DrivingTest, GunTurnsAboutItsPivotByAThirdOfADegreePerUnitPerFrame) {
  auto* t = Floating();
  t->GetAction();
  t->StopAllRoutines();
  const Vec3 pivot = t->GetGunTurnPoint()->position();
  t->SetInputsForTest(0, -5);
  for (int i = 0; i < 4; ++i) rt.Frame(kDt);
  Vec3 r = t->GetGun()->right();
  EXPECT_NEAR(std::atan2(r.y, r.x) * kRad2Deg, -6.0, 1e-3);  // 1.5 degrees clockwise per frame
  Vec3 p = t->GetGunTurnPoint()->position();
  EXPECT_NEAR((p - pivot).Length(), 0, 1e-5);
  EXPECT_EQ(CountDebug("开转"), 4);
}

TEST_F(DrivingTest, OutsideTheTurnNeitherInputActs) {
  auto* t = Floating();
  t->SetInputsForTest(1, 10);
  const Vec3 p = t->transform()->position();
  const Quat g = t->GetGun()->rotation();
  rt.Frame(kDt);
  EXPECT_EQ(t->transform()->position(), p);
  EXPECT_EQ(t->GetGun()->rotation(), g);
}

}  // namespace
}  // namespace hf::test
