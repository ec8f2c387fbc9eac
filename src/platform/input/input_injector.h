#pragma once
// Presses, moves and releases pointers and keys on behalf of tests and the autoplay pilot. The
// events are queued and take effect at the next frame's input read, exactly like a finger's.
// Pointer 0 doubles as the primary mouse button.
#include "platform/core/math.h"
#include "platform/input/input.h"

namespace hf {

class InputInjector {
 public:
  static void PointerDown(int id, Vec2 screenPos);
  static void PointerMove(int id, Vec2 screenPos);
  static void PointerUp(int id);
  static void KeyDown(Key k);
  static void KeyUp(Key k);
};

}  // namespace hf
