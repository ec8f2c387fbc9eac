/*
 * Turns a held pointer into a direction inside the unit disc and draws ring and knob from it.
 * Pressing and dragging update the stored offset through Follow; release or lost capture zeroes
 * it, and the axis readers apply the dead zone on top.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/runtime.h"
#include "platform/render/draw_context.h"
#include "platform/ui/ui_system.h"

namespace hf {

namespace {

struct Ring {
  Vec2 centre;
  float radius;
};

Ring RingOf(Rect r) { return {{r.x + r.width / 2, r.y + r.height / 2}, std::min(r.width, r.height) / 2}; }

}  // namespace

void Joystick::Follow(Vec2 p) {
  const Ring ring = RingOf(screenRect());
  // Written this way round so that a NaN radius is caught along with zero, before the division.
  if (!(ring.radius > 0)) {
    input_ = {};
    return;
  }
  Vec2 d = (p - ring.centre) / ring.radius;
  const float len = d.Length();
  // With radius 50 and the pointer 100 pixels to the right, d is (2, 0) and becomes (1, 0).
  if (len > 1) d = d / len;  // outside the ring the knob stays on its edge
  input_ = d;
}

void Joystick::PointerDown(const PointerEventData& e) {
  Widget::PointerDown(e);
  held_ = true;
  Follow(e.position);
}

void Joystick::PointerDrag(const PointerEventData& e) {
  if (held_) Follow(e.position);
}

void Joystick::PointerUp(const PointerEventData& e) {
  CaptureLost();
  Widget::PointerUp(e);
}

void Joystick::CaptureLost() {
  held_ = false;
  input_ = {};
}

float Joystick::Horizontal() const {
  if (!held_ || !isActiveAndEnabled() || input_.Length() < deadZone) return 0;
  // With deadZone 0.1, an input of (0.05, 0.8) passes the length test yet gives 0 here, while
  // (0.3, 0) gives 1.
  if (snapX) return std::fabs(input_.x) < deadZone ? 0.0f : (input_.x > 0 ? 1.0f : -1.0f);
  return input_.x;
}

float Joystick::Vertical() const {
  if (!held_ || !isActiveAndEnabled() || input_.Length() < deadZone) return 0;
  return input_.y;
}

void Joystick::Draw(DrawContext& ctx) {
  const Ring ring = RingOf(screenRect());
  if (!(ring.radius > 0)) return;
  const TexturePtr& disc = runtime().Service<UiSystem>().Disc();
  auto paint = [&](const SpritePtr& sp, Vec2 c, float radius, Color tint) {
    const Rect dst{c.x - radius, c.y - radius, 2 * radius, 2 * radius};
    if (sp && sp->texture())
      ctx.DrawSprite(*sp, dst, tint);
    else
      ctx.DrawTexture(*disc, dst, tint);
  };
  paint(ringSprite, ring.centre, ring.radius, ringColor);
  const float knob = ring.radius * std::clamp(knobFraction, 0.0f, 1.0f);
  // Travel is shortened by the knob's radius to keep it inside the ring: radius 100 and knob 45
  // leave 55.
  paint(knobSprite, ring.centre + input_ * (ring.radius - knob), knob, knobColor);
}

}  // namespace hf
