#pragma once
// An ordinary shell: flies as a rigid body, keeps its nose along its parabola, and at its first
// contact cuts a crater into the ground, sounds "hit" and leaves a short-lived explosion.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace hf {

class GameObject;
struct Contact;

class Bullet : public Component {
 public:
  // Scene data (per shell template).
  TemplateRef explosionPrefab;  // the explosion left at the impact
  int explosionRadius = 45;     // crater radius in ground pixels; also sets the explosion's scale
  // The shell's kind as the event log names it; a kind of Bullet names itself, and a template
  // (shells/shell_buffs.h) names the kinds that are a Bullet with something beside it.
  std::string shellName = "Bullet";
  // Set by the firing tank: the launch velocity that the facing model advances.
  Vec3 velocity;

 private:
  float gravity = -9.8f;  // the facing model's own vertical acceleration

 public:
  int damage = 30;  // hit points the explosion takes from each tank it reaches

  void OnStart() override;                          // removal 5 s after the first frame
  void OnFrame() override;                          // the facing step
  void OnContact(const Contact& contact) override;  // the impact

  // Turns the nose along the next stretch of the parabola; never moves the shell.
  void FacingStep();
  // Crater (ground layer only), "hit", explosion, removal.
  void Impact(const Contact& contact);

  float gravityValue() const { return gravity; }

 protected:
  // The explosion copy at the shell's position, unrotated, scaled by explosionRadius / 30
  // (whole-number quotient), carrying `damage`, removed 0.4 s later.
  GameObject* SpawnExplosion();

 private:
  bool impacted_ = false;  // the first contact has been handled
};

}  // namespace hf
