#pragma once
// Scene 1, the battle: the grounds and their backdrops, the battlefield's edges, the human's tank,
// the camera, the controls, the sound cues, the controller and the round scheduler.
//
// Controls are named (frontend/scene_names.h) so that the autoplay pilot and the tests find them:
// "FireButton", "Joystick", "BuffButton1".."BuffButton<n>" (one per shell buff), "HomeButton", "OverviewButton",
// "ScoreText", and the power bar "PowerBar" (its fill "PowerFill").
#include "scenes/overview_layout.h"

namespace hf {

class Runtime;

struct BattleSceneValues {
  static constexpr float kFieldHalfWidth = 20;  // the battlefield spans x -20..20
  static constexpr float kGroundY = -3;         // centre of the ground strip (y -8..2)
  static constexpr float kBoundX = 21.5f;       // "Bound" triggers, 1 unit wide
  static constexpr float kDeadLineY = -10;      // "DeadLine" trigger, its top at y -9
  // The camera may centre whatever it follows anywhere over the field, from a tank in a deep
  // crater to a shell high in its lob, so the tank in turn and the shell in flight stay in the
  // middle of the screen, clear of the controls in its corners; the scenery past the field's
  // ends and under the ground (WorldEdges) covers what it then shows beyond the strip.
  static constexpr float kCameraMinX = -21, kCameraMaxX = 21;
  static constexpr float kCameraMinY = -9, kCameraMaxY = 14;
  // Framed for phones up to 20:9: narrower screens keep that width and see more above and below.
  static constexpr float kCameraMinAspect = 2.2f;
  static constexpr float kHumanX = -12, kHumanY = 4;
  // The controls at the bottom corners, and where they stand while the overview is on: up in
  // the sky at the sides, above every tank of the field and below the buttons of the top row.
  using Placement = OverviewLayout::Placement;
  static constexpr Placement kJoystick{{0, 0}, {46, 40}, {230, 230}};
  static constexpr Placement kJoystickOverview{{0, 0.5f}, {40, 40}, {170, 170}};
  static constexpr Placement kFire{{1, 0}, {-44, 36}, {180, 180}};
  static constexpr Placement kFireOverview{{1, 0.5f}, {-40, 40}, {140, 140}};
  static constexpr Placement kPowerBar{{1, 0}, {-44, 226}, {180, 34}};
  static constexpr Placement kPowerBarOverview{{1, 0.5f}, {-40, 150}, {140, 30}};
};

void BuildBattleScene(Runtime& rt);

}  // namespace hf
