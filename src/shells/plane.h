#pragma once
// The air-drop plane: flies level along its facing, drops one crate over x = 0, and is removed
// 20 s after its first frame.
#include "platform/core/component.h"
#include "platform/core/kind_roster.h"
#include "platform/core/template.h"

namespace hf {

class Plane : public Component, public KindRoster<Plane> {
 public:
  static constexpr float kDropHalfWidth = 0.3f;  // the drop window is x in [-0.3, 0.3]
  static constexpr float kLifetime = 20;         // seconds

  void OnStart() override;
  void OnFrame() override;

  bool hasAirdrop() const { return haveAirdrop; }

 private:
  void Move();
  void CheckPos();
  void Airdrop();

  bool haveAirdrop = true;
  float speed = 5;

 public:
  TemplateRef gift;  // the crate template
};

}  // namespace hf
