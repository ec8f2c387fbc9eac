#pragma once
// The battle's messages and extra controls, laid over its interface: whose turn it is, the side
// marks, hit numbers and score gains, the outcome banner, the aim numbers by the power bar, the
// watching line once the human's tank is gone, the speed-up and pause controls and the pause
// panels. Named for the tests and the pilot: "PauseButton", "SpeedButton", "TurnBanner",
// "OutcomeBanner", "AimReadout", "WatchingText", "PausePanel", "ResumeButton", "PauseHomeButton",
// "ConfirmPanel", "ConfirmHomeButton", "CancelHomeButton".
#include <vector>

namespace hf {

class GameObject;
class Image;
class Runtime;

struct BattleHudTargets {
  Image* powerBar = nullptr;               // the aim numbers sit over it and move with it
  std::vector<GameObject*> humanControls;  // put away once the human's tank is gone
  std::vector<GameObject*> topControls;    // see-through while the supply plane is behind them
};

void BuildBattleHud(Runtime& rt, const BattleHudTargets& targets);

}  // namespace hf
