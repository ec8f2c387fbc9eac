/*
 * Turns key presses and taps into requests on the scene's terrain. View keys raise flags on the
 * destructible sprites, while Tab decides whether a tap goes to the launcher or erases
 * destructible ground. Targets are looked up at each press, so pieces created since are reached
 * too.
 */
#include "scenes/sandbox_keys.h"

#include <utility>

#include "ground/destructible_ground.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "terrain/destructible_sprite.h"
#include "terrain/shoot_projectile.h"

namespace hf {

void SandboxKeys::OnFrame() {
  // Pairs each key with a pointer to the flag it raises, so one loop serves them all.
  static constexpr std::pair<Key, bool DestructibleSprite::*> kSwitches[] = {
      {Key::R, &DestructibleSprite::doRefresh}, {Key::B, &DestructibleSprite::doBI},
      {Key::E, &DestructibleSprite::doErosion}, {Key::D, &DestructibleSprite::doDilation},
      {Key::S, &DestructibleSprite::doSub},     {Key::W, &DestructibleSprite::doSub2},
      {Key::V, &DestructibleSprite::doVert},    {Key::O, &DestructibleSprite::doVertLong},
      {Key::C, &DestructibleSprite::doComplete}};
  if (Input::GetKeyDown(Key::Tab)) {
    tapsErase = !tapsErase;
    // The launcher is disabled while erasing, so one tap cannot do both.
    if (launcher) launcher->enabled = !tapsErase;
    Debug::Log(tapsErase ? "Sandbox: taps erase the ledge" : "Sandbox: taps fire the launcher");
    if (Text* t = tapsLine.get()) t->text = TapsHelp(tapsErase);
  }
  // Tested after Tab, so a tap in the same frame follows the new mode.
  if (tapsErase && Input::GetMouseButtonDown(0)) Erase();
  for (const auto& [key, toggle] : kSwitches) {
    if (!Input::GetKeyDown(key)) continue;
    for (const auto& obj : runtime().objects()) {
      if (obj->destroyRequested()) continue;
      for (DestructibleSprite* sprite : obj->GetComponents<DestructibleSprite>()) sprite->*toggle = true;
    }
  }
}

void SandboxKeys::Erase() {
  Camera* camera = Camera::main();
  if (!camera) return;
  // The tapped point on the ground's plane (z 0).
  const Vec3 at = camera->ScreenToWorldPoint(Input::mousePosition(), 0);
  for (const auto& obj : runtime().objects()) {
    // Objects already marked for removal can still be in the list.
    if (obj->destroyRequested()) continue;
    for (DestructibleGround* g : obj->GetComponents<DestructibleGround>()) g->ApplyDamage(at.xy());
  }
}

}  // namespace hf
