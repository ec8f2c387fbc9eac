/*
 * Drives the human's tank with injected fingers and keys, and checks its steering, aiming,
 * charging, firing and buff purchases. Tests build the tank through Human(), inject input, then
 * run a frame before reading the tank's state, because an injected event shows its effect only
 * once a frame has handled it. GetAction opens the tank's turn, and firing closes it, which also
 * hides the guide points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "platform/input/input_injector.h"

namespace hf::test {
namespace {

class PlayerTest : public BattleTest {
 protected:
  // Builds the guide with its ten child points and assigns it before the first frame runs, so the
  // tank never goes through a frame without it. The guide starts inactive, which lets a test see
  // the turn's start switch it on.
  Player* Human(Quat rot = {}) {
    auto* p = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, rot, {false});
    GameObject* guide = rt.CreateObject("Guidelines");
    guide->SetActive(false);
    for (int i = 0; i < 10; ++i) rt.CreateObject("point" + std::to_string(i), &guide->transform());
    p->Guidelines = guide;
    rt.Frame(kDt);
    return p;
  }
  // Two frames: the finger goes down, then moves by `dy`.
  void Drag(int id, Vec2 at, float dy) {
    InputInjector::PointerDown(id, at);
    rt.Frame(kDt);
    // The move is left pending: the caller runs the second frame, then reads the axis, and must
    // lift the finger itself.
    InputInjector::PointerMove(id, at + Vec2{0, dy});
  }
};

TEST_F(PlayerTest, FirstFingerRightOfTheMiddleColumnTurnsTheGunUpwardWhicheverWayItFaces) {
  Screen::SetSize(1081, 720);  // the middle column is 540
  struct Case {
    float x;
    bool counts;
  };
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "facing left" : "facing right");
    Player* p = Human(left ? kFacingLeft : Quat{});
    // 1081 / 2 is 540 in whole pixels, and column 540 itself does not count, so the comparison is
    // strict.
    for (Case c : {Case{540, false}, Case{541, true}, Case{100, false}}) {
      SCOPED_TRACE(c.x);
      Drag(1, Vec2{c.x, 300}, 7);
      rt.Frame(kDt);
      // The axis is the finger's vertical move times the facing: a move of 7 gives 7 facing right
      // and -7 facing left. It is read even though the turn has not been opened yet.
      EXPECT_FLOAT_EQ(p->GetAxisY(), c.counts ? 7.0f * p->GetFx() : 0.0f);
      InputInjector::PointerUp(1);
      rt.Frame(kDt);
      rt.Frame(kDt);
      EXPECT_FLOAT_EQ(p->GetAxisY(), 0);
    }
    // In the human's turn an upward drag raises the gun on screen.
    p->GetAction();
    // The height of the barrel's direction grows when the gun is raised, whichever way the tank
    // faces, so one check serves both passes. From level, 0.04 is about 2.3 degrees.
    const float before = p->GetGun()->right().y;
    Drag(2, Vec2{900, 300}, 10);
    rt.Frame(kDt);
    EXPECT_GT(p->GetGun()->right().y, before + 0.04f);
    InputInjector::PointerUp(2);
    rt.Frame(kDt);
    rt.Destroy(p->gameObject());
    rt.Frame(kDt);
  }
}

TEST_F(PlayerTest, OfTwoFingersOnTheRightTheOneListedFirstWins) {
  Player* p = Human();
  InputInjector::PointerDown(1, Vec2{100, 300});  // left half: never counts
  InputInjector::PointerDown(2, Vec2{800, 300});
  InputInjector::PointerDown(3, Vec2{1000, 300});
  rt.Frame(kDt);
  InputInjector::PointerMove(1, Vec2{100, 350});
  InputInjector::PointerMove(2, Vec2{800, 303});
  InputInjector::PointerMove(3, Vec2{1000, 320});
  rt.Frame(kDt);
  // Only finger 2's move of 3 is taken: not finger 3's 20, nor their sum of 23.
  EXPECT_FLOAT_EQ(p->GetAxisY(), 3);
}

TEST_F(PlayerTest, GuidePointsTraceTheStartOfAFlightAtTenUnitsPerSecond) {
  Player* p = Human();
  p->GetAction();
  EXPECT_TRUE(p->Guidelines->activeSelf());
  rt.Frame(kDt);
  const Vec3 m = p->GetMuzzle()->position();
  EXPECT_NEAR(p->GetTheta(), 0, 1e-6);
  Transform& g = p->Guidelines->transform();
  for (int i = 0; i < 10; ++i) {
    Vec3 at = g.GetChild(i)->position();
    EXPECT_NEAR(at.x, m.x + 0.5f * i, 1e-4) << i;
    // Points are 0.05 s of flight apart: 10 * 0.05 = 0.5 across, and 9.8 / 2 * 0.05² = 0.00125 *
    // 9.8 down, times i². Point 9 lies 4.5 along and about 0.99 below the muzzle.
    EXPECT_NEAR(at.y, m.y - 0.00125f * i * i * 9.8f, 1e-4) << i;
    EXPECT_EQ(at.z, 0);
  }
  // The turn's end hides them where they were last placed.
  const Vec3 last = g.GetChild(9)->position();
  p->OpenFire();
  EXPECT_FALSE(p->Guidelines->activeSelf());
  rt.Frame(kDt);
  EXPECT_EQ(g.GetChild(9)->position(), last);
}

TEST_F(PlayerTest, KeysDriveTurnTheGunChargeAndFire) {
  MakeCamera();
  Player* p = Human();
  p->GetAction();
  InputInjector::KeyDown(Key::Left);
  rt.Frame(kDt);
  EXPECT_EQ(p->GetHv().x, -1);
  EXPECT_EQ(p->GetFx(), -1);
  InputInjector::KeyUp(Key::Left);
  rt.Frame(kDt);
  // Releasing the key stops the driving but leaves the tank facing left, which the sign of the gun
  // axis below relies on.
  EXPECT_EQ(p->GetHv().x, 0);

  const float before = p->GetGun()->right().y;
  InputInjector::KeyDown(Key::Up);
  rt.Frame(kDt);
  EXPECT_FLOAT_EQ(p->GetAxisY(), -Player::kKeyGunRate);  // times fx, facing left
  EXPECT_GT(p->GetGun()->right().y, before);             // raised on screen
  InputInjector::KeyUp(Key::Up);
  rt.Frame(kDt);

  InputInjector::KeyDown(Key::Space);
  rt.RunFrames(30);
  // Charge grows by 10 a second, so 30 frames give about 5, well short of the top of 20 where it
  // would turn back. Holding the key only charges; the release fires.
  EXPECT_NEAR(p->GetPower(), 30 * 10 * kDt, 1e-3);
  EXPECT_TRUE(EventsOf("shot").empty());
  InputInjector::KeyUp(Key::Space);
  rt.Frame(kDt);
  auto shots = EventsOf("shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(shots[0]["power"].get<float>(), 30 * 10 * kDt, 1e-3);
  EXPECT_FALSE(p->CanAction());
}

TEST_F(PlayerTest, NumberKeysPressTheBuffButtonsAndTabTogglesTheOverview) {
  MakeCamera();
  MakeGame({"1", "2", "2", "2"});
  Player* p = Human();
  game->player = p->transform();
  p->GetAction();  // enables the buttons with a count
  InputInjector::KeyDown(Key::Num1);
  rt.Frame(kDt);
  InputInjector::KeyUp(Key::Num1);
  rt.Frame(kDt);
  EXPECT_EQ(p->GetBulletBuffs(), std::vector<int>{1});
  EXPECT_EQ(Label(game->buffButtons[0]), "0");
  EXPECT_FALSE(game->buffButtons[0]->interactable);
  // Pressed again: its button is greyed out, so the key does nothing either.
  InputInjector::KeyDown(Key::Num1);
  rt.Frame(kDt);
  InputInjector::KeyUp(Key::Num1);
  InputInjector::KeyDown(Key::Num3);
  rt.Frame(kDt);
  // Buff 1 costs 10 and the tank still had 90 magic, so the greyed button, not a lack of magic,
  // kept a second 1 out of the list.
  EXPECT_EQ(p->GetBulletBuffs(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Label(game->buffButtons[2]), "2");

  InputInjector::KeyDown(Key::Tab);
  rt.Frame(kDt);
  EXPECT_TRUE(camera->IsScaleView());
  InputInjector::KeyUp(Key::Tab);
  rt.Frame(kDt);
  // The frame run with the key up makes this a new press, and the second press switches the view
  // back.
  InputInjector::KeyDown(Key::Tab);
  rt.Frame(kDt);
  EXPECT_FALSE(camera->IsScaleView());
}

}  // namespace
}  // namespace hf::test
