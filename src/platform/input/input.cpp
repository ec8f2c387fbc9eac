/*
 * Answers game queries from the current runtime's InputSystem, which updates its state in
 * FrameBegin, so answers hold steady for the rest of the frame.
 */
#include "platform/input/input.h"

#include <string>

#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace hf {

namespace {
InputSystem& Sys() { return Runtime::Current().Service<InputSystem>(); }
}  // namespace

int Input::touchCount() { return static_cast<int>(Sys().touches().size()); }

Touch Input::GetTouch(int i) {
  const auto& t = Sys().touches();
  if (i < 0 || i >= static_cast<int>(t.size())) {
    Debug::Log("Input::GetTouch: no touch " + std::to_string(i) + " (there are " + std::to_string(t.size()) + ")");
    // This default reads as finger 0 in phase Began, so callers should check touchCount first.
    return {};
  }
  return t[static_cast<size_t>(i)];
}

// Returns a copy, which stays valid when the next FrameBegin rebuilds the list.
std::vector<Touch> Input::touches() { return Sys().touches(); }
bool Input::GetMouseButtonDown(int b) { return Sys().mouseButtonDown(b); }
bool Input::GetMouseButton(int b) { return Sys().mouseButton(b); }
bool Input::GetMouseButtonUp(int b) { return Sys().mouseButtonUp(b); }
Vec2 Input::mousePosition() { return Sys().mousePosition(); }
bool Input::GetKey(Key k) { return Sys().key(k); }
bool Input::GetKeyDown(Key k) { return Sys().keyDown(k); }
bool Input::GetKeyUp(Key k) { return Sys().keyUp(k); }

}  // namespace hf
