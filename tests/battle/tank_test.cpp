#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "shells/explosion.h"

namespace hf::test {
namespace {

class TankTest : public BattleTest {
 protected:
  // An explosion overlapping `at`, left for two physics steps and then removed.
  void Explode(Vec3 at, int damage) {
    GameObject* o = rt.CreateObject("explosion");
    o->tag = "Explosion";
    o->transform().SetPosition(at);
    o->AddComponent<Explosion>()->damage = damage;
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(0.6f);
    c->SetTrigger(true);
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    rt.Destroy(o);
    rt.Frame(0.02f);
  }
  static bool Shown(Image* img) { return img->gameObject()->activeSelf(); }
};

TEST_F(TankTest, TurnStartFillsEnergyAndAddsThirtyMagicUpToTheTop) {
  TankParts parts;
  auto* tank = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {}, &parts);
  rt.Frame(kDt);
  struct Case {
    float before, after;
  };
  for (Case c : {Case{50, 80}, Case{80, 100}, Case{100, 100}}) {
    tank->SetMagicForTest(c.before);
    tank->SetEnergyForTest(3);
    parts.e->fillAmount = 0.03f;
    tank->GetAction();
    EXPECT_FLOAT_EQ(tank->GetMagic(), c.after);
    EXPECT_FLOAT_EQ(parts.m->fillAmount, c.after / 100);
    EXPECT_FLOAT_EQ(tank->GetEnergy(), 100);
    EXPECT_FLOAT_EQ(parts.e->fillAmount, 1);
    EXPECT_TRUE(tank->CanAction());
    EXPECT_TRUE(Shown(parts.eb));
    EXPECT_TRUE(Shown(parts.mp));
    tank->EndAction();
  }
  // The turn's end hides the energy and magic frames and every buff icon, not the health bar.
  parts.hb->gameObject()->SetActive(true);
  parts.buffs[2]->gameObject()->SetActive(true);
  tank->GetAction();
  tank->EndAction();
  EXPECT_FALSE(tank->CanAction());
  EXPECT_FALSE(Shown(parts.eb));
  EXPECT_FALSE(Shown(parts.mp));
  EXPECT_FALSE(Shown(parts.buffs[2]));
  EXPECT_TRUE(Shown(parts.hb));
}

TEST_F(TankTest, TurnBeforeTheFirstFrameLeavesMagicAtZeroUntilTheFirstFrameFillsIt) {
  TankParts parts;
  auto* tank = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {}, &parts);
  parts.m->fillAmount = 0.42f;
  tank->GetAction();
  EXPECT_FLOAT_EQ(tank->GetMagic(), 0);
  EXPECT_FLOAT_EQ(parts.m->fillAmount, 0.42f);  // left alone: no maximum yet
  rt.Frame(kDt);
  EXPECT_EQ(tank->GetHealth(), 100);
  EXPECT_FLOAT_EQ(tank->GetEnergy(), 100);
  EXPECT_FLOAT_EQ(tank->GetMagic(), 100);
  EXPECT_FLOAT_EQ(tank->GetMaxPower(), 20);
  EXPECT_FLOAT_EQ(tank->GetSpeed(), 2);
}

TEST_F(TankTest, FirstFrameFacesByThePlacedTurnAndDropsAnyOther) {
  auto* right = MakeTank<Robot>("r", "Player", Vec3{0, 0, 0}, Quat::AngleAxis(30, Vec3{0, 0, 1}), {false});
  auto* left =
      MakeTank<Robot>("l", "Enemy", Vec3{3, 0, 0}, kFacingLeft * Quat::AngleAxis(20, Vec3{0, 0, 1}), {false});
  rt.Frame(kDt);
  EXPECT_EQ(right->GetFx(), 1);
  EXPECT_EQ(right->transform()->rotation(), Quat{});
  EXPECT_EQ(left->GetFx(), -1);
  EXPECT_NEAR(Quat::Angle(left->transform()->rotation(), kFacingLeft), 0, 1e-3);
}

struct HitCase {
  const char* layer;
  int damage;
  int health;
  float fill;
  int score;
  bool destroyed;
};

TEST_F(TankTest, ExplosionsHurtAndOnlyEnemiesScore) {
  const HitCase cases[] = {
      {"Enemy", 30, 70, 0.7f, 10, false},
      {"Enemy", 120, 0, 0.0f, 110, true},
      {"Player", 30, 70, 0.7f, 0, false},
  };
  float x = 0;
  for (const HitCase& c : cases) {
    SCOPED_TRACE(std::string(c.layer) + " " + std::to_string(c.damage));
    rt.logs().ClearCaptured();
    MakeGame();
    TankParts parts;
    auto* tank = MakeTank<Robot>("t", c.layer, Vec3{x, 0, 0}, {}, {}, &parts);
    Ref<GameObject> obj = tank->gameObject();
    Ref<Image> fill = parts.h;
    rt.Frame(kDt);
    Explode(Vec3{x, 0, 0}, c.damage);
    ASSERT_TRUE(obj);  // a destroyed tank stays for 2 s
    EXPECT_EQ(tank->GetHealth(), c.health);
    // The health fill, shown by the hit, is the last part of a destroyed tank: gone at once.
    if (c.destroyed) {
      EXPECT_FALSE(fill);
    } else {
      EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
    }
    EXPECT_EQ(game->GetScore(), c.score);
    EXPECT_EQ(EventsOf("destroyed").size(), c.destroyed ? 1u : 0u);
    auto hurt = EventsOf("hurt");
    ASSERT_EQ(hurt.size(), 1u);
    EXPECT_EQ(hurt[0]["damage"], c.damage);
    EXPECT_EQ(hurt[0]["health"], c.health);
    if (c.destroyed) {
      // The destruction's 100 comes before the hit's 10.
      auto scores = EventsOf("score");
      ASSERT_EQ(scores.size(), 2u);
      EXPECT_EQ(scores[0]["add"], 100);
      EXPECT_EQ(scores[1]["add"], 10);
    }
    rt.Destroy(game->gameObject());
    rt.Frame(kDt);  // the next case's controller takes over from a removed one
    x += 10;
  }
}

TEST_F(TankTest, ComputerHealthBarHidesTwoSecondsAfterEachHitAndTheHumansIsLeftAlone) {
  TankParts bot, human;
  auto* robot = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0}, {}, {}, &bot);
  MakeTank<Player>("Player", "Player", Vec3{10, 0, 0}, {}, {}, &human);
  rt.Frame(kDt);
  Explode(Vec3{0, 0, 0}, 10);  // first hit
  EXPECT_TRUE(Shown(bot.hb));
  rt.RunFrames(60);            // about 1 s later
  Explode(Vec3{0, 0, 0}, 10);  // second hit, less than 2 s after the first
  EXPECT_TRUE(Shown(bot.hb));
  EXPECT_TRUE(rt.RunUntil([&] { return !Shown(bot.hb); }, 120));
  // Hidden at the first hit's 2 s, not the second's (about 3.1 s).
  EXPECT_GT(rt.clock().time, 1.9);
  EXPECT_LT(rt.clock().time, 2.5);
  EXPECT_EQ(robot->GetHealth(), 80);

  Explode(Vec3{10, 0, 0}, 10);
  EXPECT_FALSE(Shown(human.hb));
  human.hb->gameObject()->SetActive(true);
  rt.RunFrames(180);
  EXPECT_TRUE(Shown(human.hb));
}

TEST_F(TankTest, HideOfADestroyedTankIsDroppedWithIt) {
  TankParts parts;
  auto* robot = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0}, {}, {}, &parts);
  rt.Frame(kDt);
  Explode(Vec3{0, 0, 0}, 10);
  ASSERT_TRUE(Shown(parts.hb));
  // Keep the frame alive on its own, then remove the tank: its pending hide must not run.
  parts.hb->transform()->SetParent(nullptr);
  rt.Destroy(robot->gameObject());
  rt.RunFrames(180);
  EXPECT_TRUE(Shown(parts.hb));
}

TEST_F(TankTest, DestructionScattersThePartsRemovesTheLastAtOnceAndTheTankAfterTwoSeconds) {
  MakeGame();
  TankParts parts;
  auto* tank = MakeTank<Robot>("bot", "Enemy", Vec3{2, 1, 0}, {}, {}, &parts);
  rt.Frame(kDt);
  Ref<GameObject> root = parts.root, gun = parts.gun, pivot = parts.pivot, muzzle = parts.muzzle,
                  bars = parts.bars, hp = parts.hb->gameObject(), hpFill = parts.h->gameObject(),
                  energy = parts.eb->gameObject();
  Ref<GameObject> body = parts.root->transform().GetChild(0)->gameObject();
  Explode(Vec3{2, 1, 0}, 500);
  EXPECT_EQ(tank->GetHealth(), 0);
  // Depth first, active only: root, body, gun, pivot, muzzle, bars, and the health frame with its
  // fill that the hit has just shown. The fill is last: gone at once.
  EXPECT_FALSE(hpFill);
  ASSERT_TRUE(energy);  // hidden, so not listed: it stays in the bars' tree
  EXPECT_EQ(energy->transform().parent(), &bars->transform());
  for (const Ref<GameObject>& part : {body, gun, pivot, muzzle, bars, hp}) {
    ASSERT_TRUE(part);
    EXPECT_EQ(part->transform().parent(), nullptr) << part->name;
    EXPECT_NE(part->GetComponent<Rigidbody2D>(), nullptr) << part->name;
    EXPECT_NE(part->GetComponent<BoxCollider2D>(), nullptr) << part->name;
  }
  ASSERT_TRUE(root);
  rt.RunFrames(60 * 2 + 10);
  EXPECT_FALSE(root);
  EXPECT_FALSE(gun);
  EXPECT_FALSE(body);
  EXPECT_EQ(game->GetScore(), 110);
}

TEST_F(TankTest, AWreckIsDestroyedOnceWhateverReachesItAfter) {
  // The second and third shells of a triple shot land on a tank the first one destroyed, and the
  // wreck then drops onto the dead line: it is destroyed and paid for once (110).
  MakeGame();
  auto* tank = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0});
  Ref<GameObject> root = tank->gameObject();
  rt.Frame(kDt);
  Explode(Vec3{0, 0, 0}, 100);
  ASSERT_TRUE(root);
  EXPECT_EQ(game->GetScore(), 110);
  auto smokes = [&] {
    size_t n = 0;
    for (GameObject* o : rt.FindWithTag("Untagged")) n += o->name == "smoke";
    return n;
  };
  const size_t smokesAfterKill = smokes();
  const size_t partsLeft = root->transform().childCount();
  StopAllCues();
  Explode(Vec3{0, 0, 0}, 30);
  Explode(Vec3{0, 0, 0}, 30);
  GameObject* line = rt.CreateObject("deadline");
  line->tag = "DeadLine";
  auto* c = line->AddComponent<BoxCollider2D>();
  c->SetSize(Vec2{3, 3});
  c->SetTrigger(true);
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_EQ(EventsOf("destroyed").size(), 1u);
  EXPECT_EQ(EventsOf("hurt").size(), 1u);
  EXPECT_EQ(game->GetScore(), 110);
  EXPECT_FALSE(Playing("boom1"));
  EXPECT_EQ(smokes(), smokesAfterKill) << "no second smoke";
  EXPECT_EQ(root->transform().childCount(), partsLeft) << "the parts scatter once";
}

// The dead line, as the scene has it, under a tank that drops onto it at the next steps.
class DeadLineTest : public TankTest {
 protected:
  void StartBattle() {
    MakeGame();
    human = MakeTank<Player>("Player", "Player", Vec3{-12, 4, 0});
    MakeScheduler(human->gameObject());
    rt.Frame(kDt);  // round 0: the human
    enemy = scheduler->roster()[1]->GetComponent<Tank>();
  }
  void DropOnDeadLine(Tank* t) {
    GameObject* line = rt.CreateObject("deadline");
    line->tag = "DeadLine";
    line->transform().SetPosition(t->transform()->position());
    auto* c = line->AddComponent<BoxCollider2D>();
    c->SetSize(Vec2{3, 3});
    c->SetTrigger(true);
    rt.Frame(0.02f);
    rt.Frame(0.02f);
    ASSERT_EQ(t->GetHealth(), 0);
  }
  // Rounds started within the next `seconds`.
  size_t RoundsWithin(float seconds) {
    const size_t before = TurnOrder().size();
    rt.RunFrames(static_cast<int>(seconds * 60));
    return TurnOrder().size() - before;
  }
  Player* human = nullptr;
  Tank* enemy = nullptr;
};

TEST_F(DeadLineTest, FallInAnotherTanksTurnAsksForNoRound) {
  StartBattle();
  DropOnDeadLine(enemy);
  EXPECT_EQ(EventsOf("fell").size(), 1u);
  EXPECT_EQ(RoundsWithin(8), 0u) << "the human's turn stays open until the human fires";
  EXPECT_TRUE(human->CanAction());
}

TEST_F(DeadLineTest, FallInItsOwnTurnEndsItAndAsksForOneRoundTwoSecondsLater) {
  StartBattle();
  DropOnDeadLine(human);
  EXPECT_FALSE(human->CanAction());
  EXPECT_EQ(scheduler->pendingRounds(), 1);
  rt.RunFrames(115);  // just short of 2 s
  EXPECT_EQ(TurnOrder().size(), 1u);
  // One round at 2 s; the tank's removal at the same time adds no second one.
  EXPECT_EQ(RoundsWithin(8), 1u);
  EXPECT_EQ(TurnOrder(), (std::vector<int>{0, 1}));
}

TEST_F(DeadLineTest, FallAfterItsOwnShotLeavesTheShotsRoundAlone) {
  StartBattle();
  human->OpenFire();
  DropOnDeadLine(human);
  EXPECT_EQ(scheduler->pendingRounds(), 1);
  EXPECT_EQ(RoundsWithin(10), 1u);
}

TEST_F(TankTest, BoundStopsTheDriving) {
  auto* robot = MakeTank<Robot>("bot", "Enemy", Vec3{0, 0, 0});
  rt.Frame(kDt);
  // A seed whose wander drives.
  uint64_t seed = 1;
  for (;; ++seed) {
    rt.random().Seed(seed);
    if (Robot::ChooseWander(false, 0) != 0) break;
  }
  rt.random().Seed(seed);
  robot->GetAction();
  rt.Frame(kDt);
  ASSERT_NE(robot->GetHv().x, 0);
  GameObject* bound = rt.CreateObject("bound");
  bound->tag = "Bound";
  auto* c = bound->AddComponent<BoxCollider2D>();
  c->SetTrigger(true);
  c->SetSize(Vec2{3, 3});
  // Whatever the wander drew, the bound sets it to 0.
  rt.Frame(0.02f);
  rt.Frame(0.02f);
  EXPECT_EQ(robot->GetHv().x, 0);
}

// ---------------------------------------------------------------- buffs and shots

struct BuffCase {
  float magic;
  int buff;
  bool inTurn;
  bool ok;
  float magicAfter;
  int icon;  // index shown, or -1
};

TEST_F(TankTest, BuffPurchasePaysWhenMagicSufficesAndQueuesOnlyInTurn) {
  const BuffCase cases[] = {
      {10, 1, true, true, 0, 0},       // exactly the cost is enough
      {40, 2, true, false, 40, -1},    // too little: refused, nothing spent
      {100, 3, false, false, 50, -1},  // outside the turn: paid, nothing queued
      {100, 4, true, true, 50, 3},
      {100, 0, true, false, 100, -1},  // ids outside 1..4 buy nothing and cost nothing
      {100, 5, true, false, 100, -1},
  };
  for (const BuffCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.buff) + " with " + std::to_string(c.magic));
    TankParts parts;
    auto* tank = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {false}, &parts);
    rt.Frame(kDt);
    if (c.inTurn) tank->GetAction();
    tank->SetMagicForTest(c.magic);
    EXPECT_EQ(tank->SetBulletBuff(c.buff), c.ok);
    EXPECT_FLOAT_EQ(tank->GetMagic(), c.magicAfter);
    EXPECT_EQ(tank->GetBulletBuffs().size(), c.ok ? 1u : 0u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(parts.buffs[i]), i == c.icon) << i;
    auto logged = EventsOf("buff");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back()["ok"], c.ok);
    EXPECT_EQ(logged.back()["buff"], c.buff);
    rt.Destroy(tank->gameObject());
    rt.Frame(kDt);
  }
}

class ShotTest : public TankTest {
 protected:
  // Every shell in the world, by template name, with the angle of its nose in degrees.
  std::vector<GameObject*> Shells() {
    std::vector<GameObject*> out;
    for (auto& o : rt.objects())
      if (o->CompareTag("Bullet") && !o->destroyRequested()) out.push_back(o.get());
    return out;
  }
  static float Nose(GameObject* o) {
    Vec3 r = o->transform().right();
    return std::atan2(r.y, r.x) * kRad2Deg;
  }
};

TEST_F(ShotTest, TripleSpecialShotFansThreeCopiesAboveAndBelowTheBarrel) {
  MakeCamera();
  for (bool left : {false, true}) {
    SCOPED_TRACE(left ? "facing left" : "facing right");
    auto* tank = MakeTank<Player>("Player", "Enemy", Vec3{0, 0, 0}, left ? kFacingLeft : Quat{}, {false});
    rt.Frame(kDt);
    tank->GetAction();
    // Raise the gun 20 degrees (counterclockwise on screen when facing right).
    tank->GetGun()->RotateAround(tank->GetGunTurnPoint()->position(), Vec3{0, 0, 1}, left ? -20.f : 20.f);
    ASSERT_TRUE(tank->SetBulletBuff(1));
    ASSERT_TRUE(tank->SetBulletBuff(3));
    tank->SetPowerForTest(12);
    tank->OpenFire();
    auto shells = Shells();
    ASSERT_EQ(shells.size(), 3u);
    const float barrel = left ? 160 : 20;  // world angle of the barrel
    const float up = left ? -1 : 1;        // which way "above" turns the world angle
    const float want[] = {barrel, barrel + 10 * up, barrel - 10 * up};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      GameObject* s = shells[k];
      EXPECT_EQ(s->name, "skill1");
      EXPECT_EQ(s->layer, Layers::NameToLayer("Enemy"));
      EXPECT_NEAR(Nose(s), want[k], 1e-3);
      Vec3 r = s->transform().right();
      EXPECT_NEAR(s->GetComponent<Rigidbody2D>()->velocity().x, r.x * 12, 1e-4);
      EXPECT_NEAR(s->GetComponent<Rigidbody2D>()->velocity().y, r.y * 12, 1e-4);
      EXPECT_NEAR(s->GetComponent<Bullet>()->velocity.x, r.x * 12, 1e-4);
      EXPECT_NEAR(s->GetComponent<Bullet>()->velocity.y, r.y * 12, 1e-4);
    }
    // The camera jumps along with the middle shell.
    EXPECT_EQ(camera->GetFollowed(), &shells[0]->transform());
    EXPECT_FALSE(camera->IsSmooth());
    auto shot = EventsOf("shot").back();
    EXPECT_EQ(shot["count"], 3);
    EXPECT_FLOAT_EQ(shot["power"].get<float>(), 12);
    for (GameObject* s : shells) rt.Destroy(s);
    rt.Destroy(tank->gameObject());
    rt.Frame(kDt);
  }
}

TEST_F(ShotTest, LastSpecialBoughtWinsAndTheShotResetsTheTurn) {
  MakeCamera();
  auto* tank = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {false});
  MakeGame();
  MakeScheduler(tank->gameObject(), 1, 0);
  rt.Frame(kDt);  // the human's turn
  ASSERT_TRUE(tank->CanAction());
  ASSERT_TRUE(tank->SetBulletBuff(2));
  ASSERT_TRUE(tank->SetBulletBuff(4));
  EXPECT_FLOAT_EQ(tank->GetMagic(), 0);  // 100 + 30 capped at 100, minus 50 twice
  for (int i = 0; i < 30; ++i) {
    tank->Charge();
  }
  tank->OpenFire();
  auto shells = Shells();
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(shells[0]->name, "skill2");
  EXPECT_TRUE(tank->GetBulletBuffs().empty());
  EXPECT_FLOAT_EQ(tank->GetPower(), 0);
  EXPECT_FLOAT_EQ(tank->GetPowerAdd(), 10);
  EXPECT_FLOAT_EQ(tank->powerBar->fillAmount, 0);
  EXPECT_FALSE(tank->CanAction());
  // Once per turn: the second call fires nothing.
  tank->OpenFire();
  EXPECT_EQ(Shells().size(), 1u);
  EXPECT_EQ(EventsOf("shot").size(), 1u);
  // The next round starts 5 s after the shot.
  rt.RunFrames(5 * 60 - 10);
  EXPECT_EQ(TurnOrder().size(), 1u);
  rt.RunFrames(20);
  EXPECT_EQ(TurnOrder().size(), 2u);
}

TEST_F(ShotTest, ShotAtZeroPowerLeavesTheMuzzleStill) {
  auto* tank = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  tank->GetAction();
  tank->OpenFire();
  auto shells = Shells();
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(shells[0]->name, "shell");
  Vec3 m = tank->GetMuzzle()->position(), p = shells[0]->transform().position();
  EXPECT_NEAR(p.x, m.x, 1e-5);
  EXPECT_NEAR(p.y, m.y, 1e-5);
  EXPECT_EQ(shells[0]->GetComponent<Rigidbody2D>()->velocity(), Vec2(0, 0));
}

// Smoke puffs: at the muzzle when firing, where the tank stood when destroyed; unrotated, gone
// after 0.3 s.
TEST_F(ShotTest, SmokeRisesAtTheMuzzleOnFiringAndWhereTheTankIsDestroyed) {
  MakeGame();
  auto* tank = MakeTank<Robot>("bot", "Enemy", Vec3{3, 1, 0}, kFacingLeft);
  rt.Frame(kDt);
  auto smokes = [&] {
    std::vector<Ref<GameObject>> out;
    for (auto& o : rt.objects())
      if (o->name == "smoke" && !o->destroyRequested()) out.push_back(o.get());
    return out;
  };
  tank->GetAction();
  const Vec3 muzzle = tank->GetMuzzle()->position();
  tank->OpenFire();
  auto puffs = smokes();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_NEAR(puffs[0]->transform().position().x, muzzle.x, 1e-5);
  EXPECT_NEAR(puffs[0]->transform().position().y, muzzle.y, 1e-5);
  EXPECT_EQ(puffs[0]->transform().rotation(), Quat{});
  rt.RunFrames(15);  // 0.25 s
  EXPECT_TRUE(puffs[0]);
  rt.RunFrames(6);
  EXPECT_FALSE(puffs[0]);

  const Vec3 at = tank->transform()->position();
  Explode(at, 100);
  puffs = smokes();
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_NEAR(puffs[0]->transform().position().x, at.x, 1e-5);
  EXPECT_NEAR(puffs[0]->transform().position().y, at.y, 1e-5);
  EXPECT_EQ(puffs[0]->transform().rotation(), Quat{});
  rt.RunFrames(18);
  EXPECT_FALSE(puffs[0]);
}

TEST_F(TankTest, ChargeSwingsBetweenZeroAndTopAndOnlyInTurn) {
  auto* tank = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {false});
  rt.Frame(kDt);
  tank->Charge();
  EXPECT_FLOAT_EQ(tank->GetPower(), 0);  // not its turn
  tank->GetAction();
  int framesToTop = 0;
  while (tank->GetPower() < 20 && framesToTop < 1000) {
    tank->Charge();
    ++framesToTop;
  }
  EXPECT_NEAR(framesToTop, 120, 1);   // about 2 s at 60 frames per second
  EXPECT_LT(tank->GetPowerAdd(), 0);  // turned round
  EXPECT_NEAR(tank->powerBar->fillAmount, tank->GetPower() / 20, 1e-6);
  float top = tank->GetPower();
  tank->Charge();
  EXPECT_LT(tank->GetPower(), top);
  int framesToBottom = 0;
  while (tank->GetPower() > 0 && framesToBottom < 1000) {
    tank->Charge();
    ++framesToBottom;
  }
  EXPECT_NEAR(framesToBottom, 119, 2);
  EXPECT_GT(tank->GetPowerAdd(), 0);  // and up again
  tank->Charge();
  EXPECT_GT(tank->GetPower(), -1e-3f);
}

}  // namespace
}  // namespace hf::test
