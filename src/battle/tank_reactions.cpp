#include "battle/tank_reactions.h"

#include "battle/game.h"
#include "battle/my_camera.h"
#include "battle/player_manager.h"
#include "battle/tank.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace hf {

namespace {

constexpr float kRoundAfterShot = 5;  // seconds from a shot to the next round, wherever its shells are
constexpr int kHitScore = 10, kDestroyedScore = 100;

void TurnBegun(Tank* tank) {
  // The human's turn (or a person's, in a hot-seat battle): the buttons, the score and the
  // controls go over to that person first, then every button with a count opens.
  if (tank->GetPlayerType() != 0 || !Game::instance) return;
  if (tank->person > 0) Game::instance->BeginPersonTurn(tank);
  Game::instance->ButtonBuffActive();
}

void Fired(Transform* firstShell) {
  // The camera jumps onto the shell along the barrel (the middle one of a fan).
  if (Camera* main = Camera::main())
    if (auto* follow = main->gameObject()->GetComponent<MyCamera>())
      follow->ChangePlayer(firstShell ? Ref<Transform>(firstShell) : Ref<Transform>(), false);
  if (PlayerManager::instance) PlayerManager::instance->WaitForRound(kRoundAfterShot);
}

void TurnLost(float seconds) {
  // Once: a round already asked for (the tank's own shot, or a fall in its turn) is the next one.
  if (PlayerManager::instance && PlayerManager::instance->pendingRounds() == 0)
    PlayerManager::instance->WaitForRound(seconds);
}

}  // namespace

void BindTankToBattle(Tank& tank) {
  tank.turnBegun.AddListener(&TurnBegun);
  tank.fired.AddListener(&Fired);
  // Who fired plays no part: any explosion on the other side scores, and so does its end.
  tank.blasted.AddListener([](Tank* t) {
    if (Game::instance) Game::instance->ScoreOn(t->gameObject()->layer, kHitScore);
  });
  tank.destroyed.AddListener([](Tank* t) {
    if (Game::instance) Game::instance->ScoreOn(t->gameObject()->layer, kDestroyedScore);
  });
  tank.turnLost.AddListener(&TurnLost);
}

}  // namespace hf
