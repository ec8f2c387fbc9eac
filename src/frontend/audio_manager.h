#pragma once
// Every sound in the game is a named cue played through this run-long singleton.
#include <string>
#include <vector>

#include "frontend/sound.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class Slider;

class AudioManager : public Component {
 public:
  static inline Ref<AudioManager> instance;

  // Scene data.
  Ref<Slider> slider;  // the volume control read by SetVolume
 private:
  bool haveSound = true;  // the sound switch
 public:
  std::vector<Sound> sounds;  // the cue records, in order; each gets a child Sound_<name>

  // Singleton step, kept across scene loads, then a source per cue.
  void OnCreate() override;

  // Every record named `_name` plays (duplicates all play); an unknown name does nothing.
  void Play(const std::string& _name);
  void Stop(const std::string& _name);
  // Every cue's volume = the slider's value; reaches a source when that cue is next played.
  void SetVolume();
  bool GetHaveSound() const { return haveSound; }
  // Flips the switch; every cue's volume becomes 0 (off) or 1 (on).
  void ChangeSounds();

 private:
  void LoadSound();
};

// The named cue through the sound manager, if there is one: scenes without it (the tool scenes,
// tests of one part) play nothing and go on.
void PlayCue(const std::string& name);
void StopCue(const std::string& name);

}  // namespace hf
