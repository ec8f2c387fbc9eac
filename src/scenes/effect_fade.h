#pragma once
// Brings a short-lived effect (smoke, an explosion's fireball) to life: over `lifetime` seconds
// its picture grows from `startScale` to `endScale` of its size and fades out towards the end.
// It works on the object's own SpriteRenderer only; put it on a child that carries no collider,
// since a collider follows the object's scale.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace hf {

class EffectFade : public Component {
 public:
  float lifetime = 0.4f;
  float startScale = 0.7f;
  float endScale = 1.15f;
  float fadeFrom = 0.5f;  // fraction of the lifetime after which it starts to fade

  void OnStart() override;
  void OnFrame() override;

 private:
  float age_ = 0;
  Vec3 baseScale_{1, 1, 1};
};

}  // namespace hf
