/*
 * Sends each battle event's pulse through one gate that rereads device support and the stored
 * switch every time.
 */
#include "frontend/haptics.h"

#include "platform/core/vibration.h"
#include "platform/storage/settings.h"

namespace hf {

namespace {

void PulseIfEnabled(int ms) {
  if (Vibration::offered() && Haptics::enabled()) Vibration::Pulse(ms);
}

}  // namespace

bool Haptics::offered() { return Vibration::offered(); }
// The stored value is inverted: 0 means on, so Switch writes 1 to silence pulses.
bool Haptics::enabled() { return Settings::GetInt(kKey) == 0; }
void Haptics::Switch() { Settings::SetInt(kKey, enabled() ? 1 : 0); }

void Haptics::Fired() { PulseIfEnabled(kFiredMs); }
void Haptics::HitTaken() { PulseIfEnabled(kHitMs); }
void Haptics::TankDestroyed() { PulseIfEnabled(kDestroyedMs); }

}  // namespace hf
