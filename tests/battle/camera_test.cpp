/*
 * Checks how the battle camera follows a target: held within its bounds, jumping or easing,
 * freezing when the target goes, and widening to an overview and back. A test places the camera,
 * usually hands it a transform through ChangePlayer or the scheduler, runs frames and compares
 * positions. Moves show up after a frame, so one is run between a change and the check on the
 * position.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace hf::test {
namespace {

class CameraTest : public BattleTest {
 protected:
  GameObject* Marker(Vec3 at) {
    GameObject* o = rt.CreateObject("followed");
    o->transform().SetPosition(at);
    return o;
  }
  Vec3 CameraAt() const { return camera->transform()->position(); }
};

TEST_F(CameraTest, TargetIsHeldWithinTheBoundsAndAJumpLandsOnIt) {
  struct Case {
    Vec3 at;
    Vec3 want;
  };
  MakeCamera({0, 0, -10}, -10, 10, -2, 6);
  rt.Frame(kDt);
  // Bounds are x -10 to 10 and y -2 to 6, so (15, 3) is held to (10, 3) and (4, 20) to (4, 6). The
  // target's z is ignored: the last case sits at 5 and the camera stays at -10.
  for (Case c : {Case{{15, 3, 0}, {10, 3, -10}}, Case{{-15, -9, 0}, {-10, -2, -10}}, Case{{4, 20, 0}, {4, 6, -10}},
                 Case{{1, 1, 5}, {1, 1, -10}}}) {
    GameObject* o = Marker(c.at);
    camera->ChangePlayer(&o->transform(), false);
    rt.Frame(kDt);
    EXPECT_EQ(CameraAt(), c.want);
  }
}

TEST_F(CameraTest, EasingClosesATwelfthPerFrameAndALongFrameArrives) {
  MakeCamera({0, 0, -10});
  rt.Frame(kDt);
  GameObject* o = Marker({12, 0, 0});
  camera->ChangePlayer(&o->transform(), true);
  rt.Frame(kDt);
  EXPECT_NEAR(CameraAt().x, 1.0, 1e-5);  // 12 / 12
  rt.Frame(kDt);
  EXPECT_NEAR(CameraAt().x, 1 + 11.0 / 12, 1e-5);
  EXPECT_FLOAT_EQ(CameraAt().z, -10);
  // About 10 units are still left here. One long frame must land exactly on 12, not overshoot it.
  rt.Frame(0.25f);
  EXPECT_FLOAT_EQ(CameraAt().x, 12);
}

TEST_F(CameraTest, FollowsAShellWithNoLagAndFreezesWhenItIsGone) {
  MakeCamera({0, 0, -10});
  rt.Frame(kDt);
  GameObject* shell = Marker({0, 0, 0});
  camera->ChangePlayer(&shell->transform(), false);
  for (int i = 1; i <= 5; ++i) {
    shell->transform().SetPosition(Vec3{0.5f * i, 0.2f * i, 0});
    rt.Frame(kDt);
    EXPECT_EQ(CameraAt(), Vec3(0.5f * i, 0.2f * i, -10));
  }
  rt.Destroy(shell);
  rt.Frame(kDt);
  rt.Frame(kDt);
  EXPECT_EQ(CameraAt(), Vec3(2.5f, 1.0f, -10));
  EXPECT_EQ(camera->GetFollowed(), nullptr);
}

TEST_F(CameraTest, NothingFollowedLeavesTheCameraWhereTheSceneAPutIt) {
  MakeCamera({3, 2, -10});
  rt.RunFrames(10);
  EXPECT_EQ(CameraAt(), Vec3(3, 2, -10));
}

TEST_F(CameraTest, OverviewWidensAndHeadsForTheMiddleThenFollowsAgain) {
  MakeCamera({0, 0, -10});
  rt.Frame(kDt);
  Camera* cam = camera->gameObject()->GetComponent<Camera>();
  GameObject* tank = Marker({-12, 1, 0});
  camera->ChangePlayer(&tank->transform(), false);
  rt.Frame(kDt);
  camera->SetScaleView();
  EXPECT_TRUE(camera->IsScaleView());
  EXPECT_FLOAT_EQ(cam->fieldOfView, 85);
  rt.Frame(kDt);
  EXPECT_EQ(CameraAt(), Vec3(0, 4, -10));
  EXPECT_EQ(camera->GetTargetPosition(), Vec3(0, 4, -10));
  camera->SetScaleView();
  EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
  rt.Frame(kDt);
  EXPECT_EQ(CameraAt(), Vec3(-12, 1, -10));
}

TEST_F(CameraTest, RoundStartEasesTowardTheTankInTurn) {
  MakeGame();
  MakeCamera({0, 0, -10}, -10, 10, 0, 5);
  auto* human = MakeTank<Player>("Player", "Player", Vec3{-12, 4, 0}, {}, {false});
  MakeScheduler(human->gameObject());
  rt.Frame(kDt);
  EXPECT_EQ(camera->GetFollowed(), human->transform());
  EXPECT_TRUE(camera->IsSmooth());
  // The tank's x of -12 is held to the bound of -10 before easing, so the first step is -10/12
  // rather than -1.
  EXPECT_NEAR(CameraAt().x, -10.0 / 12, 1e-4);
  EXPECT_NEAR(CameraAt().y, 4.0 / 12, 1e-4);
}

}  // namespace
}  // namespace hf::test
