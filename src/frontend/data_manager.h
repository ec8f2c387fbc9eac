#pragma once
// Carries the next battle's settings from the menu into the battle, and keeps the best score
// in the stored settings under "score".
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class DataManager : public Component {
 public:
  static inline Ref<DataManager> instance;
  static constexpr const char* kScoreKey = "score";

  int mode = 0;       // unused
  int mapNum = 0;     // index into Game::grounds
  int playerNum = 0;  // tanks in the battle, the human's included; 4 from the first frame

  void OnCreate() override;  // singleton step, kept across scene loads
  void OnStart() override;   // playerNum = 4

  // Stores `score` only when it is strictly higher than the stored best (absent reads 0).
  void SetMaxScore(int score);
  int GetMaxScore() const;
};

}  // namespace hf
