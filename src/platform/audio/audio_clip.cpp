#include "platform/audio/audio_clip.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace hf {

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> mono, int sampleRate) {
  return std::make_shared<AudioClip>(std::move(name), std::move(mono), sampleRate);
}

AudioClip::AudioClip(std::string name, std::vector<float> mono, int sampleRate)
    : name_(std::move(name)), pcm_(mono.size()), sampleRate_(sampleRate) {
  if (sampleRate_ < 1) {
    Debug::Log("audio: clip \"" + name_ + "\" has sample rate " + std::to_string(sampleRate) +
               "; using 44100");
    sampleRate_ = 44100;
  }
  std::transform(mono.begin(), mono.end(), pcm_.begin(), [](float s) {
    return std::isfinite(s) ? static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)) : int16_t{0};
  });
}

std::vector<float> AudioClip::samples() const {
  std::vector<float> out(pcm_.size());
  std::transform(pcm_.begin(), pcm_.end(), out.begin(), [](int16_t v) { return static_cast<float>(v) / 32767.0f; });
  return out;
}

AudioClip::~AudioClip() {
  if (buffer_ != 0 && bufferDevice_ == AudioDevice::CurrentOpening()) alDeleteBuffers(1, &buffer_);
}

float AudioClip::length() const {
  return static_cast<float>(static_cast<double>(pcm_.size()) / sampleRate_);
}

uint32_t AudioClip::DeviceBuffer() const {
  const uint64_t opening = AudioDevice::CurrentOpening();
  if (opening == 0 || pcm_.empty()) return 0;
  if (buffer_ != 0 && bufferDevice_ == opening) return buffer_;
  // 16-bit is understood by every OpenAL.
  ALuint b = 0;
  alGetError();
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, AL_FORMAT_MONO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)),
               sampleRate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffer_ = b;
  bufferDevice_ = opening;
  return buffer_;
}

}  // namespace hf
