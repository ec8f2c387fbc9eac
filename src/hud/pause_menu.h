#pragma once
// Pause: Escape or the pause control stops the battle's time and shows a panel offering to go on
// or to go home; going home (from here or from the battle's home control) asks first, since the
// battle is lost by it.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class GameObject;

class PauseMenu : public Component {
 public:
  static inline Ref<PauseMenu> instance;

  Ref<GameObject> pausePanel;    // "paused", resume, home
  Ref<GameObject> confirmPanel;  // "leave for the menu?", leave, keep fighting

  PauseMenu() { runsWhilePaused = true; }
  void OnCreate() override;
  void OnFrame() override;

  void Pause();
  void Resume();
  // The home control: pauses and asks whether to leave.
  void AskHome();
  void ConfirmHome();
  void CancelHome();

  // The battle's home control: asks through the pause menu when the scene has one.
  static void HomeControl();

 private:
  void Show(GameObject* panel);
};

}  // namespace hf
