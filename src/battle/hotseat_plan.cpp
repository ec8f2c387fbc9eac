#include "battle/hotseat_plan.h"

#include <algorithm>

namespace hf {

namespace {

int Side(const std::array<int, HotseatPlan::kMaxPeople>& sides, int k) { return k == 0 ? 0 : (sides[k] ? 1 : 0); }

// Places the people into a roster of `tanks`; false when a side runs out of places.
bool Fit(int people, const std::array<int, HotseatPlan::kMaxPeople>& sides, int tanks, HotseatPlan& plan) {
  plan.tanks = tanks;
  plan.personAt.assign(static_cast<size_t>(tanks), 0);
  plan.placeOf.clear();
  for (int k = 0; k < people; ++k) {
    int place = -1;
    for (int p = 0; p < tanks; ++p) {
      if (plan.personAt[p] == 0 && HotseatPlan::SideOfPlace(p) == Side(sides, k)) {
        place = p;
        break;
      }
    }
    if (place < 0) return false;
    plan.personAt[place] = k + 1;
    plan.placeOf.push_back(place);
  }
  return true;
}

}  // namespace

HotseatPlan HotseatPlan::Make(int people, const std::array<int, kMaxPeople>& sides, int computers) {
  people = std::clamp(people, kMinPeople, kMaxPeople);
  computers = std::clamp(computers, 0, kMaxTanks - people);
  HotseatPlan plan;
  // Four people fit in 7 places whatever their sides (4 places on the first side, 3 on the other,
  // and person 1 is on the first), so this always ends with a plan.
  for (int tanks = people + computers; tanks <= kMaxTanks; ++tanks)
    if (Fit(people, sides, tanks, plan)) return plan;
  return plan;
}

int HotseatPlan::FewestComputers(int people, const std::array<int, kMaxPeople>& sides) {
  return Make(people, sides, 0).computers();
}

}  // namespace hf
