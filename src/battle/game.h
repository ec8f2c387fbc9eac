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

class Game : public Component {
 public:
  static inline Ref<Game> instance;

  // Scene data.
  std::vector<Ref<GameObject>> grounds;   // grounds[m] is the ground of map m
  Ref<Transform> player;                  // the human's tank
  bool isWin = false;
  std::vector<Ref<Button>> buffButtons;   // [0] is the triple shot; each has a Text child: its count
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
  int GetScore() const { return score; }
  void GameOver(bool result);
  void BackHome();

 private:
  int score = 0;
};

}  // namespace hf
