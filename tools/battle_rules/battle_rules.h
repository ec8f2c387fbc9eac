#pragma once
// The rules a battle keeps, checked against its event log (one JSON object a line, as
// `hillfire --events` writes it). A log may hold several battles: each starts at a load of the
// battle scene and runs to the next scene load or the end of the log.
//
// The rules, by the names the checker reports them under:
//   battle-ends      every battle ends with a result
//   one-result       a battle ends once: one `gameover` line
//   result           won only when no enemy is left, lost only when the human's side is gone
//   fire-in-turn     only the tank in turn fires, and once per turn
//   wreck-fires      a destroyed tank never fires
//   wreck-turn       a destroyed tank is never given a round
//   wreck-hurt       a destroyed tank is never hurt (a blast on its parts changes nothing)
//   turn-overlap     a round begins only once the tank in turn has fired or been destroyed (the
//                    round handed out as the battle ends excepted)
//   score            10 for each explosion on a live enemy, 100 for each enemy destroyed; in a
//                    hot-seat battle, the same on a tank of either side for every person on the
//                    other side, and each person's final score is the sum of theirs
//   repeated-kill    a tank is destroyed once
//   standing         every tank stands on the ground 2 s after the start; one still falling then
//                    (a late report follows for it) stands on the ground by 5 s
//   roll-call        the report at 2 s has every tank of the battle not destroyed by then (every
//                    tank the log names anywhere)
//   fall-through     no tank reaches the dead line with health left where there is ground above
//   underside-impact no shell strikes the ground from underneath, from beneath the whole ground (a
//                    crater's overhang, struck from the air pocket under it, is fair)
//   person           round and shot lines name the person who plays the tank (hot-seat), and
//                    only people's tanks name one
#include <istream>
#include <string>
#include <vector>

namespace hf::battle_rules {

struct Breach {
  long line = 0;       // 1-based line of the log where the rule broke (the last line for an end)
  std::string rule;    // one of the names above
  std::string detail;  // what was seen, for a person
};

struct Report {
  std::vector<Breach> breaches;
  int battles = 0;              // battles found in the log
  std::vector<long> malformed;  // lines that are not JSON objects (skipped)
};

// Checks a whole log.
Report Check(std::istream& log);

// The rule names, in the order above.
const std::vector<std::string>& RuleNames();

}  // namespace hf::battle_rules
