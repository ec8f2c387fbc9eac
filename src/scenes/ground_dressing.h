#pragma once
// Dresses a battle ground in the pictures of its look: for a painted ground the working picture
// of the battle (handed to its destructible sprite, no copy) and a collider traced from that
// picture; for every ground the sky, clouds and hills behind it. The battle dresses the ground of the chosen look while it is built; the
// grounds of the other looks, which a battle does not show, are dressed only if they are ever
// shown (at their first frame), so a battle holds the big pictures of one look alone.
#include "platform/core/component.h"

namespace hf {

class GroundDressing : public Component {
 public:
  int look = 0;
  float stripBottomY = 0;  // world y of the battle strip's bottom edge: the scenery under it starts there

  void OnStart() override {
    if (!dressed_) Dress();
  }
  void Dress();

 private:
  bool dressed_ = false;
};

}  // namespace hf
