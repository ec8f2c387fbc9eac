#pragma once
// The results screen's controller: shows the outcome and the score of the battle that has just
// ended, offers the score as a new best, removes the battle's controller (which survived the load
// only so that it could be read here) and leads back to the menu or into a new battle.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Text;
class Game;

class GameOver : public Component {
 public:
  // Scene data.
  Ref<Text> title;    // "WIN" in green or "LOSE" in red
  Ref<Text> score;    // "score:" and the number
  Ref<Text> killnum;  // keeps whatever the scene gives it
  // A hot-seat battle: one label per person for their score, hidden otherwise.
  std::vector<Ref<Text>> personScores;
  static constexpr int kPeopleTitleSize = 54;   // the winner's name, smaller than WIN / LOSE
  static constexpr int kWinnersTitleSize = 40;  // several winners' numbers

  // Opening steps: outcome, score, best score, the battle's controller removed, a banner.
  void OnStart() override;

  // Bound to the home button: back to the menu.
  void BackHome();
  // Bound to the new-battle button: the battle again, with the settings last chosen.
  void ReStart();

 private:
  void CountData();
  // A hot-seat battle: who won and every person's score.
  void ShowPeople(const Game& game, bool won);
  // BackHome and ReStart differ only in the scene they load.
  void Leave(int scene);
  int battleScore_ = 0;
};

}  // namespace hf
