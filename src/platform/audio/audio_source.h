#pragma once
// Plays a clip on the object it is attached to. The fields are read at Play and again once per
// frame while the clip sounds, so a volume or pitch change is heard within the frame.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace hf {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1;  // 0..1 (below 0 counts as 0)
  float pitch = 1;   // playback speed; 1 = the clip's own pitch (kept above 0.01)
  bool loop = false;
  float spatialBlend = 0;  // 0 plain, 1 positional (heard from the object's place)

  // Starts the clip from its beginning (again, if it is already sounding).
  void Play();
  void Stop();
  bool isPlaying() const;

  // Seconds of the clip played so far in game time when no device is heard (for tests).
  double silentPosition() const { return silentPos_; }

  void OnCreate() override;
  void OnDestroyed() override;

  // --- driven by AudioSystem ---
  void Advance(float dt);
  // Adds to slot i the loudest this source can sound in the i-th `slotSeconds` from now (its
  // volume times the clip's peak there, a slot either side included); nothing when it is not
  // heard on the device.
  void AddComingPeaks(float* slots, int count, float slotSeconds) const;
  void DeviceGone();

 private:
  AudioSystem* System();
  void PushParameters();
  void Release();
  float EffectivePitch() const;

  AudioSystem* system_ = nullptr;
  uint32_t alSource_ = 0;
  AudioClipPtr playingClip_;  // kept alive while the device holds its buffer
  bool playing_ = false;      // state kept when nothing is heard
  bool starting_ = false;     // between its parameters and its start on the device
  double silentPos_ = 0;      // seconds of the clip, advanced by game time × pitch
  bool warnedPitch_ = false;
};

}  // namespace hf
