#pragma once
// One named sound cue: its clip and playback values, and the audio source that plays it.
#include <memory>
#include <string>

#include "platform/core/ref.h"

namespace hf {

class AudioClip;
class AudioSource;

struct Sound {
  std::string name;                 // the key the cue is played and stopped by
  std::shared_ptr<AudioClip> clip;  // the sound itself
  float volume = 1;                 // 0..1
  float pitch = 0.7f;               // 1 = the clip's own pitch
  bool isLoop = false;
  bool is3D = false;  // positional (spatial blend 1) or plain (0)

  // Gives the cue its source and hands the source the clip.
  void SetUpSound(AudioSource* source);
  // Copies pitch, volume, loop and blend to the source, then starts it. Values changed since
  // the last Play reach the source only here.
  void Play();
  void Stop();
  void SetVolume(float value);

  AudioSource* source() const { return theAS.get(); }

 private:
  Ref<AudioSource> theAS;
};

}  // namespace hf
