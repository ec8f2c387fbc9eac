#pragma once
// Short vibrations of the device, for touch feedback, where the host offers them (a phone's
// browser); elsewhere there is nothing to vibrate and Pulse does nothing.
namespace hf {

class Vibration {
 public:
  // The device can vibrate (the page's browser has the vibration interface).
  static bool offered();
  // One vibration of `ms` milliseconds (at most a second).
  static void Pulse(int ms);
};

}  // namespace hf
