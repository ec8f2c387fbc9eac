/*
 * Maps a pointer's x to a value in 0..1 and draws track, fill and handle from that value. Pointer
 * input and SetValue both end in Store, which clamps and reports whether anything changed; that
 * answer decides if listeners are called. SetFromPointer and Draw share the same handle geometry
 * and must stay in step, or the handle drifts from the pointer.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/draw_context.h"
#include "platform/ui/ui_system.h"

namespace hf {

namespace {

float HandlePixels(const Slider& s, Rect r) {
  return s.handleSize > 0 ? s.handleSize * s.canvasScale() : r.height;
}

}  // namespace

bool Slider::Store(float v) {
  if (std::isnan(v)) {
    Debug::Log("Slider: value NaN refused, keeping " + std::to_string(value_));
    return false;
  }
  v = std::clamp(v, 0.0f, 1.0f);
  // Compared after clamping, so setting 5 on a slider already at 1 fires nothing.
  if (v == value_) return false;
  value_ = v;
  return true;
}

void Slider::SetValue(float v) {
  if (Store(v)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { Store(v); }

void Slider::SetFromPointer(Vec2 p) {
  // The handle's centre travels between half a handle in from either end.
  const Rect r = screenRect();
  const float hs = std::min(HandlePixels(*this, r), r.width);
  const float travel = r.width - hs;
  // A handle as wide as the rectangle leaves no travel to divide by.
  if (travel <= 0) return;
  // For a rectangle at x 0, 200 wide with a 20 pixel handle, x = 100 gives (100 - 10) / 180 = 0.5;
  // x = 5 goes negative and is clamped to 0.
  SetValue((p.x - (r.x + hs / 2)) / travel);
}

void Slider::PointerDown(const PointerEventData& e) {
  Widget::PointerDown(e);
  SetFromPointer(e.position);
}

void Slider::PointerDrag(const PointerEventData& e) { SetFromPointer(e.position); }

void Slider::Draw(DrawContext& ctx) {
  const Rect r = screenRect();
  if (r.width <= 0 || r.height <= 0) return;
  const float hs = std::min(HandlePixels(*this, r), r.width);
  // The inverse of SetFromPointer: there, 0.5 puts the centre back at 10 + 90 = 100.
  const float cx = r.x + hs / 2 + (r.width - hs) * value_;
  const Rect track{r.x, r.y + r.height * 0.3f, r.width, r.height * 0.4f};
  const Rect fill{r.x, track.y, cx - r.x, track.height};
  const Rect handle{cx - hs / 2, r.y + r.height / 2 - hs / 2, hs, hs};
  auto paint = [&](const SpritePtr& sp, Rect dst, Color c) {
    if (sp && sp->texture())
      ctx.DrawSprite(*sp, dst, c);
    else
      ctx.FillRect(dst, c);
  };
  paint(trackSprite, track, trackColor);
  if (fill.width > 0) paint(fillSprite, fill, fillColor);
  if (handleSprite && handleSprite->texture())
    ctx.DrawSprite(*handleSprite, handle, handleColor);
  else
    ctx.DrawTexture(*runtime().Service<UiSystem>().Disc(), handle, handleColor);
}

}  // namespace hf
