#pragma once
// A homing shell: flies as a shell until the other side comes within 10 units, then stops in
// the air and glides towards where the target stood, easing its nose round.
#include <string>

#include "platform/core/math.h"
#include "shells/bullet.h"

namespace hf {

class Rocket : public Bullet {
 public:
  Rocket() { shellName = "Rocket"; }
  static constexpr float kSearchRadius = 10;       // world units
  static constexpr float kLifeWithoutTarget = 10;  // seconds after the first frame

  void OnStart() override;  // speed, enemy layer, the limit for a rocket that finds nothing
  void OnFrame() override;  // search or glide, then steer
  void OnContact(const Contact& contact) override;  // the shell's impact

  // Read-only views for tests.
  bool found() const { return isFind; }
  Vec3 aimPoint() const { return aim; }
  float glideSpeed() const { return speed; }
  int facingLeft() const { return fx; }

 private:
  void Search();
  void Glide();
  void Steer();
  void ExpireIfNothingFound();

  bool isFind = false;
  Vec3 aim;

 public:
  std::string enemyLayer;  // the other side's layer name, set at the first frame

 private:
  float speed = 9;
  int fx = 0;
};

}  // namespace hf
