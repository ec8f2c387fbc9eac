#include "hud/pause_menu.h"

#include "battle/game.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace hf {

void PauseMenu::OnCreate() { ClaimSingleton(instance, this); }

void PauseMenu::OnFrame() {
  if (!Input::GetKeyDown(Key::Escape)) return;
  // Escape backs out one step: from the question to the pause panel, from there to the battle.
  if (confirmPanel && confirmPanel->activeSelf()) {
    CancelHome();
  } else if (Time::IsPaused()) {
    Resume();
  } else {
    Pause();
  }
}

void PauseMenu::Show(GameObject* panel) {
  if (pausePanel) pausePanel->SetActive(panel == pausePanel.get());
  if (confirmPanel) confirmPanel->SetActive(panel == confirmPanel.get());
}

void PauseMenu::Pause() {
  Time::SetPaused(true);
  Show(pausePanel.get());
}

void PauseMenu::Resume() {
  Show(nullptr);
  Time::SetPaused(false);
}

void PauseMenu::AskHome() {
  Time::SetPaused(true);
  Show(confirmPanel.get());
}

void PauseMenu::CancelHome() { Show(pausePanel.get()); }

void PauseMenu::ConfirmHome() {
  Show(nullptr);
  // The menu scene's load ends the pause.
  if (Game::instance) Game::instance->BackHome();
}

void PauseMenu::HomeControl() {
  if (instance)
    instance->AskHome();
  else if (Game::instance)
    Game::instance->BackHome();
}

}  // namespace hf
