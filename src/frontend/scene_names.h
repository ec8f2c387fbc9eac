#pragma once
// The numbers the scenes are loaded by, and the names of the controls that the scenes create
// and the autoplay pilot and the tests look up: one list, so a renamed control cannot leave its
// finder looking for the old name.
#include <string>

namespace hf {

// Scenes by build number: the menu is the first scene of every run.
enum SceneNumber : int {
  kMenuScene = 0,
  kBattleScene = 1,
  kResultsScene = 2,
  // Tool scenes sit far from the game's numbers.
  kGalleryScene = 100,
  kSandboxScene = 101,
};

namespace control {

// The menu: the start control opens the ground panel, a ground's button starts a battle there.
inline constexpr char kStartButton[] = "StartButton";
inline std::string MapButton(int map) { return "MapButton" + std::to_string(map); }
inline constexpr char kMaxScoreText[] = "MaxScoreText";

// The battle.
inline constexpr char kJoystick[] = "Joystick";
inline constexpr char kFireButton[] = "FireButton";
inline std::string BuffButton(int buff) { return "BuffButton" + std::to_string(buff); }  // 1..4
inline constexpr char kOverviewButton[] = "OverviewButton";
inline constexpr char kScoreText[] = "ScoreText";

// The battle and the results screen.
inline constexpr char kHomeButton[] = "HomeButton";
// The results screen.
inline constexpr char kRestartButton[] = "RestartButton";

}  // namespace control

}  // namespace hf
