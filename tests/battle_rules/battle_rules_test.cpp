// The event-log rule checker on small hand-written logs: a clean battle breaks nothing, and each
// kind of fault is reported under its own rule at the line where it shows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "battle_rules/battle_rules.h"

namespace hf::battle_rules {
namespace {

// A two-tank battle (the human 0, the enemy 1) that keeps every rule: the human hits the enemy
// (10), the enemy misses, the human destroys it (110), the battle is won.
const std::vector<std::string> kClean = {
    R"({"type":"scene","index":1,"frame":0,"t":0})",
    R"({"type":"round","round":0,"tank":0,"layer":"Player","frame":1,"t":0.01})",
    R"({"type":"standing","frame":120,"t":2.0,"tanks":[{"tank":0,"layer":"Player","grounded":true,"x":-12,"y":0.4},{"tank":1,"layer":"Enemy","grounded":true,"x":16,"y":-0.9}]})",
    R"({"type":"shot","tank":0,"frame":200,"t":3.3,"count":1,"y":0.5})",
    R"({"type":"impact","shell":"Bullet","ground":true,"ny":0.9,"frame":300,"t":5,"x":15,"y":-1})",
    R"({"type":"hurt","tank":1,"damage":30,"health":70,"frame":301,"t":5})",
    R"({"type":"score","add":10,"score":10,"frame":301,"t":5})",
    R"({"type":"round","round":1,"tank":1,"layer":"Enemy","frame":500,"t":8.3})",
    R"({"type":"shot","tank":1,"frame":700,"t":11.6,"count":1,"y":-0.5})",
    R"({"type":"round","round":2,"tank":0,"layer":"Player","frame":1000,"t":16.6})",
    R"({"type":"shot","tank":0,"frame":1200,"t":20,"count":1,"y":0.5})",
    R"({"type":"hurt","tank":1,"damage":70,"health":0,"frame":1300,"t":21.6})",
    R"({"type":"destroyed","tank":1,"frame":1300,"t":21.6})",
    R"({"type":"score","add":100,"score":110,"frame":1300,"t":21.6})",
    R"({"type":"score","add":10,"score":120,"frame":1300,"t":21.6})",
    R"({"type":"round","round":3,"tank":0,"layer":"Player","frame":1500,"t":25})",
    R"({"type":"gameover","won":true,"score":120,"frame":1500,"t":25})",
    R"({"type":"round","round":3,"tank":0,"layer":"Player","frame":1500,"t":25})",
    R"({"type":"scene","index":2,"frame":1500,"t":0})",
};

Report CheckLines(const std::vector<std::string>& lines) {
  std::stringstream s;
  for (const auto& l : lines) s << l << '\n';
  return Check(s);
}

// The clean battle with line `at` (0-based) replaced, or with lines inserted before it.
std::vector<std::string> Edited(size_t at, std::vector<std::string> insert, bool replace) {
  std::vector<std::string> out = kClean;
  if (replace) out.erase(out.begin() + static_cast<long>(at));
  out.insert(out.begin() + static_cast<long>(at), insert.begin(), insert.end());
  return out;
}

TEST(BattleRules, CleanBattleKeepsEveryRule) {
  const Report r = CheckLines(kClean);
  EXPECT_EQ(r.battles, 1);
  EXPECT_TRUE(r.malformed.empty());
  for (const auto& b : r.breaches) ADD_FAILURE() << b.line << ": " << b.rule << ": " << b.detail;
}

// The clean log altered one way at a time: each alteration is reported under the rule it breaks,
// at the line where it shows, and nothing else is.
TEST(BattleRules, EachFaultIsReportedUnderItsRuleAtItsLine) {
  struct Case {
    const char* what;
    std::vector<std::string> log;
    std::vector<std::pair<std::string, long>> breaches;  // rule and 1-based line, in report order
  };
  const std::vector<Case> cases = {
      {"no result", std::vector<std::string>(kClean.begin(), kClean.begin() + 16), {{"battle-ends", 16}}},
      {"a second result",
       Edited(17, {R"({"type":"gameover","won":false,"score":120,"frame":1500,"t":25})"}, false),
       {{"one-result", 18}}},
      {"lost with the human alive",
       Edited(16, {R"({"type":"gameover","won":false,"score":120,"frame":1500,"t":25})"}, true),
       {{"result", 17}}},
      {"the enemy fires in the human's turn",
       Edited(4, {R"({"type":"shot","tank":1,"frame":210,"t":3.5,"count":1,"y":0})"}, false),
       {{"fire-in-turn", 5}}},
      {"two shots in one turn",
       Edited(4, {R"({"type":"shot","tank":0,"frame":210,"t":3.5,"count":1,"y":0})"}, false),
       {{"fire-in-turn", 5}}},
      {"a wreck fires",
       Edited(15, {R"({"type":"shot","tank":1,"frame":1400,"t":23,"count":1,"y":-15.6})"}, false),
       {{"wreck-fires", 16}}},
      {"a round for a wreck",
       Edited(15, {R"({"type":"round","round":3,"tank":1,"layer":"Enemy","frame":1500,"t":25})"}, true),
       {{"wreck-turn", 16}}},
      {"a round while the turn is open", Edited(8, {}, true), {{"turn-overlap", 9}}},
      {"a wreck hurt, and points for it",
       Edited(15,
              {R"({"type":"hurt","tank":1,"damage":30,"health":0,"frame":1400,"t":23})",
               R"({"type":"score","add":10,"score":130,"frame":1400,"t":23})"},
              false),
       {{"wreck-hurt", 16}, {"score", 17}}},
      {"a kill paid twice",
       Edited(15, {R"({"type":"destroyed","tank":1,"frame":1400,"t":23})"}, false),
       {{"repeated-kill", 16}}},
      {"a tank in the air at 2 s",
       Edited(
           2,
           {R"({"type":"standing","frame":120,"t":2.0,"tanks":[{"tank":0,"layer":"Player","grounded":true},{"tank":1,"layer":"Enemy","grounded":false}]})"},
           true),
       {{"standing", 3}}},
      {"a tank left out of the report at 2 s",
       Edited(2,
              {R"({"type":"standing","frame":120,"t":2.0,"tanks":[{"tank":0,"layer":"Player","grounded":true}]})"},
              true),
       {{"roll-call", 3}}},
      {"a fall through the ground",
       Edited(18,
              {R"({"type":"fell","tank":0,"health":100,"overGround":true,"frame":1510,"t":25.2,"x":-12,"y":-9})",
               R"({"type":"hurt","tank":0,"damage":100,"health":0,"frame":1510,"t":25.2})",
               R"({"type":"destroyed","tank":0,"frame":1510,"t":25.2})"},
              false),
       {{"fall-through", 19}}},
      {"a rocket under the ground",
       Edited(4,
              {R"({"type":"impact","shell":"Rocket","ground":true,"ny":-1,"frame":300,"t":5,"x":-5,"y":-7.98})"},
              true),
       {{"underside-impact", 5}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, long>> seen;
    for (const auto& b : CheckLines(c.log).breaches) seen.emplace_back(b.rule, b.line);
    EXPECT_EQ(seen, c.breaches) << c.what;
  }
}

TEST(BattleRules, ATankStillFallingAtTwoSecondsMustBeDownInTheLateReport) {
  // The human's tank toppled off a crest at its start and is on its way down a wall at the first
  // report (a wreck by the end would owe nothing: the enemy, destroyed later in this log).
  const std::string falling =
      R"({"type":"standing","frame":120,"t":2.0,"tanks":[{"tank":0,"layer":"Player","grounded":false,"moving":true},{"tank":1,"layer":"Enemy","grounded":true,"moving":false}]})";
  auto late = [](bool grounded, bool moving) {
    return std::string(
               R"({"type":"standing","late":true,"frame":150,"t":2.5,"tanks":[{"tank":0,"layer":"Player","grounded":)") +
           (grounded ? "true" : "false") + R"(,"moving":)" + (moving ? "true" : "false") + "}]}";
  };
  struct Case {
    const char* what;
    std::vector<std::string> log;
    long breachLine;  // 0: none
  };
  const std::vector<Case> cases = {
      {"down by the late report", Edited(2, {falling, late(true, true)}, true), 0},
      {"still falling at the late report", Edited(2, {falling, late(false, true)}, true), 4},
      {"at rest off the ground at the late report", Edited(2, {falling, late(false, false)}, true), 4},
      {"no late report", Edited(2, {falling}, true), 3},
  };
  for (const Case& c : cases) {
    const Report r = CheckLines(c.log);
    std::vector<long> lines;
    for (const auto& b : r.breaches) {
      EXPECT_EQ(b.rule, "standing") << c.what << ": " << b.detail;
      lines.push_back(b.line);
    }
    EXPECT_EQ(lines, c.breachLine ? std::vector<long>{c.breachLine} : std::vector<long>{}) << c.what;
  }
}

TEST(BattleRules, AShellUnderACratersLipIsNoFault) {
  // A tank down in a crater fires up into the crater's overhanging lip: struck from underneath,
  // but from a pocket of air with ground below it. The same face with nothing below it is a shell
  // that came up through the whole ground.
  for (bool groundBelow : {true, false}) {
    const std::string impact = std::string(R"({"type":"impact","shell":"Rocket","ground":true,"ny":-0.87,)") +
                               R"("groundBelow":)" + (groundBelow ? "true" : "false") +
                               R"(,"frame":300,"t":5,"x":16,"y":1.3})";
    const Report r = CheckLines(Edited(4, {impact}, true));
    size_t undersides = 0;
    for (const auto& b : r.breaches) undersides += b.rule == "underside-impact";
    EXPECT_EQ(undersides, groundBelow ? 0u : 1u) << impact;
  }
}

TEST(BattleRules, FallOffTheEdgeIsNoFaultAndEarnsOnlyTheKill) {
  // The enemy drives off the world's edge instead of taking the last hit: no ground above it;
  // the dead line's damage earns nothing, the destruction 100.
  std::vector<std::string> log =
      Edited(11,
             {R"({"type":"fell","tank":1,"health":70,"overGround":false,"frame":1300,"t":21.6,"x":23,"y":-9})",
              R"({"type":"hurt","tank":1,"damage":70,"health":0,"frame":1300,"t":21.6})"},
             true);
  log.erase(log.begin() + 15);  // the +10
  log[16] = R"({"type":"gameover","won":true,"score":110,"frame":1500,"t":25})";
  const Report r = CheckLines(log);
  for (const auto& b : r.breaches) ADD_FAILURE() << b.line << ": " << b.rule << ": " << b.detail;
  // The same log with the +10 paid for the fall breaks the score rule.
  log.insert(log.begin() + 15, R"({"type":"score","add":10,"score":120,"frame":1300,"t":21.6})");
  log[17] = R"({"type":"gameover","won":true,"score":120,"frame":1500,"t":25})";
  const Report paid = CheckLines(log);
  ASSERT_FALSE(paid.breaches.empty());
  EXPECT_EQ(paid.breaches[0].rule, "score");
  EXPECT_EQ(paid.breaches[0].line, 16);
}

TEST(BattleRules, SeveralBattlesAndBadLines) {
  std::vector<std::string> two = kClean;
  two.insert(two.end(), kClean.begin(), kClean.end());
  two.insert(two.begin() + 3, "not json");
  const Report r = CheckLines(two);
  EXPECT_EQ(r.battles, 2);
  EXPECT_EQ(r.malformed, std::vector<long>{4});
  EXPECT_TRUE(r.breaches.empty());
}

}  // namespace
}  // namespace hf::battle_rules
