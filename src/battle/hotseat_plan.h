#pragma once
// Which roster places the people of a hot-seat battle take. The roster is built as in every
// battle (place 0 the first side, then the other side and the first side by turns); each person
// takes the first free place of the side they play, person 1 always place 0. When the people of
// one side need more places than the roster has, it grows (up to the 7 tanks a battle allows)
// and the extra places are computer tanks.
#include <array>
#include <vector>

namespace hf {

struct HotseatPlan {
  static constexpr int kMinPeople = 2;
  static constexpr int kMaxPeople = 4;
  static constexpr int kMaxTanks = 7;

  int tanks = 0;              // the roster's length
  std::vector<int> personAt;  // per place: the person (1-based) who plays it, 0 a computer tank
  std::vector<int> placeOf;   // per person (index k - 1): their place in the roster

  // sides[k]: 0 the first side (the "Player" layer), 1 the other ("Enemy"); sides[0] is taken as 0.
  // people is held within 2..4 and the computer tanks within 0..7 - people.
  static HotseatPlan Make(int people, const std::array<int, kMaxPeople>& sides, int computers);
  // Side of a roster place: 0 for place 0 and the even places, 1 for the odd ones.
  static int SideOfPlace(int place) { return place % 2 == 1 ? 1 : 0; }
  // The fewest computer tanks with which these sides fit.
  static int FewestComputers(int people, const std::array<int, kMaxPeople>& sides);

  int computers() const { return tanks - static_cast<int>(placeOf.size()); }
};

}  // namespace hf
