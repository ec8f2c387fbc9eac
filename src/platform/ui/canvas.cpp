/*
 * Registers each canvas with the UiSystem service on creation.
 */
#include "platform/ui/canvas.h"

#include "platform/core/runtime.h"
#include "platform/ui/ui_system.h"

namespace hf {

void Canvas::OnCreate() { runtime().Service<UiSystem>().Register(this); }

}  // namespace hf
