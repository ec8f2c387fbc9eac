#pragma once
// When the human's tank is destroyed and its side fights on, its controls have nothing left to
// drive: they are put away and a line says that the player is watching, until the outcome
// banner says how it ended.
#include <vector>

#include "hud/hud_label.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class GameObject;
class OutcomeBanner;

class SpectatorView : public Component {
 public:
  std::vector<Ref<GameObject>> controls;  // hidden once the human's tank is gone
  HudLabel label;
  Ref<OutcomeBanner> outcome;  // the watching line gives way to it

  void OnLateFrame() override;
  bool watching() const { return watching_; }

 private:
  bool watching_ = false;
};

}  // namespace hf
