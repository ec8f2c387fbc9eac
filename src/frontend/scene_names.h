#pragma once
// The numbers the scenes are loaded by, and the names of the controls that the scenes create
// and the autoplay pilot and the tests look up: one list, so a renamed control cannot leave its
// finder looking for the old name.
#include <string>
#include <string_view>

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
// Shown while a battle the program was stopped in can be taken up again.
inline constexpr char kResumeBattleButton[] = "ResumeBattleButton";
inline std::string MapButton(int map) { return "MapButton" + std::to_string(map); }
inline constexpr char kMaxScoreText[] = "MaxScoreText";
inline constexpr char kQuickMatchButton[] = "QuickMatchButton";
inline constexpr char kMultiplayerButton[] = "MultiplayerButton";
inline constexpr char kInfoButton[] = "InfoButton";
inline constexpr char kUserButton[] = "UserButton";
inline constexpr char kCoinButton[] = "CoinButton";
inline constexpr char kSoundOnButton[] = "SoundOnButton";
inline constexpr char kSoundOffButton[] = "SoundOffButton";
inline constexpr char kVolumeSlider[] = "VolumeSlider";
// The menu's panels and what closes them.
inline constexpr char kMapPanel[] = "MapPanel";
inline constexpr char kInfoPanel[] = "InfoPanel";
inline constexpr char kUserPanel[] = "UserPanel";
inline constexpr char kWaitPanel[] = "WaitPanel";
inline constexpr char kCloseMapButton[] = "CloseMapButton";
inline constexpr char kCloseInfoButton[] = "CloseInfoButton";
inline constexpr char kCloseUserButton[] = "CloseUserButton";
inline constexpr char kCancelWaitButton[] = "CancelWaitButton";
inline constexpr char kWaitInfoText[] = "WaitInfoText";
inline std::string PlayerNum(int tanks) { return "PlayerNum" + std::to_string(tanks); }  // 2..7
// The hot-seat panel: several people on this device.
inline constexpr char kHotseatButton[] = "HotseatButton";
inline constexpr char kHotseatPanel[] = "HotseatPanel";
inline constexpr char kHotseatStartButton[] = "HotseatStartButton";
// The language: the control shows the current one and opens the list, a choice in the list is
// named by the language's code ("Language_ja").
inline constexpr char kLanguageButton[] = "LanguageButton";
inline constexpr char kLanguagePanel[] = "LanguagePanel";
inline constexpr char kCloseLanguageButton[] = "CloseLanguageButton";
inline std::string LanguageOption(std::string_view code) { return "Language_" + std::string(code); }

// The battle.
inline constexpr char kJoystick[] = "Joystick";
inline constexpr char kFireButton[] = "FireButton";
inline constexpr char kPowerBar[] = "PowerBar";
// The button of shell buff `buff` (an id of the buff table).
inline std::string BuffButton(int buff) { return "BuffButton" + std::to_string(buff); }
inline constexpr char kOverviewButton[] = "OverviewButton";
inline constexpr char kScorePanel[] = "ScorePanel";
inline constexpr char kScoreText[] = "ScoreText";
inline constexpr char kPauseButton[] = "PauseButton";
inline constexpr char kSpeedButton[] = "SpeedButton";
// The battle's messages and its pause.
inline constexpr char kTurnBannerText[] = "TurnBannerText";
inline constexpr char kWatchingText[] = "WatchingText";
// A hot-seat battle's screen between two people's turns, and the name on it.
inline constexpr char kHandOverPanel[] = "HandOverPanel";
inline constexpr char kHandOverName[] = "HandOverName";
inline constexpr char kOutcomeText[] = "OutcomeText";
inline constexpr char kPausePanel[] = "PausePanel";
inline constexpr char kResumeButton[] = "ResumeButton";
inline constexpr char kConfirmPanel[] = "ConfirmPanel";
inline constexpr char kConfirmHomeButton[] = "ConfirmHomeButton";
inline constexpr char kCancelHomeButton[] = "CancelHomeButton";

// The battle and the results screen.
inline constexpr char kHomeButton[] = "HomeButton";
// The results screen.
inline constexpr char kRestartButton[] = "RestartButton";
inline constexpr char kKillnumText[] = "KillnumText";

}  // namespace control

}  // namespace hf
