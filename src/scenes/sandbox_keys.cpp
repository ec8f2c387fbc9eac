#include "scenes/sandbox_keys.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "terrain/destructible_sprite.h"

namespace hf {

void SandboxKeys::OnFrame() {
  static constexpr std::pair<Key, bool DestructibleSprite::*> kSwitches[] = {
      {Key::R, &DestructibleSprite::doRefresh}, {Key::B, &DestructibleSprite::doBI},
      {Key::E, &DestructibleSprite::doErosion}, {Key::D, &DestructibleSprite::doDilation},
      {Key::S, &DestructibleSprite::doSub},     {Key::W, &DestructibleSprite::doSub2},
      {Key::V, &DestructibleSprite::doVert},    {Key::O, &DestructibleSprite::doVertLong},
      {Key::C, &DestructibleSprite::doComplete}};
  for (const auto& [key, toggle] : kSwitches) {
    if (!Input::GetKeyDown(key)) continue;
    for (const auto& obj : runtime().objects()) {
      if (obj->destroyRequested()) continue;
      for (DestructibleSprite* sprite : obj->GetComponents<DestructibleSprite>()) sprite->*toggle = true;
    }
  }
}

}  // namespace hf
