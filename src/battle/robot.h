#pragma once
// A computer tank: wanders, picks a target on the other side, lobs over a random apex, may buy
// buffs, lays the gun, charges to the needed power and fires.
#include <string>

#include "battle/tank.h"
#include "platform/core/routine.h"

namespace hf {

struct Contact;

class Robot : public Tank {
 public:
  void OnStart() override;
  void OnFrame() override;
  void OnContact(const Contact& contact) override;

  // Starts the turn routine.
  void BeginAction();

 protected:
  // A robot plays its turn through its routine once its first frame has made it one (before that
  // its kind is not yet set, and the turn waits for nothing).
  void TurnBegins() override {
    if (playerType == 1) BeginAction();
  }

 public:
  // Read-only views for tools and tests.
  float GetYThanAim() const { return YThanAim; }
  bool IsTurning() const { return beginTurn; }
  bool IsCharging() const { return beginAddPower; }
  Vec3 GetVelocity() const { return velocity; }
  const std::string& GetEnemyLayer() const { return enemyLayer; }
  bool WasHit() const { return hit_me; }
  float GetNeedPower() const { return need_power; }
  Vec3 GetAim() const { return lastAim; }

  // The wandering direction for a robot at x (-1, 0, +1), drawing from the runtime's random engine.
  static int ChooseWander(bool hitMe, float x);
  // The aim computation; public so that tools can aim the same way.
  void CountAngle(Vec3 aim);

 private:
  Routine Action();
  // Where to aim: the first collider of the other side within 100 units; failing that, the
  // nearest tank of the other side anywhere; failing that, a point ahead of the gun.
  Vec3 FindAim() const;
  void ChangeAxisY();
  // The launch direction lies ahead of the gun in the way it turns (not yet reached).
  bool LaunchDirectionAhead() const;
  void AddPower();

  float YThanAim = 5;
  bool beginTurn = false;
  Vec3 velocity{0, 0, 0};
  std::string enemyLayer;
  bool hit_me = false;
  float need_power = 0;
  bool beginAddPower = false;
  Vec3 lastAim{0, 0, 0};
  bool launchAhead_ = false;  // LaunchDirectionAhead in the previous frame of the gun's turn
};

}  // namespace hf
