#include "hud/battle_watch.h"

#include "battle/game.h"
#include "battle/player.h"
#include "battle/tank.h"
#include "platform/core/layers.h"
#include "platform/core/runtime.h"

namespace hf {

std::vector<Tank*> BattleWatch::LiveTanks() {
  // The same tanks a search of the scene for the "Tank" tag would find, read from the tanks'
  // roster (a handful) instead of every object of the scene.
  const Runtime& rt = Runtime::Current();
  std::vector<Tank*> out;
  // (A tank object carries one tank component, so no object is listed twice.)
  Tank::ForEach([&](Tank* t) {
    const GameObject* o = t->gameObject();
    if (!o || &o->runtime() != &rt || o->destroyRequested() || !o->CompareTag("Tank") || !o->activeInHierarchy())
      return;
    if (!t->wrecked()) out.push_back(t);
  });
  return out;
}

Tank* BattleWatch::TankInTurn() {
  for (Tank* t : LiveTanks())
    if (t->CanAction()) return t;
  return nullptr;
}

Player* BattleWatch::Human() {
  if (!Game::instance) return nullptr;
  if (Game::instance->hotseat()) {
    // Several people: the one in turn (or last in turn) while their tank stands, else anyone
    // still playing; nobody only when every person's tank is gone.
    Player* any = nullptr;
    for (const auto& person : Game::instance->people()) {
      auto* p = person.tank ? person.tank->gameObject()->GetComponent<Player>() : nullptr;
      if (!p || p->wrecked()) continue;
      if (person.number == Game::instance->personInTurn()) return p;
      if (!any) any = p;
    }
    return any;
  }
  if (!Game::instance->player) return nullptr;
  auto* p = Game::instance->player->gameObject()->GetComponent<Player>();
  return p && !p->wrecked() ? p : nullptr;
}

bool BattleWatch::IsEnemy(const Tank& t) { return t.gameObject()->layer == Layers::NameToLayer("Enemy"); }

}  // namespace hf
