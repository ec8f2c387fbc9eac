/*
 * Keeps the list of registered sources, advances them at the end of each frame and sets the
 * listener gain that holds their sum under the limiter's ceiling. A source also calls
 * UpdateOutputGain just before it starts on the device, so a new sound is counted before it is
 * heard. With no device the sources still advance, but the gain is left alone.
 */
#include "platform/audio/audio_system.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/output_limiter.h"

namespace hf {

namespace {
bool g_silent = false;
AudioSystem::ListenerLocator g_locator;
}  // namespace

void AudioSystem::SetSilent(bool silent) { g_silent = silent; }
bool AudioSystem::silentRequested() { return g_silent; }
void AudioSystem::SetListenerLocator(ListenerLocator locator) { g_locator = std::move(locator); }

AudioSystem::AudioSystem(Runtime& rt) : rt_(rt) {
  if (g_silent) return;
  bool failedNow = false;
  device_ = AudioDevice::Acquire(&failedNow);
  if (failedNow)
    rt_.logs().WriteDebug("audio: no output device could be opened; sound is off and the game runs on",
                          rt_.clock().frameCount, rt_.clock().time - rt_.clock().sceneStartTime);
}

// device_ is released after this body has run, so the sources can still free their OpenAL side
// here.
AudioSystem::~AudioSystem() {
  // Sources normally leave with their objects first; any left over drop their device side now.
  for (AudioSource* s : sources_) s->DeviceGone();
  sources_.clear();
}

std::optional<Vec3> AudioSystem::ListenerPosition() const {
  if (!g_locator) return std::nullopt;
  return g_locator();
}

void AudioSystem::Register(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
}

void AudioSystem::FrameEnd() {
  const float dt = rt_.clock().deltaTime;
  // Index loop: a source may be registered while others advance.
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(dt);
  // Real time passes between frames on the device, whatever the game's clock says.
  const auto now = std::chrono::steady_clock::now();
  // The first update has no earlier one to measure from and takes the frame's game time instead.
  const float wall = lastGainUpdate_ ? std::chrono::duration<float>(now - *lastGainUpdate_).count() : dt;
  UpdateOutputGain(wall);
}

void AudioSystem::UpdateOutputGain(float dt) {
  if (!device_) return;
  lastGainUpdate_ = std::chrono::steady_clock::now();
  float slots[OutputLimiter::kSlots] = {};
  // Peaks add up within a slot and the loudest slot counts: 0.9 and 0.6 in the same slot give 1.5,
  // in separate slots 0.9.
  for (AudioSource* s : sources_) s->AddComingPeaks(slots, OutputLimiter::kSlots, OutputLimiter::kSlotSeconds);
  const float gain =
      OutputLimiter::NextGain(outputGain_, *std::max_element(std::begin(slots), std::end(slots)), dt);
  if (gain != outputGain_) {
    outputGain_ = gain;
    alListenerf(AL_GAIN, gain);
  }
}

}  // namespace hf
