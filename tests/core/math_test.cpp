/*
 * Checks quaternion operations by what they do to vectors and by the angles read back, against
 * fixed numbers and rotations composed by hand. The settling tests feed each alignment step's
 * angle into the next, so a small change in how rotations are blended or built adds up over
 * hundreds of steps and shows in the final lean.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

using namespace hf;

namespace {

// One ground-alignment step of a tank standing on ground with normal n, as the tank does it:
// target = look along the surface with up = n; ease 10 % of the way; a 2D body keeps Euler z only.
float AlignStep(float facingY, float eulerZ, Vec3 n) {
  Quat cur = Quat::Euler(0, facingY, eulerZ);
  Vec3 r = cur * Vec3{1, 0, 0};
  // For a unit n this is r without its part along n: the tank's own x direction laid onto the
  // surface.
  Vec3 f = Vec3::Cross(n, Vec3::Cross(r, n));
  Quat q = Quat::Lerp(cur, Quat::LookRotation(f, n), 0.1f);
  return q.EulerZSigned();
}

// A positive angle rises towards +x: 10 degrees gives about (-0.17, 0.98, 0).
Vec3 SlopeNormal(float deg) { return {-std::sin(deg * kDeg2Rad), std::cos(deg * kDeg2Rad), 0}; }

}  // namespace

TEST(Quaternion, GroundAlignmentEasesOntoATenDegreeSlopeForBothFacings) {
  struct Case {
    float facingY;
    float sign;
  };
  for (Case c : {Case{0, 1}, Case{180, -1}}) {
    float z = AlignStep(c.facingY, 0, SlopeNormal(10));
    EXPECT_NEAR(z, c.sign * 0.671f, 0.001f) << "facing " << c.facingY;
    for (int i = 0; i < 300; ++i) z = AlignStep(c.facingY, z, SlopeNormal(10));
    EXPECT_NEAR(z, c.sign * 8.664f, 0.001f) << "facing " << c.facingY;
    // Leaning with the slope: the tank's nose follows the ground's direction of travel.
    Vec3 nose = Quat::Euler(0, c.facingY, z) * Vec3{1, 0, 0};
    EXPECT_GT(nose.y * nose.x, 0) << "facing " << c.facingY;
  }
}

TEST(Quaternion, GroundAlignmentSettlesShortOfSteeperSlopesAndKeepsLevelOnFlat) {
  float z = 0;
  for (int i = 0; i < 400; ++i) z = AlignStep(0, z, SlopeNormal(30));
  EXPECT_NEAR(z, 26.5f, 0.1f);
  EXPECT_NEAR(AlignStep(0, 0, {0, 1, 0}), 0.0f, 1e-5f);
}

TEST(Quaternion, RocketSteeringStepTurnsATenthOfTheWay) {
  // Lerp blends the components and normalises, so the result is not exactly -4.5: z is about
  // -0.0383 and w 0.9924, a turn of -4.42 degrees.
  Quat q = Quat::Lerp(Quat::Identity(), Quat::AngleAxis(-45, {0, 0, 1}), 0.1f);
  EXPECT_NEAR(q.EulerZSigned(), -4.42f, 0.005f);
}

TEST(Quaternion, EulerOrderIsZThenXThenYAndReadsBack) {
  struct Case {
    Vec3 deg;
  };
  for (Case c : {Case{{10, 20, 30}}, Case{{0, 180, 15}}, Case{{350, 5, 270}}, Case{{0, 0, 0}}}) {
    Quat q = Quat::Euler(c.deg);
    Quat manual = Quat::AngleAxis(c.deg.y, {0, 1, 0}) * Quat::AngleAxis(c.deg.x, {1, 0, 0}) *
                  Quat::AngleAxis(c.deg.z, {0, 0, 1});
    // q and -q are the same rotation, so the dot product may come out as 1 or -1.
    EXPECT_NEAR(std::fabs(Quat::Dot(q, manual)), 1.0f, 1e-6f);
    Quat back = Quat::Euler(q.EulerAngles());
    EXPECT_NEAR(std::fabs(Quat::Dot(q, back)), 1.0f, 1e-5f);
  }
  // The triple (180, 0, 195) names this rotation too, so the angles read back are checked, not
  // just the rotation.
  Vec3 e = Quat::Euler(0, 180, 15).EulerAngles();
  EXPECT_NEAR(e.y, 180, 1e-3);
  EXPECT_NEAR(e.z, 15, 1e-3);
}

TEST(Quaternion, PositiveTurnAboutZIsCounterclockwise) {
  Vec3 v = Quat::AngleAxis(90, {0, 0, 1}) * Vec3{1, 0, 0};
  EXPECT_NEAR(v.x, 0, 1e-6);
  EXPECT_NEAR(v.y, 1, 1e-6);
  // Half a turn about the vertical axis mirrors x.
  Vec3 m = Quat::Euler(0, 180, 0) * Vec3{1, 2, 0};
  EXPECT_NEAR(m.x, -1, 1e-6);
  EXPECT_NEAR(m.y, 2, 1e-6);
}

TEST(Quaternion, LookAndFromToRotations) {
  Quat look = Quat::LookRotation({1, 0, 0}, {0, 1, 0});
  Vec3 f = look * Vec3{0, 0, 1};
  Vec3 u = look * Vec3{0, 1, 0};
  EXPECT_NEAR(f.x, 1, 1e-6);
  EXPECT_NEAR(u.y, 1, 1e-6);
  struct Case {
    Vec3 to;
  };
  // The exact opposite is among the cases because its cross product is zero and gives no turning
  // axis.
  for (Case c : {Case{{0, 1, 0}}, Case{{-1, 0, 0}}, Case{{0.6f, -0.8f, 0}}, Case{{1, 0, 0}}}) {
    Vec3 r = Quat::FromToRotation({1, 0, 0}, c.to) * Vec3{1, 0, 0};
    EXPECT_NEAR(r.x, c.to.x, 1e-5);
    EXPECT_NEAR(r.y, c.to.y, 1e-5);
  }
}

TEST(Quaternion, LerpTakesTheShorterWay) {
  Quat a = Quat::AngleAxis(170, {0, 0, 1});
  Quat b = Quat::AngleAxis(-170, {0, 0, 1});
  // The two quaternions' dot product is cos 170 degrees, which is negative, so one has to be
  // negated before blending; a plain average would give 0 degrees, not 180.
  Quat mid = Quat::Lerp(a, b, 0.5f);
  EXPECT_NEAR(std::fabs(mid.EulerZSigned()), 180.0f, 1e-3);
}
