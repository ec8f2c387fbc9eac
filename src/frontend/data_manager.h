#pragma once
// Carries the next battle's settings from the menu into the battle, and keeps the best score
// in the stored settings under "score".
#include <array>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/storage/settings_parser.h"

namespace hf {

class DataManager : public Component {
 public:
  static inline Ref<DataManager> instance;
  static constexpr const char* kScoreKey = "score";
  // A stored best score is never negative: a file that says otherwise is damaged.
  static constexpr SettingsRange kStoredRange{kScoreKey, 0, std::numeric_limits<int>::max()};

  int mode = 0;       // unused
  int mapNum = 0;     // index into Game::grounds
  int playerNum = 0;  // tanks in the battle, the human's included; 4 from the first frame

  // A hot-seat battle: several people taking turns on this device. In memory for the run, like
  // the fields above; the single-player battle reads none of them.
  int hotseatPeople = 0;                        // 0: off; 2 to 4 people
  std::array<int, 4> hotseatSides{0, 1, 0, 1};  // per person: 0 the first side, 1 the other
  int hotseatComputers = 0;                     // computer tanks added to the people
  bool hotseat() const { return hotseatPeople >= 2; }

  void OnCreate() override;  // singleton step, kept across scene loads
  void OnStart() override;   // playerNum = 4

  // Stores `score` only when it is strictly higher than the stored best (absent reads 0).
  void SetMaxScore(int score);
  int GetMaxScore() const;
};

}  // namespace hf
