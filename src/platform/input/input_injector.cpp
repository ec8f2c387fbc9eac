/*
 * Puts injected events in the same InputSystem queue that SDL events enter, so a fresh press and
 * its release queued together land in successive frames.
 */
#include "platform/input/input_injector.h"

#include "platform/input/input_system.h"

namespace hf {

namespace {
InputSystem& Sys() { return Runtime::Current().Service<InputSystem>(); }
}  // namespace

void InputInjector::PointerDown(int id, Vec2 p) { Sys().QueuePointerDown(id, p); }
void InputInjector::PointerMove(int id, Vec2 p) { Sys().QueuePointerMove(id, p); }
void InputInjector::PointerUp(int id) { Sys().QueuePointerUp(id); }
void InputInjector::KeyDown(Key k) { Sys().QueueKeyDown(k); }
void InputInjector::KeyUp(Key k) { Sys().QueueKeyUp(k); }

}  // namespace hf
