#pragma once
// A button: a widget that fires onClick when pressed and released over it. While not interactable
// its target image (by default the Image on its own object) is drawn greyed and it ignores
// presses: none of its object's widgets receive pointer events, and the press does not reach what
// lies beneath either.
#include "platform/render/color.h"
#include "platform/ui/event.h"
#include "platform/ui/widget.h"

namespace hf {

class Image;

class Button : public Widget {
 public:
  bool interactable = true;
  Image* targetGraphic = nullptr;
  Event onClick;
  // Multiplies the greyed target's colour while not interactable.
  Color disabledTint{0.62f, 0.62f, 0.62f, 0.85f};

  bool HandlesPointer() const override { return true; }
  bool AcceptsPointer() const override { return interactable; }
  void PointerClick(const PointerEventData& e) override;
};

}  // namespace hf
