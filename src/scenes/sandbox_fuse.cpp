/*
 * Schedules its object's removal, delay seconds ahead, at the first contact with a destructible
 * sprite.
 */
#include "scenes/sandbox_fuse.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_types.h"
#include "terrain/destructible_sprite.h"

namespace hf {

void SandboxFuse::OnContact(const Contact& contact) {
  // Once lit, further contacts schedule no second removal.
  if (lit_ || !contact.otherObject || !contact.otherObject->GetComponent<DestructibleSprite>()) return;
  lit_ = true;
  runtime().Destroy(gameObject(), delay);
}

}  // namespace hf
