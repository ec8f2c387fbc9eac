#include "battle_rules/battle_rules.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

namespace hf::battle_rules {

namespace {

using nlohmann::json;

constexpr int kBattleScene = 1;
constexpr double kStandingTime = 2.0;      // seconds after the start: every tank stands by then,
constexpr double kLateStandingTime = 5.0;  // or, if it was still falling then, by this time
constexpr double kUndersideNormal = -0.8;  // a struck surface facing down, not an overhang's side

std::string Str(const char* what, long a) { return std::string(what) + std::to_string(a); }

// One battle, followed line by line.
class Battle {
 public:
  explicit Battle(std::vector<Breach>& out) : out_(out) {}

  void Line(const json& e, long line) {
    line_ = line;
    const std::string type = e.value("type", "");
    const long frame = e.value("frame", -1L);
    lastT_ = e.value("t", lastT_);
    if (type == "round")
      Round(e, frame);
    else if (type == "shot")
      Shot(e);
    else if (type == "hurt")
      Hurt(e, frame);
    else if (type == "destroyed")
      Destroyed(e, frame);
    else if (type == "score")
      Score(e, frame);
    else if (type == "gameover")
      GameOver(e, frame);
    else if (type == "standing")
      Standing(e);
    else if (type == "fell")
      Fell(e, frame);
    else if (type == "impact")
      Impact(e);
    else if (type == "hotseat")
      Hotseat(e);
  }

  void End(long lastLine) {
    line_ = lastLine;
    if (results_ == 0) Break("battle-ends", "no result after " + std::to_string(lastT_) + " s of battle");
    if (!sawStanding_ && lastT_ > kStandingTime + 0.1) Break("standing", "no report of where the tanks stand");
    // Every tank the log shows anywhere was in the battle from its start: unless it had been
    // destroyed by then, the standing report must have it.
    if (sawStanding_)
      for (int tank : tanks_)
        if (tank >= 0 && !reported_.count(tank) && !wrecksAtReport_.count(tank))
          out_.push_back(
              {reportLine_, "roll-call",
               Str("tank ", tank) + " is in the battle and not destroyed, but not in the standing report"});
    if (lastT_ > kLateStandingTime + 0.1)
      for (const auto& [tank, at] : settling_)
        if (!wrecks_.count(tank))
          out_.push_back(
              {at, "standing",
               Str("tank ", tank) + " was falling at the standing report and no later one has it down"});
  }

 private:
  void Break(const std::string& rule, const std::string& detail) { out_.push_back({line_, rule, detail}); }

  bool IsEnemy(int tank) const {
    auto it = layer_.find(tank);
    if (it != layer_.end()) return it->second == "Enemy";
    return tank % 2 == 1;  // the roster alternates: enemies at the odd places
  }

  // A hot-seat battle: the people, their places and sides.
  void Hotseat(const json& e) {
    for (const json& p : e.value("people", json::array())) {
      const int person = p.value("person", 0), tank = p.value("tank", -1);
      personOf_[tank] = person;
      personEnemy_[person] = p.value("layer", "") == "Enemy";
      layer_[tank] = p.value("layer", "");
      tanks_.insert(tank);
      expectedOf_[person] = 0;
    }
  }
  bool hotseat() const { return !personOf_.empty(); }
  // The person a round or shot line names must be the one who plays that tank, and only people's
  // tanks name one.
  void CheckPerson(const json& e, int tank) {
    const auto it = personOf_.find(tank);
    const int want = it == personOf_.end() ? 0 : it->second;
    const int said = e.value("person", 0);
    if (said != want)
      Break("person", Str("tank ", tank) + Str(" named person ", said) + Str(", played by person ", want));
  }
  // A hit or kill on `tank` earns `add` for every person on the other side.
  void OweToPeople(int tank, long frame, int add) {
    for (const auto& [person, enemy] : personEnemy_) {
      if (enemy == IsEnemy(tank)) continue;
      ++owedPerson_[{frame, person, add}];
      expectedOf_[person] += add;
    }
  }

  void Round(const json& e, long frame) {
    const int tank = e.value("tank", -1);
    CheckPerson(e, tank);
    if (const auto l = e.find("layer"); l != e.end() && l->is_string()) layer_[tank] = *l;
    tanks_.insert(tank);
    if (wrecks_.count(tank))
      Break("wreck-turn", Str("round ", e.value("round", -1)) + Str(" given to destroyed tank ", tank));
    // The tank picked in the call that ends the battle still gets its turn.
    const bool closing = results_ > 0 && frame == resultFrame_;
    if (turnOpen_ && !closing)
      Break("turn-overlap",
            Str("round for tank ", tank) + Str(" while tank ", inTurn_) + " has neither fired nor gone");
    inTurn_ = tank;
    turnOpen_ = true;
  }

  void Shot(const json& e) {
    const int tank = e.value("tank", -1);
    CheckPerson(e, tank);
    if (wrecks_.count(tank)) {
      Break("wreck-fires", Str("destroyed tank ", tank) + " fired from y " + std::to_string(e.value("y", 0.0)));
    } else if (tank != inTurn_) {
      Break("fire-in-turn", Str("tank ", tank) + Str(" fired in the turn of tank ", inTurn_));
    } else if (!turnOpen_) {
      Break("fire-in-turn", Str("tank ", tank) + " fired a second time in one turn");
    }
    if (tank == inTurn_) turnOpen_ = false;
  }

  void Hurt(const json& e, long frame) {
    const int tank = e.value("tank", -1);
    tanks_.insert(tank);
    if (wrecks_.count(tank))
      Break("wreck-hurt", Str("destroyed tank ", tank) + Str(" hurt by ", e.value("damage", 0)));
    // A hurt on a live enemy by an explosion earns 10; the dead line's takes no points.
    const bool fall = fellFrame_.count(tank) && fellFrame_[tank] == frame;
    if (hotseat()) {
      if (!wrecks_.count(tank) && !fall) OweToPeople(tank, frame, 10);
    } else if (IsEnemy(tank) && !wrecks_.count(tank) && !fall) {
      ++owed10_[frame];
      expected_ += 10;
    }
  }

  void Destroyed(const json& e, long frame) {
    const int tank = e.value("tank", -1);
    tanks_.insert(tank);
    if (!wrecks_.insert(tank).second) {
      Break("repeated-kill", Str("tank ", tank) + " destroyed again");
      return;
    }
    if (hotseat()) {
      OweToPeople(tank, frame, 100);
    } else if (IsEnemy(tank)) {
      ++owed100_[frame];
      expected_ += 100;
    }
    if (tank == inTurn_) turnOpen_ = false;
  }

  void Score(const json& e, long frame) {
    const int add = e.value("add", 0);
    if (hotseat()) {
      const int person = e.value("person", 0);
      int& owed = owedPerson_[{frame, person, add}];
      if (owed <= 0)
        Break("score",
              Str("person ", person) + Str(" +", add) + " with no hit or kill on the other side in that frame");
      else
        --owed;
      return;
    }
    score_ = e.value("score", score_);
    std::map<long, int>* owed = add == 10 ? &owed10_ : add == 100 ? &owed100_ : nullptr;
    if (!owed || (*owed)[frame] <= 0) {
      Break("score", Str("+", add) + " with no explosion on a live enemy or enemy destroyed in that frame");
      return;
    }
    --(*owed)[frame];
  }

  void GameOver(const json& e, long frame) {
    if (++results_ > 1) {
      Break("one-result", Str("result number ", results_) + " of one battle");
      return;
    }
    resultFrame_ = frame;
    const int score = e.value("score", 0);
    if (hotseat()) {
      std::map<int, int> said;
      for (const json& p : e.value("people", json::array())) said[p.value("person", 0)] = p.value("score", 0);
      for (const auto& [person, earned] : expectedOf_)
        if (said[person] != earned)
          Break("score", Str("person ", person) + Str(" final score ", said[person]) +
                             Str(", the hits and kills on the other side earn ", earned));
    } else if (score != expected_)
      Break("score", Str("final score ", score) + Str(", the hits and kills earn ", expected_));
    const bool won = e.value("won", false);
    bool enemyLeft = false, friendLeft = false;
    for (int t : tanks_) {
      if (t < 0 || wrecks_.count(t)) continue;
      (IsEnemy(t) ? enemyLeft : friendLeft) = true;
    }
    if (won && enemyLeft) Break("result", "won with an enemy left");
    if (!won && friendLeft) Break("result", "lost with a tank of the human's side left");
  }

  // A tank still falling at the first report (toppled off a crest at its start) is owed a late
  // report that has it down; one at rest off the ground, or still falling in the late report, breaks.
  void Standing(const json& e) {
    const bool late = e.value("late", false);
    if (!late && !sawStanding_) {
      reportLine_ = line_;
      wrecksAtReport_ = wrecks_;
    }
    sawStanding_ = true;
    for (const json& t : e.value("tanks", json::array())) {
      const int tank = t.value("tank", -1);
      tanks_.insert(tank);
      if (!late) reported_.insert(tank);
      if (t.contains("layer")) layer_[tank] = t.value("layer", "");
      if (late) settling_.erase(tank);
      if (t.value("grounded", false) || wrecks_.count(tank)) continue;
      if (!late && t.value("moving", false)) {
        settling_[tank] = line_;
        continue;
      }
      Break("standing", Str("tank ", tank) + " is not on the ground at x " + std::to_string(t.value("x", 0.0)) +
                            ", y " + std::to_string(t.value("y", 0.0)) + (late ? ", late" : ""));
    }
  }

  void Fell(const json& e, long frame) {
    const int tank = e.value("tank", -1);
    fellFrame_[tank] = frame;
    if (e.value("health", 0) > 0 && e.value("overGround", false))
      Break("fall-through", Str("tank ", tank) + Str(" reached the dead line with ", e.value("health", 0)) +
                                " health at x " + std::to_string(e.value("x", 0.0)));
  }

  void Impact(const json& e) {
    // Struck from underneath with no ground below: the shell came from beneath the whole ground,
    // through it. An overhang's underside with ground below (a crater's lip) is fair.
    if (e.value("ground", false) && e.value("ny", 1.0) < kUndersideNormal && !e.value("groundBelow", false))
      Break("underside-impact",
            e.value("shell", std::string("shell")) + " struck the ground from underneath at x " +
                std::to_string(e.value("x", 0.0)) + ", y " + std::to_string(e.value("y", 0.0)));
  }

  std::vector<Breach>& out_;
  long line_ = 0;
  double lastT_ = 0;
  int inTurn_ = -1;
  bool turnOpen_ = false;
  std::set<int> tanks_, wrecks_;
  std::map<int, std::string> layer_;
  std::map<int, long> fellFrame_;
  std::map<int, long> settling_;  // tank -> line of the report that had it still falling
  std::map<long, int> owed10_, owed100_;
  int expected_ = 0, score_ = 0;
  // Hot-seat battles: person by tank, whether each person plays the enemy side, what each is owed.
  std::map<int, int> personOf_;
  std::map<int, bool> personEnemy_;
  std::map<int, int> expectedOf_;
  std::map<std::tuple<long, int, int>, int> owedPerson_;
  int results_ = 0;
  long resultFrame_ = -1;
  bool sawStanding_ = false;
  // The first standing report: its line, the tanks it has, and those destroyed before it.
  long reportLine_ = 0;
  std::set<int> reported_, wrecksAtReport_;
};

}  // namespace

const std::vector<std::string>& RuleNames() {
  static const std::vector<std::string> names{"battle-ends",  "one-result",       "result",     "fire-in-turn",
                                              "wreck-fires",  "wreck-turn",       "wreck-hurt", "turn-overlap",
                                              "score",        "repeated-kill",    "standing",   "roll-call",
                                              "fall-through", "underside-impact", "person"};
  return names;
}

Report Check(std::istream& log) {
  Report report;
  std::optional<Battle> battle;
  std::string text;
  long line = 0;
  while (std::getline(log, text)) {
    ++line;
    if (text.empty()) continue;
    const json e = json::parse(text, nullptr, false);
    if (!e.is_object()) {
      report.malformed.push_back(line);
      continue;
    }
    if (e.value("type", "") == "scene") {
      if (battle) battle->End(line - 1);
      battle.reset();
      if (e.value("index", -1) == kBattleScene) {
        battle.emplace(report.breaches);
        ++report.battles;
      }
      continue;
    }
    if (battle) battle->Line(e, line);
  }
  if (battle) battle->End(line);
  return report;
}

}  // namespace hf::battle_rules
