#pragma once
// The base of every combatant: turn, health/energy/magic with their bars, damage, driving on
// the ground, gun laying, charging, shell buffs and firing. `Player` (the human) and `Robot`
// (the computer) set `hv` and `axisY` each frame and then run the tank's frame work, and take
// their turn through TurnBegins and TurnEnds. The tank knows nothing of the battle around it: it
// raises what happens to it (below), and the battle answers (battle/tank_reactions.h).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/kind_roster.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/ui/event.h"

namespace hf {

class Image;
class Transform;
class GameObject;
class Collider;

class Tank : public Component, public KindRoster<Tank> {
 public:
  // Scene data.
  TemplateRef bulletPrefab;         // the ordinary shell
  std::vector<TemplateRef> skills;  // the special shells of the buffs that load one, in the table's order
  TemplateRef openFireSmokePrefab;
  TemplateRef boomSmokePrefab;
  Ref<Image> hb_img;                  // health bar frame (shown/hidden as a whole)
  Ref<Image> h_img;                   // health bar fill
  Ref<Image> powerBar;                // power bar fill; may be absent
  Ref<Image> eb_img;                  // energy bar frame
  Ref<Image> e_img;                   // energy bar fill
  Ref<Image> mp_img;                  // magic bar frame
  Ref<Image> m_img;                   // magic bar fill
  std::vector<Ref<Image>> buff_imgs;  // one per buff, in the table's order: shown while it is queued

  // Roster index at creation (0 the human, then the computer tanks in creation order); names
  // the tank in the event log.
  int rosterIndex = -1;
  // In a hot-seat battle, the person (1 to 4) who plays this tank; 0 for every other tank.
  int person = 0;

  // What happens to the tank, each with the tank itself (or, for a shot, its first shell).
  EventOf<Tank*> turnBegun;   // its turn began, its driver has taken it; resources follow
  EventOf<Transform*> fired;  // it fired and its turn ended: the first shell (absent if none)
  EventOf<Tank*> blasted;     // an explosion took hit points from it
  EventOf<Tank*> destroyed;   // it was destroyed: its parts fly apart
  // Its turn ended with no shot to ask for the next round: the seconds after which one is due.
  EventOf<float> turnLost;

  void OnCreate() override;
  void OnStart() override { TankStart(); }
  void OnFrame() override { TankFrame(); }
  void OnTriggerEnter(Collider& other) override;
  // A tank removed in the middle of its own turn can no longer fire, and firing is what asks
  // for the next round; with no round on its way the battle would stand still, so ask for one.
  void OnDestroyed() override;

  // Seconds from a tank lost in its own turn to the next round (as from a fall to the dead line).
  static constexpr float kRoundAfterLoss = 2;

  // Destroyed (its parts are scattering; the object goes 2 s later). A wreck takes no turn.
  bool wrecked() const { return wrecked_; }

  // Turn.
  void GetAction();
  void EndAction();

  // Shot.
  bool SetBulletBuff(int buff);
  void Charge();
  void OpenFire();

  // Read-only views for tools and tests.
  int GetPlayerType() const { return playerType; }
  float GetSpeed() const { return speed; }
  float GetPower() const { return power; }
  float GetMaxPower() const { return maxPower; }
  float GetPowerAdd() const { return pwoerAdd; }
  Vec2 GetHv() const { return hv; }
  float GetAxisY() const { return axisY; }
  int GetFx() const { return fx; }
  bool CanAction() const { return canAction; }
  int GetHealth() const { return health; }
  int GetMaxHealth() const { return maxHealth; }
  float GetEnergy() const { return energy; }
  float GetMaxEnergy() const { return maxEnergy; }
  float GetMagic() const { return magic; }
  float GetMaxMagic() const { return maxMagic; }
  const std::vector<int>& GetBulletBuffs() const { return bulletBuffs; }
  Transform* GetGun() const { return gun.get(); }
  Transform* GetGunTurnPoint() const { return gunTurnPoint.get(); }
  Transform* GetMuzzle() const { return muzzle.get(); }

  // Test hooks: set a resource directly (what a long battle would have left).
  void SetMagicForTest(float m) { magic = m; }
  void SetEnergyForTest(float e) { energy = e; }
  void SetPowerForTest(float p) { power = p; }
  void SetInputsForTest(float driving, float gunTurn) {
    hv.x = driving;
    axisY = gunTurn;
  }

 protected:
  // First-frame work: facing from the placed rotation, full resources. Kinds run it first.
  void TankStart();
  // Per-frame work: lean with the ground; in turn, drive, flip and turn the gun. Kinds run it last.
  void TankFrame();
  // The driver's part of a turn's start and end (the human's guide, the computer's routine).
  virtual void TurnBegins() {}
  virtual void TurnEnds() {}

  // Values marked "first frame" are zero until TankStart sets them.
  int playerType = 0;  // 0 the human, 1 the computer
  float maxPower = 0;  // first frame: 20
  float power = 0;
  Vec2 hv{0, 0};                // x: driving input -1..+1
  float axisY = 0;              // gun turn this frame, x 0.3 degrees
  int fx = 0;                   // first frame: +1 facing right, -1 facing left
  Ref<Transform> gun;           // child 1 of the tank
  Ref<Transform> gunTurnPoint;  // child 0 of the gun
  Ref<Transform> muzzle;        // child 1 of the gun
  bool canAction = false;

 private:
  void VerticalGround();
  void Move();
  void Turn();
  void GunTurn();
  void Hurt(int damage);
  void HideHP();
  // Writes where the tank reached the dead line to the event log.
  void NoteFall() const;
  void Boom();
  bool wrecked_ = false;

  float speed = 0;     // first frame: 2
  float pwoerAdd = 0;  // creation: 10; its sign is the charge's direction
  std::vector<int> bulletBuffs;
  int health = 0;  // first frame: 100
  int maxHealth = 0;
  float energy = 0;  // first frame: 100; driving uses 50 per second
  float maxEnergy = 0;
  float magic = 0;  // first frame: 100; pays for shell buffs
  float maxMagic = 0;
};

}  // namespace hf
