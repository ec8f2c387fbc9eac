#pragma once
// An air-dropped crate: falls, rests, and is picked up only by the human's tank.
#include "platform/core/component.h"
#include "platform/core/kind_roster.h"
#include "platform/ui/event.h"

namespace hf {

class GameObject;
struct Contact;

class Gift : public Component, public KindRoster<Gift> {
 public:
  enum class GiftType { Buff = 0, Weapon = 1 };
  GiftType type = GiftType::Buff;  // scene data
  // What a buff crate refills, bound by the scene (the battle binds Game::ReplenishBuffFor), with
  // the tank that took it: the crate knows nothing of the battle that dropped it.
  EventOf<GameObject*> replenishBuff;

  void OnContact(const Contact& contact) override;

 private:
  void OnProp(GameObject* player);
};

}  // namespace hf
