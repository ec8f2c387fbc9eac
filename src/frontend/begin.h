#pragma once
// The main menu's controller: the ground choice, information and user panels, the battle start,
// the number of tanks, the sound switch, the best score, the advertising requests, and a short
// "looking for an opponent" sequence that ends in a battle.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace hf {

class GameObject;
class Text;

class Begin : public Component {
 public:
  // Scene data.
  std::vector<Ref<GameObject>> sound_btn;  // [0] shown while the sound is on, [1] while it is off
  Ref<GameObject> info_panel;
  Ref<GameObject> user_panel;
  Ref<GameObject> wait_panel;
  Ref<GameObject> map_panel;      // its buttons call StartGame with a ground index
  Ref<GameObject> hotseat_panel;  // several people on this device: its own start
  Ref<Text> wait_info;
  Ref<Text> maxScore_text;

  static constexpr float kBannerDelay = 5.0f;  // seconds after the menu opens
  static constexpr float kStepWait = 0.5f;     // between the dots of the waiting routine
  static constexpr float kFoundWait = 2.0f;    // the "match found" text before the battle loads

  // Opening steps: the sound control that matches the switch, and a banner 5 s later.
  void OnStart() override;

  void ChooseMap();
  void StartGame(int mapNum);
  void ChangePlayerNum(int playerNum);
  void MultiplayerStartGame();
  // Cue "click2"; shows the hot-seat panel.
  void OpenHotseat();
  void StopWaitingForPlayer();
  void OpenInfo();
  void OpenUser();
  void SetSound();
  void ClosePanel(GameObject* panel);
  void AddCoin();

  // The waiting routine: "匹配中" with one more dot every half second (3 to 9 of them), then
  // "匹配成功，正在进入游戏！" for 2 s, then the battle. Nothing in the menu's own operations
  // starts it; a control of the scene does, as StartRoutine(WaitingForPlayer()).
  Routine WaitingForPlayer();

 private:
  void GetSound();
  void PlayBannerAd();
};

}  // namespace hf
