/*
 * Checks which named sounds the battle plays and when, by driving the controller, a tank or the
 * scheduler and then asking whether a cue is playing. A cue can outlast the action that started
 * it, so StopAllCues runs between steps that look for the same names again.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "shells/explosion.h"

namespace hf::test {
namespace {

class CueTest : public BattleTest {};

TEST_F(CueTest, BattleMusicRunsFromTheStartUntilTheEnd) {
  MakeGame();
  rt.Frame(kDt);
  EXPECT_TRUE(Playing("bgm1"));
  game->GameOver(false);
  EXPECT_FALSE(Playing("bgm1"));
}

TEST_F(CueTest, HomeStopsTheMusicAndClicks) {
  MakeGame();
  rt.Frame(kDt);
  game->BackHome();
  EXPECT_FALSE(Playing("bgm1"));
  EXPECT_TRUE(Playing("click1"));
}

TEST_F(CueTest, BuffPurchaseSoundsBuffOrErrorAndAShotSoundsOpenfire) {
  MakeCamera();
  auto* p = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  p->GetAction();
  // 40 magic is too little for buff 2 but enough for buff 1, so one amount covers both the refusal
  // and the purchase.
  p->SetMagicForTest(40);
  EXPECT_FALSE(p->SetBulletBuff(2));
  EXPECT_TRUE(Playing("error"));
  EXPECT_FALSE(Playing("buff"));
  StopAllCues();
  EXPECT_TRUE(p->SetBulletBuff(1));
  EXPECT_TRUE(Playing("buff"));
  EXPECT_FALSE(Playing("error"));
  // Outside the turn the magic goes but no "buff" sounds.
  p->EndAction();
  StopAllCues();
  EXPECT_FALSE(p->SetBulletBuff(1));
  EXPECT_FALSE(Playing("buff"));
  EXPECT_FALSE(Playing("error"));
  p->GetAction();
  EXPECT_FALSE(Playing("openfire1"));
  p->OpenFire();
  EXPECT_TRUE(Playing("openfire1"));
}

TEST_F(CueTest, DestructionSoundsBoomAndTheFifthRoundSoundsThePlane) {
  MakeGame();
  auto* human = MakeTank<Player>("Player", "Player", Vec3{-12, 4, 0}, {}, {false});
  MakeScheduler(human->gameObject());
  rt.Frame(kDt);
  // The frame above has already begun the first round, so these three calls reach round four and
  // the next one begins the fifth.
  for (int i = 0; i < 3; ++i) scheduler->BeginRound();
  EXPECT_FALSE(Playing("plane"));
  scheduler->BeginRound();
  EXPECT_TRUE(Playing("plane"));

  GameObject* e = rt.CreateObject("explosion");
  e->tag = "Explosion";
  e->transform().SetPosition(scheduler->roster()[1]->transform().position());
  e->AddComponent<Explosion>()->damage = 200;
  auto* c = e->AddComponent<CircleCollider2D>();
  c->SetTrigger(true);
  EXPECT_FALSE(Playing("boom1"));
  // Physics has to report the overlap with the tank before the boom can sound, hence frames before
  // the check.
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_TRUE(Playing("boom1"));
}

}  // namespace
}  // namespace hf::test
