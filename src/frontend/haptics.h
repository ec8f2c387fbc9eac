#pragma once
// The battle's touch feedback: a short vibration when the player fires, a longer one when the
// player's tank is hit and a strong one when any tank is destroyed, where the device can vibrate.
// The player can switch it off in the menu; the choice is kept in the stored settings.
#include <string_view>

namespace hf {

class Haptics {
 public:
  static constexpr std::string_view kKey = "vibration_off";  // 1: the player switched it off

  // The device can vibrate, so the menu offers the switch.
  static bool offered();
  static bool enabled();
  // The menu's switch: on or off, for now and for later runs.
  static void Switch();

  static void Fired();
  static void HitTaken();
  static void TankDestroyed();

  // How long each pulse lasts, in milliseconds.
  static constexpr int kFiredMs = 25, kHitMs = 60, kDestroyedMs = 140;
};

}  // namespace hf
