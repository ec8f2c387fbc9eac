#pragma once
// The gun's elevation and the charged power as numbers by the power bar, during the human's turn.
#include "hud/hud_label.h"
#include "platform/core/component.h"

namespace hf {

class AimReadout : public Component {
 public:
  HudLabel label;
  void OnLateFrame() override;
};

}  // namespace hf
