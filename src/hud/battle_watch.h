#pragma once
// What the battle's messages watch: the tanks still fighting, the one in turn, the human's tank,
// and which side a tank is on. Read straight from the tanks each frame, so nothing in the battle
// has to tell the messages anything.
#include <vector>

namespace hf {

class Player;
class Tank;

class BattleWatch {
 public:
  // Every tank of the scene that has not been destroyed, in creation order.
  static std::vector<Tank*> LiveTanks();
  // The tank whose turn it is, or nullptr between turns.
  static Tank* TankInTurn();
  // The human's tank while it is still fighting.
  static Player* Human();
  static bool IsEnemy(const Tank& t);
};

}  // namespace hf
