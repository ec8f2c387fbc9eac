#pragma once
// A sound as mono 16-bit PCM samples at a sample rate: the form the output device plays, kept
// once (half the memory of float samples; the whole sound bank is a few megabytes). The playable
// copy on the output device is made the first time the clip is played on one, and is remade if the
// device changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hf {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
 public:
  // Samples run from -1 to 1: they are kept at 16 bits (full scale 32767), values beyond full
  // scale clipped and values that are not finite taken as 0. A sample rate below 1 is refused with
  // a log line and 44100 is used, so the samples are not lost.
  static AudioClipPtr FromSamples(std::string name, std::vector<float> mono, int sampleRate);

  AudioClip(std::string name, std::vector<float> mono, int sampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  float length() const;  // seconds
  int sampleRate() const { return sampleRate_; }
  const std::vector<int16_t>& pcm() const { return pcm_; }
  // The samples as floats again (pcm / 32767), made on each call: for tests and tools.
  std::vector<float> samples() const;
  const std::string& name() const { return name_; }
  // The largest |sample| over `seconds` of the clip from `from` (seconds), wrapping round to the
  // start when `loop`; a little wider than asked (it is read from 10 ms blocks), never narrower.
  float PeakOver(double from, double seconds, bool loop) const;

  // --- device side, used by the audio sources ---
  // The buffer on the open device (0 when there is no device or no samples).
  uint32_t DeviceBuffer() const;

 private:
  std::string name_;
  std::vector<int16_t> pcm_;
  std::vector<float> blockPeaks_;  // the largest |sample| of each block of kPeakBlock samples
  static constexpr int kPeakBlock = 441;
  int sampleRate_ = 44100;
  mutable uint32_t buffer_ = 0;
  mutable uint64_t bufferDevice_ = 0;  // which opening of the device the buffer belongs to
};

}  // namespace hf
