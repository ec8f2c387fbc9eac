#pragma once
// The process-wide OpenAL output device and context. Opened on first need, shared by every
// audio system, closed when the last one lets go. A device that could not be opened is not
// tried again in this process (one log line says so).
#include <cstdint>
#include <memory>

namespace hf {

class AudioDevice {
 public:
  // The open device, opening it if needed; nullptr when there is none.
  // `failedNow` is set when this call tried and failed to open it.
  static std::shared_ptr<AudioDevice> Acquire(bool* failedNow = nullptr);
  // Which opening of the device is live now (0: none). Buffers made for another opening are gone.
  static uint64_t CurrentOpening();

  // `device` and `context` are the ALCdevice and ALCcontext (kept opaque here: their struct
  // names differ between OpenAL versions).
  AudioDevice(void* device, void* context, uint64_t opening);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  uint64_t opening() const { return opening_; }

 private:
  void* device_;
  void* context_;
  uint64_t opening_;
};

}  // namespace hf
