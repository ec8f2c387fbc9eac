#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "frontend/data_manager.h"
#include "platform/physics/box_collider2d.h"
#include "shells/explosion.h"

namespace hf::test {
namespace {

class RoundTest : public BattleTest {
 protected:
  // A battle of `tanks` tanks, set up as the menu would, with its first frame run.
  void StartBattle(int tanks) {
    MakeGame();
    MakeCamera();
    if (tanks != 4) {
      GameObject* d = rt.CreateObject("DataManager");
      d->AddComponent<DataManager>();
      rt.Frame(kDt);  // its first frame sets 4
      DataManager::instance->playerNum = tanks;
    }
    human = MakeTank<Player>("Player", "Player", Vec3{-12, 4, 0});
    MakeScheduler(human->gameObject());
    rt.Frame(kDt);
  }
  GameObject* Entry(size_t i) const { return scheduler->roster().at(i).get(); }

  Player* human = nullptr;
};

struct OrderCase {
  int tanks;
  std::vector<std::string> layers;  // roster order
  std::vector<float> xs;            // where each roster entry was placed
};

class RosterTest : public RoundTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RosterTest, RosterAlternatesEnemiesAndAlliesAndTurnsGoRoundInRosterOrder) {
  const OrderCase& c = GetParam();
  StartBattle(c.tanks);
  EXPECT_EQ(CountDebug(std::to_string(c.tanks - 1)), 1);  // the number of computer tanks
  if (c.tanks == 1) {
    // A lone human has no enemy: the first round start wins the battle, and the human still
    // got that turn before the results scene replaced everything.
    EXPECT_EQ(TurnOrder(), std::vector<int>{0});
    auto over = EventsOf("gameover");
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0]["won"], true);
    EXPECT_TRUE(game->isWin);
    return;
  }
  ASSERT_EQ(scheduler->roster().size(), c.layers.size());
  EXPECT_EQ(scheduler->playerNum(), c.tanks);
  for (size_t i = 0; i < c.layers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Layers::LayerToName(Entry(i)->layer), c.layers[i]);
    EXPECT_FLOAT_EQ(Entry(i)->transform().position().x, c.xs[i]);
    EXPECT_EQ(Entry(i)->GetComponent<Tank>()->rosterIndex, static_cast<int>(i));
    // Enemies face left, allies and the human right.
    EXPECT_EQ(Entry(i)->transform().rotation().y != 0, c.layers[i] == "Enemy");
  }
  // The first turn went to the human at once; then one turn per round start, in roster order.
  for (int i = 0; i < c.tanks; ++i) scheduler->BeginRound();
  std::vector<int> want;
  for (int i = 0; i <= c.tanks; ++i) want.push_back(i % c.tanks);
  EXPECT_EQ(TurnOrder(), want);
  auto rounds = EventsOf("round");
  EXPECT_EQ(rounds[0]["round"], 0);
  EXPECT_EQ(rounds[0]["layer"], "Player");
  EXPECT_EQ(rounds[0]["kind"], "Player");
  EXPECT_EQ(CountDebug("第0回合"), 1);
  EXPECT_EQ(rounds[1]["round"], 1);
  EXPECT_EQ(rounds[1]["layer"], "Enemy");
  EXPECT_EQ(rounds[1]["kind"], "Robot");
  EXPECT_TRUE(EventsOf("gameover").empty());
}

INSTANTIATE_TEST_SUITE_P(
    TankCounts, RosterTest,
    ::testing::Values(OrderCase{1, {"Player"}, {-12}}, OrderCase{2, {"Player", "Enemy"}, {-12, 16}},
                      OrderCase{4, {"Player", "Enemy", "Player", "Enemy"}, {-12, 16, -15, 13}},
                      OrderCase{5, {"Player", "Enemy", "Player", "Enemy", "Player"}, {-12, 16, -15, 13, -9}}),
    [](const auto& info) { return std::to_string(info.param.tanks) + "Tanks"; });

TEST_F(RoundTest, DestroyedTankIsDroppedWhenItsTurnComesAndTheOrderShifts) {
  StartBattle(4);                                       // round 0: human
  for (int i = 0; i < 4; ++i) scheduler->BeginRound();  // rounds 1..4: e0, a0, e1, human
  ASSERT_EQ(TurnOrder(), (std::vector<int>{0, 1, 2, 3, 0}));
  GameObject* e0 = Entry(1);
  rt.Destroy(e0);
  rt.Frame(kDt);
  ASSERT_EQ(scheduler->roster().size(), 4u);  // stays listed, as absent, until a round lands on it

  for (int i = 0; i < 3; ++i) scheduler->BeginRound();  // rounds 5, 6, 7
  EXPECT_EQ(TurnOrder(), (std::vector<int>{0, 1, 2, 3, 0, 3, 0, 2}));
  EXPECT_EQ(scheduler->roster().size(), 3u);
  EXPECT_EQ(scheduler->playerNum(), 3);
  EXPECT_EQ(CountDebug("第0回合"), 1);
  EXPECT_EQ(CountDebug("第5回合"), 2);  // written again after the removal
  EXPECT_EQ(scheduler->round(), 8);
}

// An explosion of `damage` reaching `tank`, as the physics would report it.
void Blast(Runtime& rt, Tank* tank, int damage) {
  GameObject* e = rt.CreateObject("explosion");
  e->tag = "Explosion";
  auto* c = e->AddComponent<BoxCollider2D>();
  c->SetTrigger(true);
  e->AddComponent<Explosion>()->damage = damage;
  tank->OnTriggerEnter(*c);
}

TEST_F(RoundTest, AWreckNotYetRemovedGetsNoTurnAndCountsForNoSide) {
  StartBattle(2);  // human and enemy 0; round 0 went to the human
  Tank* e0 = Entry(1)->GetComponent<Tank>();
  Blast(rt, e0, 200);
  ASSERT_TRUE(e0->wrecked());
  ASSERT_NE(Entry(1), nullptr) << "its object stays for 2 s";
  scheduler->BeginRound();  // lands on the wreck
  EXPECT_EQ(TurnOrder(), (std::vector<int>{0, 0}));
  EXPECT_EQ(scheduler->roster().size(), 1u);
  auto over = EventsOf("gameover");
  ASSERT_EQ(over.size(), 1u) << "with its only enemy a wreck, the battle is won";
  EXPECT_EQ(over[0]["won"], true);
}

TEST_F(RoundTest, ATankRemovedDuringItsOwnTurnAsksForTheNextRound) {
  StartBattle(4);  // the human's turn, no round asked for yet
  ASSERT_EQ(scheduler->pendingRounds(), 0);
  rt.Destroy(human->gameObject());
  rt.RunFrames(3, kDt);
  EXPECT_EQ(TurnOrder(), (std::vector<int>{0, 1})) << "the battle goes on with enemy 0";

  // A tank removed in its turn after it has already asked for a round asks for no more.
  Tank* e0 = Entry(1)->GetComponent<Tank>();  // in its turn now
  scheduler->WaitForRound(5);
  rt.Destroy(e0->gameObject());
  rt.RunFrames(3, kDt);
  EXPECT_EQ(scheduler->pendingRounds(), 1);
}

TEST_F(RoundTest, EveryFifthRoundStartSendsAPlaneFromEitherEdge) {
  StartBattle(2);
  auto planes = [&] {
    std::vector<GameObject*> out;
    for (auto& o : rt.objects())
      if (o->name == "plane" && !o->destroyRequested()) out.push_back(o.get());
    return out;
  };
  for (int i = 0; i < 3; ++i) scheduler->BeginRound();  // 4 round starts
  EXPECT_TRUE(planes().empty());
  scheduler->BeginRound();  // the fifth
  ASSERT_EQ(planes().size(), 1u);
  for (int i = 0; i < 4; ++i) scheduler->BeginRound();
  EXPECT_EQ(planes().size(), 1u);
  scheduler->BeginRound();  // the tenth
  auto all = planes();
  ASSERT_EQ(all.size(), 2u);
  for (GameObject* p : all) {
    float x = p->transform().position().x;
    EXPECT_TRUE(x == -20 || x == 20) << x;
    EXPECT_FLOAT_EQ(p->transform().position().y, 4);
    // From the right it flies left: turned half a turn about the vertical axis.
    EXPECT_EQ(x > 0, p->transform().rotation().y != 0);
  }
  auto logged = EventsOf("plane");
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0]["x"].get<float>(), all[0]->transform().position().x);
}

TEST_F(RoundTest, LastEnemyGoneEndsTheBattleYetThePickedTankStillGetsItsTurn) {
  StartBattle(2);
  Ref<GameObject> enemy = Entry(1);
  rt.Destroy(enemy.get());
  rt.Frame(kDt);
  human->EndAction();
  scheduler->BeginRound();  // round 1 lands on the destroyed enemy, drops it, picks the human
  auto over = EventsOf("gameover");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["won"], true);
  EXPECT_TRUE(game->isWin);
  EXPECT_TRUE(rt.sceneLoadPending());
  EXPECT_TRUE(human->CanAction());
  EXPECT_EQ(TurnOrder(), (std::vector<int>{0, 0}));
}

TEST_F(RoundTest, HumanSideLosesOnlyWhenItsLastTankIsGone) {
  StartBattle(4);
  rt.Destroy(human->gameObject());
  rt.Frame(kDt);
  scheduler->BeginRound();  // the human's entry is not on this round's index
  EXPECT_TRUE(EventsOf("gameover").empty());
  rt.Destroy(Entry(2));  // the ally
  rt.Frame(kDt);
  scheduler->BeginRound();
  auto over = EventsOf("gameover");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["won"], false);
}

TEST_F(RoundTest, EmptiedRosterEndsTheBattleAsLostAndPicksNoOne) {
  StartBattle(2);
  rt.Destroy(human->gameObject());
  rt.Destroy(Entry(1));
  rt.Frame(kDt);
  const size_t turns = TurnOrder().size();
  scheduler->BeginRound();
  EXPECT_TRUE(scheduler->roster().empty());
  EXPECT_EQ(TurnOrder().size(), turns);
  // No enemy (won) and no human side (lost) at once: the loss stands, and the battle ends once.
  auto over = EventsOf("gameover");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["won"], false);
  EXPECT_FALSE(game->isWin);
  EXPECT_EQ(scheduler->round(), 1);
}

TEST_F(RoundTest, EachRequestForARoundStartsOneAfterItsDelay) {
  StartBattle(4);
  scheduler->WaitForRound(5);
  scheduler->WaitForRound(2);  // a tank on the dead line during the turn
  rt.RunFrames(115);           // just short of 2 s
  EXPECT_EQ(TurnOrder().size(), 1u);
  rt.RunFrames(10);
  EXPECT_EQ(TurnOrder().size(), 2u);
  rt.RunFrames(185);  // past 5 s
  EXPECT_EQ(TurnOrder(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace hf::test
