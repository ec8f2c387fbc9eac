#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "battle_fixture.h"
#include "platform/physics/physics_types.h"
#include "shells/explosion.h"
#include "shells/physics_util.h"

namespace hf::test {
namespace {

class RobotTest : public BattleTest {};

struct LobCase {
  Vec3 muzzle, aim;
  float apex;
  Vec3 velocity;
  float needPower;
};

// The lob: what the robot computes from its muzzle, the target and the apex it drew.
TEST_F(RobotTest, LobVelocityAndNeededPowerMatchTheWorkedExamples) {
  const LobCase cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 4.9f, {5, 9.8f, 0}, 11.0018f},
      {{0, 1, 0}, {8, -1, 0}, 3.0f, {4.4628f, 7.6681f, 0}, 8.8722f},
  };
  for (const LobCase& c : cases) {
    Vec3 v = PhysicsUtil::GetParabolaInitVelocity(c.muzzle, c.aim, c.apex, -9.8f);
    EXPECT_NEAR(v.x, c.velocity.x, 1e-3);
    EXPECT_NEAR(v.y, c.velocity.y, 1e-3);
    EXPECT_NEAR(v.z, c.velocity.z, 1e-6);
    EXPECT_NEAR(v.x / v.Normalized().x, c.needPower, 1e-3);
  }
}

TEST_F(RobotTest, AimDrawsAnApexBuysByTheDrawAndLaysTheGunTowardTheLob) {
  // Over many draws: the apex is 3..7, 7 exactly when the triple shot was bought; the purchases
  // are one of the five the draw allows; the needed power is the launch speed.
  std::set<std::vector<int>> seen;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    rt.random().Seed(seed);
    auto* r = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0}, kFacingLeft, {false});
    rt.Frame(kDt);
    r->GetAction();
    r->StopAllRoutines();
    const Vec3 aim{-9, -1, 0};
    r->CountAngle(aim);
    const auto& buffs = r->GetBulletBuffs();
    seen.insert(buffs);
    const bool triple = !buffs.empty() && buffs.front() == 1;
    if (triple) {
      EXPECT_FLOAT_EQ(r->GetYThanAim(), 7);
    }
    EXPECT_GE(r->GetYThanAim(), 3);
    EXPECT_LE(r->GetYThanAim(), 7);
    Vec3 want = PhysicsUtil::GetParabolaInitVelocity(r->GetMuzzle()->position(), aim, r->GetYThanAim(), -9.8f);
    EXPECT_NEAR((r->GetVelocity() - want).Length(), 0, 1e-4);
    EXPECT_NEAR(r->GetNeedPower(), want.Length(), 1e-3);
    // The gun points left and level; the lob climbs: raise it, which for a left-facing tank is
    // clockwise (negative) on screen.
    EXPECT_FLOAT_EQ(r->GetAxisY(), -3);
    EXPECT_TRUE(r->IsTurning());
    rt.Destroy(r->gameObject());
    rt.Frame(kDt);
  }
  const std::set<std::vector<int>> allowed{{}, {2}, {3}, {1, 3}, {1, 4}};
  for (const auto& b : seen) EXPECT_TRUE(allowed.count(b)) << b.size();
  EXPECT_EQ(seen, allowed);  // 200 draws reach every band
}

TEST_F(RobotTest, SecondAimWhileTheGunTurnsIsIgnored) {
  auto* r = MakeTank<Robot>("bot", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  r->GetAction();
  r->StopAllRoutines();
  r->SetInputsForTest(0, 0);  // no wandering: the gun alone turns
  r->CountAngle(Vec3{8, 0, 0});
  const Vec3 v = r->GetVelocity();
  const float apex = r->GetYThanAim();
  r->CountAngle(Vec3{-30, 5, 0});
  EXPECT_EQ(r->GetVelocity(), v);
  EXPECT_EQ(r->GetYThanAim(), apex);
}

TEST_F(RobotTest, GunStopsWithinAHundredthOfTheLaunchDirectionAndTheChargeStopsAtTheNeededPower) {
  auto* r = MakeTank<Robot>("bot", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  r->GetAction();
  r->StopAllRoutines();
  r->SetInputsForTest(0, 0);  // no wandering: the gun alone turns
  r->CountAngle(Vec3{10, 0, 0});
  const float need = r->GetNeedPower();
  ASSERT_TRUE(rt.RunUntil([&] { return !r->IsTurning(); }, 600));
  EXPECT_EQ(CountDebug("停止"), 1);
  EXPECT_LT(Vec3::Distance(r->GetGun()->right(), r->GetVelocity().Normalized()), 0.01f);
  ASSERT_TRUE(rt.RunUntil([&] { return !EventsOf("shot").empty(); }, 600));
  float fired = EventsOf("shot").front()["power"].get<float>();
  EXPECT_GE(fired, need);
  EXPECT_LE(fired, need + 10 * kDt + 1e-4f);
}

TEST_F(RobotTest, GunOnARockingTankIsLaidWhereItPassesTheLaunchDirection) {
  // The tank under the gun rocks (here it turns the gun's way each frame), so the barrel sweeps
  // across the sky in steps of about 3.6 degrees, each pass landing half a step either side of
  // the launch direction: never within a hundredth of it. The gun is laid as it passes.
  for (bool facingLeft : {false, true}) {
    SCOPED_TRACE(facingLeft ? "facing left" : "facing right");
    auto* r = MakeTank<Robot>("bot", "Player", Vec3{0, 0, 0}, facingLeft ? kFacingLeft : Quat{}, {false});
    rt.Frame(kDt);
    r->GetAction();
    r->StopAllRoutines();
    r->SetInputsForTest(0, 0);
    r->CountAngle(r->GetMuzzle()->position() + Vec3{facingLeft ? -10.0f : 10.0f, 0, 0});
    auto angle = [](Vec3 v) { return std::atan2(v.y, v.x) * 180.0f / std::numbers::pi_v<float>; };
    const float turn = r->GetAxisY() * 0.3f;  // the gun's own step, degrees a frame
    const float sweep = std::remainder(angle(r->GetVelocity()) - angle(r->GetGun()->right()), 360.0f);
    ASSERT_GT(sweep * turn, 0) << "the launch direction lies the way the gun turns";
    // The robot looks at its barrel before turning it in each frame: at frame k the barrel has
    // turned k - 1 steps of its own and the tank k of its.
    const float ahead = sweep + turn;
    const int steps = static_cast<int>(std::fabs(ahead) / 3.6f);
    const float step = ahead / (static_cast<float>(steps) + 0.5f);  // degrees a frame, gun and tank
    const Quat start = r->transform()->rotation();
    int frames = 0;
    float closest = 1;
    while (r->IsTurning() && frames < 3 * steps) {
      ++frames;
      r->transform()->SetRotation(Quat::AngleAxis((step - turn) * static_cast<float>(frames), Vec3{0, 0, 1}) *
                                  start);
      closest = std::min(closest, Vec3::Distance(r->GetGun()->right(), r->GetVelocity().Normalized()));
      rt.Frame(kDt);
    }
    EXPECT_GT(closest, 0.02f) << "the rocking carries the barrel over the window";
    EXPECT_FALSE(r->IsTurning()) << "still turning after " << frames << " frames";
    EXPECT_EQ(frames, steps + 1) << "laid in the frame it passes";
    EXPECT_LT(Vec3::Distance(r->GetGun()->right(), r->GetVelocity().Normalized()), 0.04f);
    EXPECT_TRUE(r->IsCharging());
    rt.Destroy(r->gameObject());
    rt.Frame(kDt);
  }
}

TEST_F(RobotTest, TargetStraightAboveFiresAtTheTopOfTheCharge) {
  auto* r = MakeTank<Robot>("bot", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  r->GetAction();
  r->StopAllRoutines();
  r->SetInputsForTest(0, 0);                                  // no wandering: the gun alone turns
  r->CountAngle(r->GetMuzzle()->position() + Vec3{0, 2, 0});  // velocity.x = 0: 0/0
  EXPECT_TRUE(std::isnan(r->GetNeedPower()));
  ASSERT_TRUE(rt.RunUntil([&] { return !EventsOf("shot").empty(); }, 2000));
  EXPECT_GE(EventsOf("shot").front()["power"].get<float>(), 20);
}

struct WanderCase {
  bool hit;
  float x;
  std::set<int> outcomes;
};

TEST_F(RobotTest, WanderingAvoidsTheEdgesAndAHitRobotNeverStandsStill) {
  const WanderCase cases[] = {
      {false, 0, {-1, 0, 1}},  {true, 0, {-1, 1}},   {true, -19, {1}},     {false, -19, {0, 1}},
      {true, 19, {-1}},        {false, 19, {-1, 0}}, {true, -18, {-1, 1}},  // exactly at the limit it does not apply
      {false, 18, {-1, 0, 1}},
  };
  for (const WanderCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hit) + " at " + std::to_string(c.x));
    std::set<int> got;
    int still = 0;
    const int draws = 3000;
    for (int i = 0; i < draws; ++i) {
      int a = Robot::ChooseWander(c.hit, c.x);
      got.insert(a);
      still += a == 0;
    }
    EXPECT_EQ(got, c.outcomes);
    if (!c.hit && c.x == 0) {
      EXPECT_NEAR(static_cast<double>(still) / draws, 1.0 / 3, 0.04);
    }
  }
}

TEST_F(RobotTest, TouchingATankReversesTheWanderAndAShellMarksAHit) {
  auto* r = MakeTank<Robot>("bot", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  GameObject* other = rt.CreateObject("other");
  other->tag = "Tank";
  GameObject* shell = rt.CreateObject("shell");
  shell->tag = "Bullet";
  r->SetInputsForTest(1, 0);
  Contact touch;
  touch.otherObject = other;
  touch.points.push_back(Vec2{0, 0});
  r->OnContact(touch);
  EXPECT_EQ(r->GetHv().x, -1);
  r->OnContact(touch);
  EXPECT_EQ(r->GetHv().x, 1);
  EXPECT_FALSE(r->WasHit());
  touch.otherObject = shell;
  r->OnContact(touch);
  EXPECT_TRUE(r->WasHit());
  // The next turn clears it.
  r->GetAction();
  EXPECT_FALSE(r->WasHit());
}

TEST_F(RobotTest, TurnWandersFacesTheTargetAndEndsWithAShot) {
  MakeCamera();
  // The target stands on the other side, well within reach.
  auto* target = MakeTank<Robot>("target", "Player", Vec3{-8, 0, 0}, {}, {true});
  auto* r = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0}, kFacingLeft, {true});
  rt.Frame(kDt);
  EXPECT_EQ(r->GetEnemyLayer(), "Player");
  EXPECT_EQ(target->GetEnemyLayer(), "Enemy");
  r->GetAction();
  EXPECT_EQ(CountDebug("轮到我啦"), 1);
  rt.RunFrames(2 * 60 + 5);  // wandering over, facing the target
  EXPECT_EQ(r->GetHv().x, -1);
  EXPECT_LT(Vec3::Distance(r->GetAim(), target->transform()->position()), 1e-4);
  ASSERT_TRUE(rt.RunUntil([&] { return !EventsOf("shot").empty(); }, 2000));
  EXPECT_FALSE(r->CanAction());
  EXPECT_EQ(r->GetHv().x, 0);
}

TEST_F(RobotTest, RobotDestroyedMidAimNeverFiresAndAsksForOneRound) {
  // A computer tank destroyed while it lays its gun: its turn ends there, the wreck neither
  // aims nor fires, and exactly one next round follows 2 s later.
  MakeGame();
  auto* human = MakeTank<Player>("Player", "Player", Vec3{-8, 0, 0}, {}, {true});
  MakeScheduler(human->gameObject(), 1, 0);
  rt.Frame(kDt);  // round 0: the human
  auto* r = scheduler->roster()[1]->GetComponent<Robot>();
  human->OpenFire();
  ASSERT_TRUE(rt.RunUntil([&] { return r->CanAction(); }, 400)) << "round 1: the robot";
  ASSERT_TRUE(rt.RunUntil([&] { return r->IsTurning(); }, 200)) << "laying its gun";
  const size_t rounds = TurnOrder().size();
  GameObject* o = rt.CreateObject("explosion");
  o->tag = "Explosion";
  o->transform().SetPosition(r->transform()->position());
  o->AddComponent<Explosion>()->damage = 100;
  auto* c = o->AddComponent<CircleCollider2D>();
  c->SetRadius(0.6f);
  c->SetTrigger(true);
  rt.Destroy(o, 0.1f);
  rt.RunFrames(10);
  ASSERT_EQ(r->GetHealth(), 0);
  EXPECT_FALSE(r->CanAction());
  rt.RunFrames(5 * 60);
  EXPECT_TRUE(EventsOf("shot").size() == 1u) << "only the human's shot";
  EXPECT_EQ(TurnOrder().size(), rounds + 1);
}

TEST_F(RobotTest, TargetBeyondReachIsTheNearestTankOfTheOtherSide) {
  auto* far1 = MakeTank<Robot>("far", "Player", Vec3{-150, 0, 0}, {}, {true});
  MakeTank<Robot>("farther", "Player", Vec3{180, 0, 0}, {}, {true});
  MakeTank<Robot>("friend", "Enemy", Vec3{30, 0, 0}, {}, {true});  // same side, within reach
  auto* r = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0}, {}, {true});
  rt.Frame(kDt);
  r->GetAction();
  rt.RunFrames(2 * 60 + 5);
  EXPECT_LT(Vec3::Distance(r->GetAim(), far1->transform()->position()), 1e-4);
  EXPECT_EQ(r->GetHv().x, -1);
  ASSERT_TRUE(rt.RunUntil([&] { return !EventsOf("shot").empty(); }, 3000));
}

}  // namespace
}  // namespace hf::test
