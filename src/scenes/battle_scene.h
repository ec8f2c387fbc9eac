#pragma once
// Scene 1, the battle: the grounds and their backdrops, the battlefield's edges, the human's tank,
// the camera, the controls, the sound cues, the controller and the round scheduler.
//
// Controls are named so that the autoplay pilot and the tests can find them: "FireButton",
// "Joystick", "BuffButton1".."BuffButton4", "HomeButton", "OverviewButton", "ScoreText", and the
// power bar "PowerBar" (its fill "PowerFill").
namespace hf {

class Runtime;

struct BattleSceneValues {
  static constexpr float kFieldHalfWidth = 20;        // the battlefield spans x -20..20
  static constexpr float kGroundY = -3;               // centre of the ground strip (y -8..2)
  static constexpr float kBoundX = 21.5f;             // "Bound" triggers, 1 unit wide
  static constexpr float kDeadLineY = -10;            // "DeadLine" trigger, its top at y -9
  static constexpr float kCameraMinX = -13.6f, kCameraMaxX = 13.6f;
  static constexpr float kCameraMinY = -0.5f, kCameraMaxY = 2.5f;
  static constexpr float kHumanX = -12, kHumanY = 4;
  // Starting counts of the four buff buttons (only the triple shot's is ever spent).
  static constexpr int kBuffCounts[4] = {2, 1, 1, 1};
};

void BuildBattleScene(Runtime& rt);

}  // namespace hf
