#pragma once
// How the people of a hot-seat battle are named on screen: "玩家 2" / "Player 2", and the line
// that says which of them won.
#include <string>
#include <vector>

namespace hf {

struct PersonNames {
  static std::string Name(int person);
  // "玩家 1 获胜！" / "Player 1 wins!", "玩家 1、3 获胜！" / "Players 1 & 3 win!"; with no person
  // among the winners, the computer tanks won.
  static std::string Winners(const std::vector<int>& people);
};

}  // namespace hf
