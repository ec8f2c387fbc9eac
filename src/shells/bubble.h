#pragma once
// A shell that bounces and bursts up to three times, never cutting the ground.
#include "platform/core/ref.h"
#include "shells/bullet.h"

namespace hf {

class SpriteAnimation;

class Bubble : public Bullet {
 public:
  Bubble() { shellName = "Bubble"; }
  void OnCreate() override;
  void OnStart() override;                          // removal after 10 s, upright, three bursts left
  void OnFrame() override;                          // nothing: a bubble does not turn along its flight
  void OnContact(const Contact& contact) override;  // one burst

  int healthLeft() const { return health; }

 private:
  Ref<SpriteAnimation> anim;  // the burst animation, started at the first contact
  int health = 3;             // contacts left
};

}  // namespace hf
