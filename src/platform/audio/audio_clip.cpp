/*
 * Converts float samples to 16-bit once, at construction, and works out a peak for each block so
 * that loudness queries need not scan the samples. The OpenAL buffer is made on demand and cached
 * with the number of the device opening it belongs to, which tells whether it may still be used or
 * deleted.
 */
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
  // The rate is a divisor in length(), so it must be positive.
  if (sampleRate_ < 1) {
    Debug::Log("audio: clip \"" + name_ + "\" has sample rate " + std::to_string(sampleRate) + "; using 44100");
    sampleRate_ = 44100;
  }
  std::transform(mono.begin(), mono.end(), pcm_.begin(), [](float s) {
    // 0.5 scales to 16383.5 and is stored as 16384. The finite test comes first because clamp lets
    // NaN through and lround has no defined result for it.
    return std::isfinite(s) ? static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))
                            : int16_t{0};
  });
  // Rounds up so a partial last block gets its own peak: 442 samples make 2 blocks, and none make
  // 0.
  blockPeaks_.assign((pcm_.size() + kPeakBlock - 1) / kPeakBlock, 0.0f);
  for (size_t i = 0; i < pcm_.size(); ++i) {
    float& b = blockPeaks_[i / kPeakBlock];
    b = std::max(b, std::fabs(static_cast<float>(pcm_[i]) / 32767.0f));
  }
}

std::vector<float> AudioClip::samples() const {
  std::vector<float> out(pcm_.size());
  std::transform(pcm_.begin(), pcm_.end(), out.begin(),
                 [](int16_t v) { return static_cast<float>(v) / 32767.0f; });
  return out;
}

float AudioClip::PeakOver(double from, double seconds, bool loop) const {
  const auto blocks = static_cast<long long>(blockPeaks_.size());
  if (blocks == 0 || seconds <= 0) return 0;
  // Both ends round down to whole blocks and the last is included: at 44100, 0.015 s to 0.025 s is
  // 1.5 to 2.5 blocks, so blocks 1 and 2 are read.
  const auto first = static_cast<long long>(std::floor(from * sampleRate_ / kPeakBlock));
  const auto last = static_cast<long long>(std::floor((from + seconds) * sampleRate_ / kPeakBlock));
  float peak = 0;
  const long long start = loop ? first : std::max(first, 0LL);
  for (long long b = start; b <= last && b - start < blocks; ++b) {  // at most the whole clip once
    if (!loop && b >= blocks) break;
    // The double remainder keeps the index in range for a negative b when looping: with 100
    // blocks, -1 reads block 99.
    peak = std::max(peak, blockPeaks_[static_cast<size_t>(((b % blocks) + blocks) % blocks)]);
  }
  return peak;
}

AudioClip::~AudioClip() {
  // A buffer from an earlier opening was freed with that device, and its number may now name
  // another buffer.
  if (buffer_ != 0 && bufferDevice_ == AudioDevice::CurrentOpening()) alDeleteBuffers(1, &buffer_);
}

float AudioClip::length() const { return static_cast<float>(static_cast<double>(pcm_.size()) / sampleRate_); }

uint32_t AudioClip::DeviceBuffer() const {
  const uint64_t opening = AudioDevice::CurrentOpening();
  if (opening == 0 || pcm_.empty()) return 0;
  if (buffer_ != 0 && bufferDevice_ == opening) return buffer_;
  // 16-bit is understood by every OpenAL.
  ALuint b = 0;
  // Clears any earlier error, so the check below reports on alGenBuffers alone.
  alGetError();
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(b, AL_FORMAT_MONO16, pcm_.data(), static_cast<ALsizei>(pcm_.size() * sizeof(int16_t)), sampleRate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  // Cached only after the upload succeeds; after a failure the next call tries again.
  buffer_ = b;
  bufferDevice_ = opening;
  return buffer_;
}

}  // namespace hf
