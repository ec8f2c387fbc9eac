/*
 * Adds up frame time, turns it into a frame index and puts that frame on the object's
 * SpriteRenderer; without a renderer the index still advances.
 */
#include "platform/render/sprite_animation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"

namespace hf {

void SpriteAnimation::OnStart() { Show(); }

void SpriteAnimation::OnFrame() {
  if (frames.empty() || frameRate <= 0) return;
  elapsed_ += runtime().clock().deltaTime;
  const int n = static_cast<int>(frames.size());
  // At 12 frames per second, 0.5 s is step 6: of 4 frames, a loop shows frame 2 and a single run
  // stays on frame 3.
  const long step = static_cast<long>(std::floor(elapsed_ * frameRate));
  if (loop) {
    current_ = static_cast<int>(step % n);
    // Keep the clock within one cycle so long runs lose no float precision.
    const float cycle = n / frameRate;
    if (elapsed_ >= cycle) elapsed_ = std::fmod(elapsed_, cycle);
  } else {
    current_ = static_cast<int>(std::min<long>(step, n - 1));
  }
  Show();
}

void SpriteAnimation::Restart() {
  elapsed_ = 0;
  current_ = 0;
  Show();
}

bool SpriteAnimation::finished() const {
  // 4 frames at 12 per second reach the last at 0.25 s but finish at 0.33 s.
  return !loop && !frames.empty() && frameRate > 0 && elapsed_ * frameRate >= frames.size();
}

void SpriteAnimation::Show() {
  if (frames.empty()) return;
  if (auto* r = gameObject()->GetComponent<SpriteRenderer>()) r->sprite = frames[static_cast<size_t>(current_)];
}

}  // namespace hf
