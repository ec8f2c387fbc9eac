/*
 * Each frame's scale and alpha are computed afresh from the age and the scale stored at start, so
 * no rounding builds up between frames.
 */
#include "scenes/effect_fade.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"

namespace hf {

void EffectFade::OnStart() {
  baseScale_ = transform()->localScale();
  transform()->SetLocalScale(baseScale_ * startScale);
}

void EffectFade::OnFrame() {
  age_ += Time::DeltaTime();
  // A lifetime of zero or less counts as already over.
  const float t = lifetime > 0 ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
  // Fast at first, slowing down: a puff that bursts out and then hangs.
  const float grow = 1 - (1 - t) * (1 - t);
  transform()->SetLocalScale(baseScale_ * (startScale + (endScale - startScale) * grow));
  if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) {
    // With fadeFrom 0.5, alpha is 1 up to t = 0.5, 0.5 at t = 0.75 and 0 at the end.
    const float fade = t <= fadeFrom ? 1.0f : 1.0f - (t - fadeFrom) / std::max(1e-3f, 1 - fadeFrom);
    sr->color.a = std::clamp(fade, 0.0f, 1.0f);
  }
}

}  // namespace hf
