#pragma once
// The sound service: owns the output device and its context and advances every audio source once
// per frame. The device is shared by every runtime in the process and closed with the last one.
//
// Without an output device, or when told to be silent, nothing is heard but every source keeps its
// state: a played clip counts as playing for its length / pitch of game time (a looping one until
// it is stopped).
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace hf {

class AudioDevice;
class AudioSource;

class AudioSystem : public RuntimeService {
 public:
  explicit AudioSystem(Runtime& rt);
  ~AudioSystem() override;

  // Set before the first sound is made (headless runs): no device is opened by systems made later.
  static void SetSilent(bool silent);
  static bool silentRequested();
  // Where the listener stands, in world units (the app points this at the main camera). Without a
  // locator, or when it returns nothing, positional sources are heard as plain ones.
  using ListenerLocator = std::function<std::optional<Vec3>()>;
  static void SetListenerLocator(ListenerLocator locator);

  // True when sound really reaches an output device.
  bool audible() const { return device_ != nullptr; }
  std::optional<Vec3> ListenerPosition() const;

  void FrameEnd() override;
  // Sets the output's gain so that what every source is about to play stays under the
  // limiter's ceiling (output_limiter.h); `dt` is the time since the last update.
  void UpdateOutputGain(float dt);
  float outputGain() const { return outputGain_; }

  // --- used by AudioSource ---
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  Runtime& runtime() const { return rt_; }

 private:
  Runtime& rt_;
  std::shared_ptr<AudioDevice> device_;
  std::vector<AudioSource*> sources_;
  float outputGain_ = 1;
  std::optional<std::chrono::steady_clock::time_point> lastGainUpdate_;
};

}  // namespace hf
