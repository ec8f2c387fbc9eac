#pragma once
// Scene 0, the menu: the backdrop, the run's sound manager and match settings, the title, and the
// controls and panels of the menu's controller.
//
// Controls are named (frontend/scene_names.h) so that the autoplay pilot and the tests find them:
// "StartButton", "MapButton0".."MapButton<n-1>" (one per ground), "PlayerNum2".."PlayerNum7", "QuickMatchButton",
// "MultiplayerButton", "InfoButton", "UserButton", "CoinButton", "SoundOnButton" and
// "SoundOffButton" (the pair `sound_btn`), "VolumeSlider", and on the panels "MapPanel",
// "InfoPanel", "UserPanel", "WaitPanel": "CloseMapButton", "CloseInfoButton", "CloseUserButton",
// "CancelWaitButton", with the texts "MaxScoreText" and "WaitInfoText".
namespace hf {

class Runtime;

struct MenuSceneValues {
  static constexpr int kMinTanks = 2;  // the tank counts the battle's templates allow
  static constexpr int kMaxTanks = 7;
};

void BuildMenuScene(Runtime& rt);

}  // namespace hf
