#include "frontend/menu_tune.h"

#include "frontend/audio_manager.h"

namespace hf {

void MenuTune::OnStart() {
  if (AudioManager::instance) soundOn_ = AudioManager::instance->GetHaveSound();
  PlayCue(kCue);
}

void MenuTune::OnFrame() {
  if (!AudioManager::instance) return;
  const bool on = AudioManager::instance->GetHaveSound();
  if (on == soundOn_) return;
  soundOn_ = on;
  PlayCue(kCue);
}

// The menu's objects go with every scene load, so this covers each way out of it.
void MenuTune::OnDestroyed() { StopCue(kCue); }

}  // namespace hf
