// Hot-seat battles: several people on one device, each with a tank of the Player kind, buff counts
// and a score of their own; and the single-player battle left exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/autoplay_pilot.h"
#include "battle/game.h"
#include "battle/hotseat_plan.h"
#include "battle/player.h"
#include "battle/player_manager.h"
#include "battle/robot.h"
#include "battle/tank.h"
#include "battle_rules/battle_rules.h"
#include "frontend/data_manager.h"
#include "frontend/person_names.h"
#include "frontend/scene_names.h"
#include "frontend/texts.h"
#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input_injector.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widget.h"
#include "scenes/battle_scene.h"
#include "scenes/battle_templates.h"
#include "scenes/scenes.h"
#include "shells/explosion.h"
#include "shells/shell_buffs.h"
#include "support/headless_game.h"
#include "support/temp_dir.h"

namespace hf {
namespace {

using nlohmann::json;
using Sides = std::array<int, 4>;
constexpr Sides kAlternate{0, 1, 0, 1};

// ---------------------------------------------------------------- the plan

TEST(HotseatPlan, PeopleTakeTheFirstPlacesOfTheirSideAndTheRosterGrowsToFitThem) {
  struct Case {
    int people;
    Sides sides;
    int computers;
    int tanks;
    std::vector<int> places;
  };
  for (const Case& c : {Case{2, kAlternate, 0, 2, {0, 1}}, Case{3, kAlternate, 0, 3, {0, 1, 2}},
                        Case{4, kAlternate, 0, 4, {0, 1, 2, 3}}, Case{2, kAlternate, 3, 5, {0, 1}},
                        Case{4, kAlternate, 9, 7, {0, 1, 2, 3}},    // held to the 7 tanks a battle allows
                        Case{2, {0, 0, 0, 0}, 0, 3, {0, 2}},        // together: a computer enemy at place 1
                        Case{4, {0, 0, 0, 0}, 0, 7, {0, 2, 4, 6}},  // all four on one side
                        Case{4, {1, 1, 1, 1}, 0, 6, {0, 1, 3, 5}},  // person 1 always plays place 0
                        Case{3, {0, 1, 1, 0}, 1, 4, {0, 1, 3}}}) {
    SCOPED_TRACE(std::to_string(c.people) + " people, " + std::to_string(c.computers) + " computers");
    const HotseatPlan plan = HotseatPlan::Make(c.people, c.sides, c.computers);
    EXPECT_EQ(plan.tanks, c.tanks);
    EXPECT_EQ(plan.placeOf, c.places);
    int people = 0;
    for (int p = 0; p < plan.tanks; ++p) {
      if (plan.personAt[p] == 0) continue;
      ++people;
      EXPECT_EQ(HotseatPlan::SideOfPlace(p), plan.personAt[p] == 1 ? 0 : (c.sides[plan.personAt[p] - 1] ? 1 : 0));
    }
    EXPECT_EQ(people, c.people);
  }
}

// ---------------------------------------------------------------- the battle scene

// The battle scene as the program builds it, with the match settings of a hot-seat battle.
struct HotseatWorld {
  HotseatWorld(int people, Sides sides = kAlternate, int computers = 0) {
    SettingsStore::ConfigureInMemory();  // the best score of this world only
    test::PrepareHeadlessGame(rt);
    {
      GameObject* o = rt.CreateObject("DataManager");
      Runtime::BuildScope scope(rt);
      dm = o->AddComponent<DataManager>();
    }
    dm->hotseatPeople = people;
    dm->hotseatSides = sides;
    dm->hotseatComputers = computers;
    rt.LoadSceneNow(kBattleScene);
    rt.RunFrames(1);
  }

  PlayerManager& pm() { return *PlayerManager::instance; }
  Game& game() { return *Game::instance; }
  Tank* TankAt(int place) { return pm().roster()[static_cast<size_t>(place)]->GetComponent<Tank>(); }
  Player* PersonTank(int person) {
    for (const auto& p : game().people())
      if (p.number == person) return p.tank ? p.tank->gameObject()->GetComponent<Player>() : nullptr;
    return nullptr;
  }
  const Game::Person& Person(int number) {
    for (const auto& p : game().people())
      if (p.number == number) return p;
    throw std::runtime_error("no such person");
  }
  Button* BuffButton(int buff) { return game().buffButtons[static_cast<size_t>(buff - 1)].get(); }
  std::string BuffLabel(int buff) {
    return BuffButton(buff)->gameObject()->GetComponentInChildren<Text>(true)->text;
  }
  void Tap(Key k) {
    InputInjector::KeyDown(k);
    rt.RunFrames(1);
    InputInjector::KeyUp(k);
    rt.RunFrames(1);
  }
  bool HandOverShown() {
    GameObject* o = rt.Find(control::kHandOverPanel);
    return o && o->activeInHierarchy();
  }
  // The next person takes the device: a tap on the hand-over screen.
  void TakeDevice() {
    ASSERT_TRUE(HandOverShown());
    rt.RunFrames(1);  // laid out
    InputInjector::PointerDown(9, Vec2{640, 600});
    rt.RunFrames(1);
    InputInjector::PointerUp(9);
    rt.RunFrames(1);
    ASSERT_FALSE(HandOverShown());
    ASSERT_FALSE(Time::IsPaused());
  }
  // Fires the tank in turn through the Space key and waits for the next round.
  void FireAndWaitForNextRound() {
    const int round = pm().round();
    InputInjector::KeyDown(Key::Space);
    rt.RunFrames(20);
    InputInjector::KeyUp(Key::Space);
    ASSERT_TRUE(rt.RunUntil([&] { return pm().round() > round; }, 60 * 8));
  }

  Runtime rt;
  DataManager* dm = nullptr;
};

TEST(HotseatBattle, RosterPutsPeopleInTheirPlacesWithThePlayerKind) {
  struct Case {
    int people;
    Sides sides;
    int computers;
  };
  for (const Case& c : {Case{2, kAlternate, 0}, Case{3, kAlternate, 0}, Case{4, kAlternate, 0},
                        Case{2, kAlternate, 2}, Case{4, kAlternate, 3}, Case{2, {0, 0, 0, 0}, 1}}) {
    SCOPED_TRACE(std::to_string(c.people) + " people, " + std::to_string(c.computers) + " computers");
    HotseatWorld w(c.people, c.sides, c.computers);
    const HotseatPlan plan = HotseatPlan::Make(c.people, c.sides, c.computers);
    ASSERT_EQ(static_cast<int>(w.pm().roster().size()), plan.tanks);
    EXPECT_EQ(w.pm().playerNum(), plan.tanks);
    EXPECT_EQ(static_cast<int>(w.game().people().size()), c.people);
    for (int place = 0; place < plan.tanks; ++place) {
      GameObject* o = w.pm().roster()[static_cast<size_t>(place)].get();
      ASSERT_NE(o, nullptr);
      const int person = plan.personAt[place];
      EXPECT_EQ(o->GetComponent<Tank>()->person, person) << "place " << place;
      EXPECT_EQ(o->GetComponent<Player>() != nullptr, person > 0) << "place " << place;
      EXPECT_EQ(o->GetComponent<Robot>() != nullptr, person == 0) << "place " << place;
      EXPECT_EQ(Layers::LayerToName(o->layer), place % 2 ? "Enemy" : "Player") << "place " << place;
    }
    // The first round goes to person 1, and its line names them.
    const auto rounds = w.rt.logs().CapturedOfType("round");
    ASSERT_FALSE(rounds.empty());
    EXPECT_EQ(rounds[0].value("person", 0), 1);
    EXPECT_EQ(w.rt.logs().CapturedOfType("hotseat").size(), 1u);
  }
}

TEST(HotseatBattle, ControlsKeysAndBuffButtonsActOnlyOnThePersonInTurn) {
  HotseatWorld w(2);
  Player* one = w.PersonTank(1);
  Player* two = w.PersonTank(2);
  ASSERT_TRUE(one && two);
  ASSERT_TRUE(one->CanAction());
  // Person 1's turn waits for them: nothing moves and no key acts until the tap.
  ASSERT_TRUE(w.HandOverShown());
  EXPECT_TRUE(Time::IsPaused());
  const Vec3 waiting = one->transform()->position();
  InputInjector::KeyDown(Key::Right);
  w.rt.RunFrames(20);
  InputInjector::KeyUp(Key::Right);
  w.Tap(Key::Num1);
  EXPECT_TRUE(one->GetBulletBuffs().empty()) << "a key acted under the hand-over screen";
  EXPECT_EQ(one->transform()->position().x, waiting.x);
  w.TakeDevice();
  w.rt.RunFrames(150);  // the tanks land
  const int triple = ShellBuffs::All()[0].startCount;

  // Person 1's turn: driving and buying move and queue on their tank alone.
  const float oneX = one->transform()->position().x, twoX = two->transform()->position().x;
  InputInjector::KeyDown(Key::Right);
  w.rt.RunFrames(30);
  InputInjector::KeyUp(Key::Right);
  w.rt.RunFrames(1);
  EXPECT_GT(one->transform()->position().x, oneX + 0.2f);
  EXPECT_NEAR(two->transform()->position().x, twoX, 0.1f) << "it may settle on its slope, not drive";
  EXPECT_EQ(two->GetEnergy(), two->GetMaxEnergy()) << "person 2's tank drove out of turn";
  w.Tap(Key::Num1);
  EXPECT_EQ(one->GetBulletBuffs(), std::vector<int>{1});
  EXPECT_TRUE(two->GetBulletBuffs().empty());
  EXPECT_EQ(w.BuffLabel(1), std::to_string(triple - 1)) << "one press, one count";
  EXPECT_FALSE(w.BuffButton(1)->interactable);
  EXPECT_EQ(w.Person(1).buffCounts[0], triple - 1);
  EXPECT_EQ(w.Person(2).buffCounts[0], triple);

  // Person 2's turn: the buttons show their own counts, usable again; the fire button charges
  // their tank.
  w.FireAndWaitForNextRound();
  ASSERT_TRUE(w.HandOverShown()) << "person 2's turn starts with the hand-over";
  const auto handOvers = w.rt.logs().CapturedOfType("handover");
  ASSERT_EQ(handOvers.size(), 2u);
  EXPECT_EQ(handOvers[1].value("person", 0), 2);
  EXPECT_EQ(w.rt.Find(control::kHandOverName)->GetComponent<Text>()->text, "玩家 2");
  w.TakeDevice();
  ASSERT_TRUE(two->CanAction());
  EXPECT_FALSE(one->CanAction());
  EXPECT_EQ(w.game().personInTurn(), 2);
  EXPECT_EQ(w.BuffLabel(1), std::to_string(triple));
  EXPECT_TRUE(w.BuffButton(1)->interactable);
  Widget* fire = w.rt.Find(control::kFireButton)->GetComponent<Widget>();
  const Rect r = fire->screenRect();
  InputInjector::PointerDown(7, Vec2{r.x + r.width / 2, r.y + r.height / 2});
  w.rt.RunFrames(10);
  EXPECT_GT(two->GetPower(), 0.5f);
  EXPECT_EQ(one->GetPower(), 0.0f);
  InputInjector::PointerUp(7);
  w.rt.RunFrames(1);
  const auto shots = w.rt.logs().CapturedOfType("shot");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].value("person", 0), 1);
  EXPECT_EQ(shots[1].value("person", 0), 2);
  EXPECT_EQ(w.Person(1).buffCounts[0], triple - 1) << "person 1's count stays spent";
}

TEST(HotseatBattle, ACrateRefillsOnlyThePersonWhoTookIt) {
  HotseatWorld w(2);
  Player* two = w.PersonTank(2);
  ASSERT_TRUE(two);
  // Taken by person 2 during person 1's turn: person 1's buttons do not change.
  w.game().ReplenishBuffFor(two->gameObject());
  for (const ShellBuff& buff : ShellBuffs::All()) {
    const auto i = static_cast<size_t>(ShellBuffs::IndexOf(buff.id));
    EXPECT_EQ(w.Person(2).buffCounts[i], buff.startCount + 1);
    EXPECT_EQ(w.Person(1).buffCounts[i], buff.startCount);
    EXPECT_EQ(w.BuffLabel(buff.id), std::to_string(buff.startCount));
  }
  // Taken by the person in turn: on their buttons at once.
  w.game().ReplenishBuffFor(w.PersonTank(1)->gameObject());
  EXPECT_EQ(w.BuffLabel(1), std::to_string(ShellBuffs::All()[0].startCount + 1));
}

TEST(HotseatBattle, ACrateDroppedOnAPersonsTankRefillsThatPerson) {
  HotseatWorld w(2);
  w.TakeDevice();
  w.rt.RunFrames(150);
  Player* two = w.PersonTank(2);
  ASSERT_TRUE(two);
  const BattleTemplates t = BattleTemplates::Make();
  w.rt.Instantiate(t.crate, two->transform()->position() + Vec3{0, 1.2f, 0});
  ASSERT_TRUE(w.rt.RunUntil([&] { return !w.rt.logs().CapturedOfType("refill").empty(); }, 300));
  EXPECT_EQ(w.rt.logs().CapturedOfType("refill")[0].value("person", 0), 2);
  EXPECT_EQ(w.Person(2).buffCounts[0], ShellBuffs::All()[0].startCount + 1);
  EXPECT_EQ(w.Person(1).buffCounts[0], ShellBuffs::All()[0].startCount);
}

TEST(HotseatBattle, AHitScoresForEveryPersonOnTheOtherSide) {
  HotseatWorld w(4);
  w.TakeDevice();
  w.rt.RunFrames(150);
  Player* two = w.PersonTank(2);  // on the enemy side
  ASSERT_TRUE(two);
  const BattleTemplates t = BattleTemplates::Make();
  GameObject* blast = w.rt.Instantiate(t.explosion, two->transform()->position());
  blast->GetComponent<Explosion>()->damage = 30;
  w.rt.RunFrames(3);
  EXPECT_LT(two->GetHealth(), two->GetMaxHealth());
  EXPECT_EQ(w.Person(1).score, 10);
  EXPECT_EQ(w.Person(3).score, 10);
  EXPECT_EQ(w.Person(2).score, 0);
  EXPECT_EQ(w.Person(4).score, 0);
  EXPECT_EQ(w.game().GetScore(), 0) << "the single player's score is not kept";
  std::vector<int> scored;
  for (const json& e : w.rt.logs().CapturedOfType("score")) scored.push_back(e.value("person", 0));
  EXPECT_EQ(scored, (std::vector<int>{1, 3}));
}

TEST(HotseatBattle, TheResultsNameTheWinnersAndEveryPersonsScoreAndLeaveTheBestScore) {
  HotseatWorld w(4);
  w.TakeDevice();
  const int best = w.dm->GetMaxScore();
  w.game().ScoreAgainst(Layers::NameToLayer("Enemy"), 100);  // persons 1 and 3
  w.game().ScoreAgainst(Layers::NameToLayer("Player"), 10);  // persons 2 and 4
  w.game().GameOver(true);
  w.rt.RunFrames(3);
  ASSERT_EQ(w.rt.currentScene(), kResultsScene);
  auto text = [&](const std::string& name) { return w.rt.Find(name)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("Title"), "玩家 1、3 获胜！");
  EXPECT_EQ(text("PersonScore1"), "玩家 1：100");
  EXPECT_EQ(text("PersonScore2"), "玩家 2：10");
  EXPECT_EQ(text("PersonScore4"), "玩家 4：10");
  EXPECT_EQ(w.rt.Find(control::kScoreText), nullptr) << "the single score is put away";
  EXPECT_EQ(w.dm->GetMaxScore(), best) << "a hot-seat battle never changes the best score";
}

TEST(HotseatTexts, WinnersAreNamedInEitherLanguage) {
  struct Case {
    std::vector<int> people;
    std::string zh, en;
  };
  const std::string before(Texts::Current());
  for (const Case& c : {Case{{}, "电脑获胜", "The computers win"}, Case{{2}, "玩家 2 获胜！", "Player 2 wins!"},
                        Case{{1, 3}, "玩家 1、3 获胜！", "Players 1 & 3 win!"},
                        Case{{1, 2, 3}, "玩家 1、2、3 获胜！", "Players 1, 2 & 3 win!"}}) {
    Texts::SetCurrent("zh");
    EXPECT_EQ(PersonNames::Winners(c.people), c.zh);
    Texts::SetCurrent("en");
    EXPECT_EQ(PersonNames::Winners(c.people), c.en);
  }
  EXPECT_EQ(PersonNames::Name(4), "Player 4");
  Texts::SetCurrent(before);
}

// ---------------------------------------------------------------- the menu's panel

// The menu as the game builds it, worked by taps: the hot-seat panel's choice reaches the battle,
// and home ends hot-seat play.
TEST(HotseatMenu, ThePanelsChoiceStartsThatBattleAndHomeEndsIt) {
  Runtime rt;
  test::PrepareHeadlessGame(rt);
  rt.LoadSceneNow(kMenuScene);
  rt.RunFrames(2);
  auto tap = [&](const std::string& name) {
    rt.RunFrames(1);
    GameObject* o = rt.Find(name);
    ASSERT_NE(o, nullptr) << name;
    const Rect r = o->GetComponent<Widget>()->screenRect();
    InputInjector::PointerDown(4, Vec2{r.x + r.width / 2, r.y + r.height / 2});
    rt.RunFrames(1);
    InputInjector::PointerUp(4);
    rt.RunFrames(1);
  };
  tap(control::kHotseatButton);
  tap("HotseatPeople3");
  tap("HotseatSide3");  // person 3 joins person 2 on the other side
  tap("HotseatMoreComputers");
  tap("HotseatGround2");
  ASSERT_TRUE(DataManager::instance);
  EXPECT_FALSE(DataManager::instance->hotseat()) << "nothing is written before the start";
  tap(control::kHotseatStartButton);
  rt.RunFrames(2);
  ASSERT_EQ(rt.currentScene(), kBattleScene);
  const DataManager& dm = *DataManager::instance;
  EXPECT_EQ(dm.hotseatPeople, 3);
  EXPECT_EQ(dm.hotseatSides[1], 1);
  EXPECT_EQ(dm.hotseatSides[2], 1);
  EXPECT_EQ(dm.mapNum, 2);
  // Persons 2 and 3 on the other side take places 1 and 3, so place 2 needs a computer tank: the
  // panel raised the count to 1 when the sides changed, and "+" made it 2.
  EXPECT_EQ(dm.hotseatComputers, 2);
  const HotseatPlan plan = HotseatPlan::Make(3, dm.hotseatSides, dm.hotseatComputers);
  EXPECT_EQ(plan.placeOf, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(plan.tanks, 5);
  ASSERT_EQ(static_cast<int>(PlayerManager::instance->roster().size()), plan.tanks);
  EXPECT_EQ(static_cast<int>(Game::instance->people().size()), 3);

  // Home: the menu's own start is the single-player game again.
  Game::instance->BackHome();
  rt.RunFrames(2);
  ASSERT_EQ(rt.currentScene(), kMenuScene);
  EXPECT_FALSE(DataManager::instance->hotseat());
}

// ---------------------------------------------------------------- single player as before

// The seeded single-player battle, played by the pilot, as its event log.
std::string SinglePlayerLog(const std::function<void(DataManager&)>& settings) {
  Runtime rt;
  test::PrepareHeadlessGame(rt);
  {
    GameObject* o = rt.CreateObject("DataManager");
    Runtime::BuildScope scope(rt);
    settings(*o->AddComponent<DataManager>());
  }
  AutoplayPilot pilot(rt, 1, 5);
  rt.LoadSceneNow(kBattleScene);
  EXPECT_TRUE(rt.RunUntil([&] { return rt.currentScene() == kResultsScene; }, 60 * 60 * 10));
  std::string out;
  for (const json& e : rt.logs().captured()) out += e.dump() + "\n";
  return out;
}

// With hot-seat off, nothing of it is read: the same seed gives the same battle whatever the other
// hot-seat fields hold, and the log carries no trace of it.
TEST(HotseatOff, TheSinglePlayerBattleReadsNoHotseatField) {
  const std::string plain = SinglePlayerLog([](DataManager&) {});
  const std::string odd = SinglePlayerLog([](DataManager& dm) {
    dm.hotseatPeople = 1;  // fewer than two people: off
    dm.hotseatSides = {1, 1, 1, 1};
    dm.hotseatComputers = 5;
  });
  EXPECT_NE(plain.find("\"gameover\""), std::string::npos);
  EXPECT_TRUE(plain == odd) << "the hot-seat fields changed a single-player battle";
  EXPECT_EQ(plain.find("person"), std::string::npos);
  EXPECT_EQ(plain.find("\"hotseat\""), std::string::npos);
}

// ---------------------------------------------------------------- end to end

using test::ReadAll;
using test::RunAppWith;

json LastLine(const std::string& out) {
  std::string line = out;
  while (!line.empty() && line.back() == '\n') line.pop_back();
  const auto nl = line.find_last_of('\n');
  return json::parse(nl == std::string::npos ? line : line.substr(nl + 1), nullptr, false);
}

std::vector<json> Lines(const std::string& log, const std::string& type) {
  std::vector<json> out;
  std::istringstream in(log);
  std::string text;
  while (std::getline(in, text)) {
    json e = json::parse(text, nullptr, false);
    if (e.is_object() && e.value("type", "") == type) out.push_back(std::move(e));
  }
  return out;
}

// 2 people alone, two battles (the second by the results screen's restart), and 4 people with two
// computer tanks: the pilot plays every person to a result, every battle rule holds, and the
// stored best score is never touched.
TEST(HotseatAutoplay, PeoplePlayedByThePilotReachAResultAndKeepTheRules) {
  struct Case {
    int people, tanks, battles, seed;
  };
  for (const Case& c : {Case{2, 2, 2, 5}, Case{4, 6, 1, 3}}) {
    SCOPED_TRACE(std::to_string(c.people) + " people");
    const test::TempDir tmp("hf-hotseat");
    const auto events = tmp.path() / "events.jsonl";
    testing::internal::CaptureStdout();
    const int rc = RunAppWith({"hillfire", "--headless", "--autoplay", "--seed", std::to_string(c.seed),
                               "--hotseat", std::to_string(c.people), "--tanks", std::to_string(c.tanks),
                               "--battles", std::to_string(c.battles), "--events", events.string(), "--data-dir",
                               (tmp.path() / "data").string()});
    const json summary = LastLine(testing::internal::GetCapturedStdout());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(summary["autoplay"].value("battles", 0), c.battles);

    std::ifstream in(events);
    const battle_rules::Report report = battle_rules::Check(in);
    EXPECT_EQ(report.battles, c.battles);
    for (const auto& b : report.breaches) ADD_FAILURE() << b.line << ": " << b.rule << ": " << b.detail;

    const std::string log = ReadAll(events);
    const auto setups = Lines(log, "hotseat");
    ASSERT_EQ(static_cast<int>(setups.size()), c.battles);
    EXPECT_EQ(setups.front()["people"].size(), static_cast<size_t>(c.people));
    EXPECT_EQ(setups.front().value("tanks", 0), c.tanks);
    for (const json& s : setups) EXPECT_EQ(s["people"], setups.front()["people"]) << "restart replays the set-up";
    // Every person had a turn and fired in it, by the pilot's hand, unless their tank was destroyed
    // before their first round came.
    std::set<int> turned, fired, destroyed;
    for (const json& r : Lines(log, "round")) turned.insert(r.value("person", 0));
    for (const json& s : Lines(log, "shot")) fired.insert(s.value("person", 0));
    for (const json& d : Lines(log, "destroyed")) destroyed.insert(d.value("tank", -1));
    for (const json& p : setups.front()["people"]) {
      const int k = p.value("person", 0);
      if (destroyed.count(p.value("tank", -1)) && !turned.count(k)) continue;
      EXPECT_TRUE(turned.count(k)) << "person " << k << " had no turn";
      EXPECT_TRUE(fired.count(k)) << "person " << k << " never fired";
    }
    int best = 0;
    for (const json& g : Lines(log, "gameover"))
      for (const json& p : g["people"]) best = std::max(best, p.value("score", 0));
    EXPECT_GT(best, 0) << "someone scored";
    EXPECT_EQ(summary.value("best_score", -1), 0) << "a hot-seat battle never changes the best score";
  }
}

}  // namespace
}  // namespace hf
