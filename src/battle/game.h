#pragma once
// The battle scene's controller: frame rate, the chosen ground, the score, the shell-buff
// buttons and the end of the battle. It outlives the load of the results scene so that the
// results screen can read the outcome; the results screen then removes it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Button;
class Text;
class GameObject;
class Transform;
class Tank;

class Game : public Component {
 public:
  static inline Ref<Game> instance;

  // Scene data.
  std::vector<Ref<GameObject>> grounds;  // grounds[m] is the ground of map m
  Ref<Transform> player;                 // the human's tank
  bool isWin = false;
  // One per shell buff, in the table's order (shells/shell_buffs.h; the triple shot first); each
  // has a Text child: its count.
  std::vector<Ref<Button>> buffButtons;
  Ref<Text> score_text;

  void OnCreate() override;
  void OnStart() override;

  // Bound to the buff buttons: buys buff `buff` for the human's tank.
  void ButtonBuffClick(int buff);
  // Start of the human's turn: every button with a count of at least 1 becomes usable.
  void ButtonBuffActive();
  // A buff crate: every count rises by one.
  void ReplenishBuff();
  void AddScore(int add);
  // A tank on `layer` was hit (10) or destroyed (100): the single player scores it on the enemy
  // side, and in a hot-seat battle every person on the other side does (ScoreAgainst).
  void ScoreOn(int layer, int add);
  int GetScore() const { return score; }
  void GameOver(bool result);
  void BackHome();

  // A hot-seat battle: several people, each with a tank, buff counts and a score of their own.
  struct Person {
    int number = 0;  // 1 to 4: "Player 2" is number 2
    Ref<Tank> tank;
    int layer = 0;  // the side the person plays
    int score = 0;
    std::vector<int> buffCounts;  // one per buff button, what the buttons show in their turn
  };
  bool hotseat() const { return !people_.empty(); }
  const std::vector<Person>& people() const { return people_; }
  // The person whose turn it is or was last (1-based), 0 before the first person's turn.
  int personInTurn() const { return personInTurn_; }
  // The roster names a person's tank: they start with the counts the buttons start with.
  void AddPerson(Tank* tank);
  // A person's turn begins: the buttons show their counts (usable where the count is at least 1),
  // the score label their score, and the buttons, keys and fire control act on their tank.
  void BeginPersonTurn(Tank* tank);
  // A buff crate taken by `taker`: in a hot-seat battle only that person's counts rise (the
  // buttons change at once when it is their turn); otherwise every count, as ReplenishBuff.
  void ReplenishBuffFor(GameObject* taker);
  // A tank on `hitLayer` was hit (add 10) or destroyed (add 100): every person on the other side
  // scores it, as the single player scores hits and kills on the enemy side.
  void ScoreAgainst(int hitLayer, int add);
  // The people on the side that won (the first side when `firstSideWon`), in their order.
  std::vector<int> Winners(bool firstSideWon) const;

 private:
  Person* FindPerson(int number);
  int score = 0;
  std::vector<Person> people_;
  int personInTurn_ = 0;
};

}  // namespace hf
