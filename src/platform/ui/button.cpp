/*
 * Passes clicks on to onClick, but only while interactable.
 */
#include "platform/ui/button.h"

namespace hf {

void Button::PointerClick(const PointerEventData& e) {
  if (!interactable) return;
  Widget::PointerClick(e);
  onClick.Invoke();
}

}  // namespace hf
