#pragma once
// A horizontal slider over 0..1. Pressing or dragging on it sets the value from the pointer's x
// across its rectangle; every change of value fires onValueChanged with the new value. Drawn as a
// track, the filled part up to the value and a handle, each a colour or a sprite.
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/ui/event.h"
#include "platform/ui/widget.h"

namespace hf {

class Slider : public Widget {
 public:
  float value() const { return value_; }
  // Clamped to 0..1; fires onValueChanged when the value changes. NaN is refused (logged).
  void SetValue(float v);
  // The same without firing onValueChanged (setting up a scene from stored settings).
  void SetValueWithoutNotify(float v);
  EventOf<float> onValueChanged;

  bool interactable = true;
  Color trackColor{0.15f, 0.15f, 0.2f, 0.8f};
  Color fillColor{0.35f, 0.75f, 1.0f, 1};
  Color handleColor{1, 1, 1, 1};
  SpritePtr trackSprite, fillSprite, handleSprite;
  float handleSize = 0;  // canvas units; 0: the rectangle's height

  bool HandlesPointer() const override { return true; }
  bool AcceptsPointer() const override { return interactable; }
  void PointerDown(const PointerEventData& e) override;
  void PointerDrag(const PointerEventData& e) override;
  void Draw(DrawContext& ctx) override;

 private:
  void SetFromPointer(Vec2 screenPos);
  bool Store(float v);  // true when the value changed
  float value_ = 0;
};

}  // namespace hf
