#pragma once
// Game-facing input: touches (the mouse is touch 0 on the desktop), the mouse buttons and the
// keyboard, as read at the start of the current frame. Positions are pixels with the origin at the
// bottom-left of the screen and y up.
#include <vector>

#include "platform/core/math.h"

namespace hf {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // pixels, y up
  Vec2 deltaPosition;  // movement since the previous frame, pixels (zero in the frame it began)
  TouchPhase phase = TouchPhase::Began;
};

enum class Key {
  Left,
  Right,
  Up,
  Down,
  Space,
  Tab,
  Escape,
  Enter,
  F11,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  A,
  D,
  S,
  W,
  B,
  C,
  E,
  O,
  R,
  V,
  F
};
inline constexpr int kKeyCount = static_cast<int>(Key::F) + 1;

// The number key 1 to 9 (the row above the letters); anything else has none.
inline constexpr bool HasNumberKey(int n) { return n >= 1 && n <= 9; }
inline constexpr Key NumberKey(int n) { return static_cast<Key>(static_cast<int>(Key::Num1) + n - 1); }

class Input {
 public:
  // Touches down this frame, plus those lifted this frame (phase Ended), in the order they went down.
  static int touchCount();
  static Touch GetTouch(int i);  // out of range: a clear message and a default touch
  static std::vector<Touch> touches();
  // Button 0 is the primary pointer: the left mouse button, or pointer 0 when injected.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition();  // where pointer 0 was last seen
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
};

}  // namespace hf
