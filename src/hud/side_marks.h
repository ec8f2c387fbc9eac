#pragma once
// A mark over every tank saying which side it is on by its shape and symbol: a round shield with
// a plus for the human's side, a diamond with a cross for the enemy. Tanks are told apart by hue
// too, which not every player can see.
#include <map>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class GameObject;
class Tank;

class SideMarks : public Component {
 public:
  void OnLateFrame() override;
  void OnDestroyed() override;

  // Over the tank's origin, to the left of its bars (world units).
  static constexpr float kOffsetX = -0.78f, kOffsetY = 0.78f;

 private:
  std::map<Tank*, Ref<GameObject>> marks_;
};

}  // namespace hf
