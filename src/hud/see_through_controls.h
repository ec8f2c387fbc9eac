#pragma once
// The supply plane crosses the top of the screen, where the score and the round buttons sit.
// While the plane (or the crate it drops) is behind one of them, that control turns see-through,
// so the drop can be followed; it comes back as the plane moves on.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hf {

class GameObject;
class Widget;

class SeeThroughControls : public Component {
 public:
  std::vector<Ref<GameObject>> controls;
  static constexpr float kSeeThroughAlpha = 0.3f;
  // Half the plane's size on screen is reckoned from this, world units.
  static constexpr float kPlaneHalfWidth = 1.1f, kPlaneHalfHeight = 0.45f;

  void OnLateFrame() override;
  bool seeThrough(const GameObject* control) const;

 private:
  struct Faded {
    const GameObject* control;
    std::vector<std::pair<Ref<Widget>, float>> alphas;  // each widget under it, with its own alpha
  };
  std::vector<Faded> faded_;
};

}  // namespace hf
