#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace hf {

namespace {
std::weak_ptr<AudioDevice> g_device;
uint64_t g_openings = 0;
uint64_t g_live = 0;
bool g_failed = false;
}  // namespace

std::shared_ptr<AudioDevice> AudioDevice::Acquire(bool* failedNow) {
  if (failedNow) *failedNow = false;
  if (auto d = g_device.lock()) return d;
  if (g_failed) return nullptr;
  ALCdevice* dev = alcOpenDevice(nullptr);
  ALCcontext* ctx = dev ? alcCreateContext(dev, nullptr) : nullptr;
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    if (dev) alcCloseDevice(dev);
    g_failed = true;
    if (failedNow) *failedNow = true;
    return nullptr;
  }
  // The camera looks along +z from about 10 units away; sounds at that distance are heard at
  // full volume and fade beyond it.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  auto d = std::make_shared<AudioDevice>(dev, ctx, ++g_openings);
  g_device = d;
  g_live = d->opening();
  return d;
}

uint64_t AudioDevice::CurrentOpening() { return g_device.expired() ? 0 : g_live; }

AudioDevice::AudioDevice(void* device, void* context, uint64_t opening)
    : device_(device), context_(context), opening_(opening) {}

AudioDevice::~AudioDevice() {
  // Buffers and sources still on the device are freed with it.
  g_live = 0;
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

}  // namespace hf
