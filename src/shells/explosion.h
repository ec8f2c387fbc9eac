#pragma once
// Carries the damage of an explosion; tanks read it when their overlap with it begins.
#include "platform/core/component.h"

namespace hf {

class Explosion : public Component {
 public:
  int damage = 0;
};

}  // namespace hf
