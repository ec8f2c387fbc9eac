/*
 * Finds a widget's canvas, and counts it as taking pointer input once any listener is bound.
 */
#include "platform/ui/widget.h"

#include "platform/ui/canvas.h"

namespace hf {

Canvas* Widget::canvas() const { return canvas_.get(); }

bool Widget::HandlesPointer() const {
  return !onPointerDown.empty() || !onPointerUp.empty() || !onClick.empty() || !onPointerExit.empty();
}

}  // namespace hf
