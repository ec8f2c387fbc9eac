/*
 * Hands the cue's clip to an audio source and copies the cue's stored values to it at each Play;
 * without a source, Play and Stop do nothing.
 */
#include "frontend/sound.h"

#include "platform/audio/audio_source.h"

namespace hf {

void Sound::SetUpSound(AudioSource* source) {
  theAS = Ref<AudioSource>(source);
  if (source) source->clip = clip;
}

void Sound::Play() {
  AudioSource* as = theAS.get();
  if (!as) return;
  as->pitch = pitch;
  as->volume = volume;
  as->loop = isLoop;
  as->spatialBlend = is3D ? 1.0f : 0.0f;
  as->Play();
}

void Sound::Stop() {
  if (AudioSource* as = theAS.get()) as->Stop();
}

void Sound::SetVolume(float value) { volume = value; }

}  // namespace hf
