/*
 * Checks the battle controller: buff buttons and their counts, score, choice of ground, and its
 * life across scene changes. Battle() builds it with a human tank, whose GetAction and EndAction
 * open and close the turn in which buttons refresh and buffs can be bought. Counts are read from
 * the button labels, magic and bought buffs from the tank, and logged events confirm the rest.
 * Game::instance is shared by the whole process, so several tests follow who holds it.
 */
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "frontend/data_manager.h"
#include "frontend/scene_names.h"
#include "platform/ads/ads.h"

namespace hf::test {
namespace {

class GameTest : public BattleTest {
 protected:
  // The controller with the human's tank wired in, after the first frame.
  Player* Battle(std::vector<std::string> counts) {
    // One label text per buff button, in order. The tank is wired in before the frame so that the
    // controller's first steps already find it.
    MakeGame(std::move(counts));
    auto* p = MakeTank<Player>("Player", "Player", Vec3{0, 0, 0}, {}, {false});
    game->player = p->transform();
    rt.Frame(kDt);
    return p;
  }
  // Takes an index from 0, while ButtonBuffClick takes a buff number from 1: buff 2 is button 1.
  bool Enabled(int i) const { return game->buffButtons[i]->interactable; }
};

TEST_F(GameTest, CrateAddsOneToEveryCountAndTheNextHumanTurnEnablesThem) {
  Player* p = Battle({"0", "2", "0", "5"});
  // Enabled by hand to show that the crate leaves button states alone in both directions: this one
  // stays on, the others stay off although their counts are now above 0.
  game->buffButtons[3]->interactable = true;
  game->ReplenishBuff();
  EXPECT_EQ(Label(game->buffButtons[0]), "1");
  EXPECT_EQ(Label(game->buffButtons[1]), "3");
  EXPECT_EQ(Label(game->buffButtons[3]), "6");
  EXPECT_FALSE(Enabled(0));  // no state changes until the turn
  EXPECT_FALSE(Enabled(1));
  EXPECT_TRUE(Enabled(3));
  p->GetAction();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Enabled(i)) << i;
}

TEST_F(GameTest, TripleShotButtonSpendsItsCountAndStaysGreyedAtZero) {
  Player* p = Battle({"1", "1", "1", "1"});
  p->GetAction();
  ASSERT_TRUE(Enabled(0));
  game->ButtonBuffClick(1);
  EXPECT_EQ(Label(game->buffButtons[0]), "0");
  EXPECT_FALSE(Enabled(0));
  p->EndAction();
  // A new turn enables only buttons whose count is above 0, so the one spent down to 0 stays grey.
  p->GetAction();  // the next human turn
  EXPECT_FALSE(Enabled(0));
}

TEST_F(GameTest, SpecialShellButtonWorksTwiceWithAHundredMagicAndKeepsItsCount) {
  Player* p = Battle({"1", "1", "1", "1"});
  p->GetAction();
  // Each press costs 50 magic, so two use up the full 100. Unlike the triple shot, this buff
  // leaves its count at 1 and its button enabled.
  game->ButtonBuffClick(2);
  game->ButtonBuffClick(2);
  EXPECT_EQ(p->GetBulletBuffs(), (std::vector<int>{2, 2}));
  EXPECT_FLOAT_EQ(p->GetMagic(), 0);
  EXPECT_TRUE(Enabled(1));
  EXPECT_EQ(Label(game->buffButtons[1]), "1");
  // A third: too little magic, nothing spent, nothing changes.
  game->ButtonBuffClick(1);
  EXPECT_EQ(Label(game->buffButtons[0]), "1");
  EXPECT_TRUE(Enabled(0));
}

TEST_F(GameTest, BuffPressedOutsideTheHumansTurnChangesNothing) {
  // The buttons stay enabled through the computer tanks' turns; a press then buys nothing and
  // costs nothing: no magic, no count, no cue.
  Player* p = Battle({"1", "1", "1", "1"});
  // Forced on, because no human turn has begun that would enable them.
  for (Ref<Button>& b : game->buffButtons) b->interactable = true;
  for (int buff : {1, 3}) {
    SCOPED_TRACE(buff);
    game->ButtonBuffClick(buff);
    EXPECT_FLOAT_EQ(p->GetMagic(), 100);
    EXPECT_TRUE(p->GetBulletBuffs().empty());
    EXPECT_EQ(Label(game->buffButtons[buff - 1]), "1");
    EXPECT_TRUE(Enabled(buff - 1));
    EXPECT_FALSE(Playing("error") || Playing("buff"));
  }
  // In the turn the same presses buy as the Parts say.
  p->GetAction();
  game->ButtonBuffClick(1);
  game->ButtonBuffClick(3);
  // The two buffs cost 60 together, leaving 40 of the 100.
  EXPECT_FLOAT_EQ(p->GetMagic(), 40);
  EXPECT_EQ(p->GetBulletBuffs(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Label(game->buffButtons[0]), "0");
}

TEST_F(GameTest, BuffForADestroyedTankDoesNothing) {
  Player* p = Battle({"1", "1", "1", "1"});
  rt.Destroy(p->gameObject());
  // Lets the removal finish, so the controller's reference to the tank is empty when the button is
  // pressed. From here p must not be used.
  rt.Frame(kDt);
  game->ButtonBuffClick(1);
  EXPECT_EQ(Label(game->buffButtons[0]), "1");
  EXPECT_TRUE(EventsOf("buff").empty());
}

TEST_F(GameTest, ScoreLabelReadsScoreColonAndTheSum) {
  Battle({"1"});
  game->AddScore(10);
  game->AddScore(100);
  EXPECT_EQ(game->GetScore(), 110);
  EXPECT_EQ(game->score_text->text, "SCORE:110");
  auto scores = EventsOf("score");
  ASSERT_EQ(scores.size(), 2u);
  // The event carries the running sum, 10 + 100, not the 100 just added.
  EXPECT_EQ(scores[1]["score"], 110);
}

TEST_F(GameTest, BattleShowsTheGroundTheMenuChoseOrGroundZero) {
  // The pass without a menu has to come first, since the DataManager made in the second pass is
  // not removed by the loop.
  for (int map : {-1, 1}) {  // -1: no menu
    SCOPED_TRACE(map);
    if (map >= 0) {
      rt.CreateObject("DataManager")->AddComponent<DataManager>();
      rt.Frame(kDt);
      DataManager::instance->mapNum = map;
    }
    GameObject* g0 = rt.CreateObject("ground0");
    GameObject* g1 = rt.CreateObject("ground1");
    g0->SetActive(false);
    g1->SetActive(false);
    MakeGame();
    // Set before the frame, because the controller shows its ground in its first steps.
    game->grounds = {g0, g1};
    rt.Frame(kDt);
    EXPECT_EQ(g0->activeSelf(), map < 0);
    EXPECT_EQ(g1->activeSelf(), map == 1);
    // Without this the next pass's controller would find this one in place and remove itself.
    rt.Destroy(game->gameObject());
    rt.Frame(kDt);
  }
}

TEST_F(GameTest, GameOverKeepsTheControllerIntoTheResultsScene) {
  rt.RegisterScene(kResultsScene, "results", [](Runtime& r) { r.CreateObject("results"); });
  Battle({"1"});
  game->AddScore(30);
  // Held to prove that the very same controller arrives in the results scene, not a new one with a
  // copied score.
  Ref<Game> before = Game::instance;
  game->GameOver(true);
  EXPECT_TRUE(game->isWin);
  rt.Frame(kDt);
  EXPECT_EQ(rt.currentScene(), kResultsScene);
  ASSERT_TRUE(Game::instance);
  EXPECT_EQ(Game::instance.get(), before.get());
  EXPECT_EQ(Game::instance->GetScore(), 30);
  auto over = EventsOf("gameover");
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["score"], 30);
}

TEST_F(GameTest, HomeRemovesTheControllerAndTheNextBattlesTakesOver) {
  rt.RegisterScene(kMenuScene, "menu", [](Runtime& r) { r.CreateObject("menu"); });
  Battle({"1"});
  Ads::ClearRequests();
  game->BackHome();
  ASSERT_EQ(Ads::requests().size(), 1u);
  EXPECT_EQ(Ads::requests()[0], AdKind::Interstitial);
  rt.Frame(kDt);
  EXPECT_EQ(rt.currentScene(), kMenuScene);
  EXPECT_FALSE(Game::instance);
  MakeGame();
  EXPECT_EQ(Game::instance.get(), game);
}

TEST_F(GameTest, SecondControllerRemovesItselfAndLeavesTheFirst) {
  Battle({"1"});
  Game* first = game;
  GameObject* g = rt.CreateObject("ground");
  // With no DataManager present, a controller that ran its opening steps in full would show ground
  // zero, which is this object. It starts hidden so that any such showing would be seen.
  g->SetActive(false);
  GameObject* o = rt.CreateObject("Game2");
  Ref<GameObject> second = o;
  auto* dup = o->AddComponent<Game>();
  dup->grounds = {g};
  rt.Frame(kDt);
  EXPECT_FALSE(second);
  EXPECT_EQ(Game::instance.get(), first);
  EXPECT_FALSE(g->activeSelf());  // the newcomer showed nothing on its way out
}

}  // namespace
}  // namespace hf::test
