#include "frontend/audio_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"
#include "platform/ui/slider.h"

namespace hf {

void AudioManager::OnCreate() {
  ClaimSingleton(instance, this);
  // A copy that removes itself builds its own sources too; they go with it, and the surviving
  // manager's records are never touched.
  DontDestroyOnLoad(gameObject());
  LoadSound();
}

void AudioManager::LoadSound() {
  for (Sound& s : sounds) {
    GameObject* child = CreateObject("Sound_" + s.name, transform());
    s.SetUpSound(child->AddComponent<AudioSource>());
  }
}

void AudioManager::Play(const std::string& _name) {
  // Every record with the name plays, not just the first.
  for (Sound& s : sounds)
    if (s.name == _name) s.Play();
}

void AudioManager::Stop(const std::string& _name) {
  for (Sound& s : sounds)
    if (s.name == _name) s.Stop();
}

void AudioManager::SetVolume() {
  Slider* sl = slider.get();
  if (!sl) return;
  const float v = sl->value();
  for (Sound& s : sounds) s.SetVolume(v);
}

void PlayCue(const std::string& name) {
  if (AudioManager::instance) AudioManager::instance->Play(name);
}

void StopCue(const std::string& name) {
  if (AudioManager::instance) AudioManager::instance->Stop(name);
}

void AudioManager::ChangeSounds() {
  const bool old = haveSound;
  haveSound = !old;
  // Volumes set by the slider or the scene are not restored.
  for (Sound& s : sounds) s.SetVolume(old ? 0.0f : 1.0f);
}

}  // namespace hf
