#pragma once
// An on-screen joystick: pressed inside its rectangle, the knob follows the pointer within a ring
// (the rectangle's inscribed circle) and the offset from the centre, over the ring's radius, is the
// value. Below `deadZone` in length the value is zero. With `snapX` the horizontal value is -1, 0
// or +1: 0 while the horizontal part is under `deadZone`. Back to 0 when the pointer lifts or the
// joystick is hidden.
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/ui/widget.h"

namespace hf {

class Joystick : public Widget {
 public:
  bool snapX = false;
  float deadZone = 0.1f;
  float Horizontal() const;  // -1..+1
  float Vertical() const;    // -1..+1
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  bool held() const { return held_; }

  // Look: the ring and the knob, a colour each or a sprite (tinted by the colour).
  Color ringColor{1, 1, 1, 0.35f};
  Color knobColor{1, 1, 1, 0.9f};
  SpritePtr ringSprite, knobSprite;
  float knobFraction = 0.45f;  // knob diameter over the ring's

  bool HandlesPointer() const override { return true; }
  void PointerDown(const PointerEventData& e) override;
  void PointerDrag(const PointerEventData& e) override;
  void PointerUp(const PointerEventData& e) override;
  void CaptureLost() override;
  void Draw(DrawContext& ctx) override;

 private:
  void Follow(Vec2 screenPos);
  Vec2 input_;  // inside the unit disc
  bool held_ = false;
};

}  // namespace hf
