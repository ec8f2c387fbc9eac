/*
 * Plays a clip through one OpenAL source, or counts its time by the game clock when there is no
 * device buffer to play. Play chooses the path: playingClip_ is set when the clip goes to the
 * device, and isPlaying, Advance and AddComingPeaks test it to know whether OpenAL holds the state
 * or playing_ and silentPos_ do. Advance then runs once per frame and either pushes the current
 * fields to the device or moves the silent position. System() registers the source on first need,
 * and Release gives the device side back.
 */
#include "platform/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace hf {

namespace {
// OpenAL takes only pitches above zero, and a zero pitch would leave a silent one-shot playing for
// ever.
constexpr float kMinPitch = 0.01f;
}

AudioSource::~AudioSource() {
  Release();
  if (system_) system_->Unregister(this);
}

void AudioSource::OnCreate() { System(); }

void AudioSource::OnDestroyed() {
  playing_ = false;
  Release();
  if (system_) system_->Unregister(this);
  system_ = nullptr;
}

AudioSystem* AudioSource::System() {
  // The owner's token goes false before its components are destroyed, so a call during teardown
  // cannot register a source that is about to vanish.
  if (!system_ && gameObject() && gameObject()->lifeToken()->alive) {
    system_ = &runtime().Service<AudioSystem>();
    system_->Register(this);
  }
  return system_;
}

float AudioSource::EffectivePitch() const { return std::max(pitch, kMinPitch); }

void AudioSource::Play() {
  AudioSystem* sys = System();
  silentPos_ = 0;
  playing_ = clip && !clip->pcm().empty();
  if (pitch < kMinPitch && !warnedPitch_) {
    warnedPitch_ = true;
    Debug::Log("audio: pitch " + std::to_string(pitch) + " on " + gameObject()->name + " is played as " +
               std::to_string(kMinPitch));
  }
  const ALuint buffer = playing_ && sys && sys->audible() ? clip->DeviceBuffer() : 0;
  if (buffer == 0) {
    // Nothing to hear: drop any earlier clip from the device and keep time in game time.
    if (alSource_) {
      // OpenAL refuses to change the buffer of a playing source, so it is stopped first.
      alSourceStop(alSource_);
      alSourcei(alSource_, AL_BUFFER, 0);
    }
    playingClip_.reset();
    return;
  }
  if (alSource_ == 0) {
    // Clears any older error, so that the check below speaks for alGenSources alone. If that
    // fails, playing_ stays true and the clip runs on in game time.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) {
      Debug::Log("audio: no more sources on the device; " + gameObject()->name + " stays silent");
      return;
    }
    alSource_ = s;
    // Positions are given relative to the listener, scaled by the spatial blend.
    alSourcei(alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(alSource_, AL_REFERENCE_DISTANCE, 10.0f);
  }
  alSourceStop(alSource_);
  alSourcei(alSource_, AL_BUFFER, static_cast<ALint>(buffer));
  playingClip_ = clip;
  PushParameters();
  // The output makes room for it before it starts.
  starting_ = true;
  // starting_ makes AddComingPeaks count this source from position 0 although the device does not
  // report it as playing yet; a dt of 0 lets the gain fall but not rise.
  if (sys) sys->UpdateOutputGain(0);
  starting_ = false;
  alSourcePlay(alSource_);
}

void AudioSource::Stop() {
  playing_ = false;
  if (alSource_) alSourceStop(alSource_);
}

bool AudioSource::isPlaying() const {
  if (alSource_ && playingClip_) {
    ALint state = AL_STOPPED;
    alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
  if (!playing_ || !clip) return false;
  return loop || silentPos_ < clip->length();
}

void AudioSource::AddComingPeaks(float* slots, int count, float slotSeconds) const {
  if (!alSource_ || !playingClip_) return;
  double at = 0;
  if (!starting_) {
    ALint state = AL_STOPPED;
    alGetSourcei(alSource_, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return;
    ALfloat offset = 0;
    alGetSourcef(alSource_, AL_SEC_OFFSET, &offset);
    at = offset;
  }
  const double step = static_cast<double>(slotSeconds) * EffectivePitch();
  const float gain = std::max(volume, 0.0f);
  for (int i = 0; i < count; ++i) {
    // At pitch 1 and position 0, slot 3 covers 0.06 to 0.08 s and is widened to 0.04 to 0.10 s.
    const double from = at + step * (i - 1);
    // Before its start a one-shot is silent; a loop's "before" is its end.
    const double clipped = loop ? from : std::max(from, 0.0);
    slots[i] += gain * playingClip_->PeakOver(clipped, at + step * (i + 2) - clipped, loop);
  }
}

void AudioSource::PushParameters() {
  if (!alSource_) return;
  alSourcef(alSource_, AL_GAIN, std::max(volume, 0.0f));
  alSourcef(alSource_, AL_PITCH, EffectivePitch());
  alSourcei(alSource_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  float x = 0, y = 0, z = 0;
  const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
  if (blend > 0 && system_) {
    if (auto listener = system_->ListenerPosition()) {
      // The blend shortens the offset: at 0.5, an object 20 units away is heard as if 10 away.
      const Vec3 d = (transform()->position() - *listener) * blend;
      // World z points into the screen and the listener faces it; OpenAL's listener faces -z.
      x = d.x;
      y = d.y;
      z = -d.z;
    }
  }
  alSource3f(alSource_, AL_POSITION, x, y, z);
}

void AudioSource::Advance(float dt) {
  if (alSource_ && playingClip_) {
    if (isPlaying()) PushParameters();
    return;
  }
  if (!playing_ || !clip) return;
  silentPos_ += static_cast<double>(dt) * EffectivePitch();
  if (loop) {
    const double len = clip->length();
    // One long frame may span several rounds, so the remainder is kept: a 2 s clip at 4.5 s goes
    // to 0.5 s.
    if (len > 0 && silentPos_ >= len) silentPos_ = std::fmod(silentPos_, len);
  } else if (silentPos_ >= clip->length()) {
    playing_ = false;
  }
}

void AudioSource::Release() {
  if (alSource_) {
    alSourceStop(alSource_);
    alSourcei(alSource_, AL_BUFFER, 0);
    alDeleteSources(1, &alSource_);
    alSource_ = 0;
  }
  playingClip_.reset();
}

void AudioSource::DeviceGone() {
  // Its system is going (the device may live on for another runtime).
  Release();
  system_ = nullptr;
}

}  // namespace hf
