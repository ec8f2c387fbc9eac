#include "shells/gift.h"

#include <nlohmann/json.hpp>

#include "frontend/audio_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_types.h"

namespace hf {

void Gift::OnContact(const Contact& contact) {
  GameObject* other = contact.otherObject;
  // A tank touching with several colliders in one step still takes the crate once.
  if (!other || gameObject()->destroyRequested()) return;
  if (other->CompareTag("Tank") && other->name == "Player") {
    AudioManager::instance->Play("buff");
    OnProp(other);
  }
}

void Gift::OnProp(GameObject* player) {
  if (type == GiftType::Buff) replenishBuff.Invoke(player);
  // "kind", not "type": every event line already carries its own "type".
  Events::Emit("pickup", {{"kind", type == GiftType::Buff ? "Buff" : "Weapon"}});
  Destroy(gameObject());
}

}  // namespace hf
