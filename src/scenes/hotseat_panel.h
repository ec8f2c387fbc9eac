#pragma once
// The menu's hot-seat panel: how many people play (2 to 4), which side each plays (they
// alternate until changed; person 1 plays the first side), how many computer tanks join them
// (up to the 7 tanks a battle allows, and never fewer than the chosen sides need) and the
// ground. Start writes the choice into the match settings and loads the battle.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Image;
class Text;

class HotseatPanel : public Component {
 public:
  // Scene data: the controls the panel redraws after every choice.
  std::vector<Ref<Image>> peopleChips;  // for 2, 3 and 4 people
  std::vector<Ref<Image>> sideChips;    // persons 1 to 4: the side each plays
  std::vector<Ref<Text>> sideLabels;
  Ref<Text> computersText;
  std::vector<Ref<Image>> groundChips;  // one per ground
  std::vector<Ref<Text>> groundLabels;

  void OnStart() override;

  void SetPeople(int n);
  // Persons 2 to 4 change sides; person 1 always plays the first.
  void ToggleSide(int person);
  void ChangeComputers(int delta);
  void SetGround(int m);
  void Start();

  int people() const { return people_; }
  const std::array<int, 4>& sides() const { return sides_; }
  int computers() const { return computers_; }
  int ground() const { return ground_; }

 private:
  // Keeps the computer count within what the battle allows and the sides need; redraws.
  void Refresh();
  int people_ = 2;
  std::array<int, 4> sides_{0, 1, 0, 1};
  int computers_ = 0;
  int ground_ = 0;
};

}  // namespace hf
