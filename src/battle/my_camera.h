#pragma once
// Moves the main camera after every other per-frame work: eases toward the tank in turn,
// jumps along with a shell, and toggles a wide overview.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace hf {

class Camera;
class Transform;

class MyCamera : public Component {
 public:
  // Scene data: the rectangle of allowed camera positions.
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;

  void OnStart() override;
  void OnLateFrame() override;

  void ChangePlayer(Ref<Transform> aim, bool smooth);
  void SetScaleView();

  // Read-only views for tools and tests.
  Transform* GetFollowed() const { return Player.get(); }
  Vec3 GetTargetPosition() const { return targetPosition; }
  bool IsSmooth() const { return isSmooth; }
  bool IsScaleView() const { return isScaleView; }

  static constexpr float kNormalFieldOfView = 50;
  static constexpr float kOverviewFieldOfView = 85;

 private:
  Ref<Camera> cam;
  Ref<Transform> Player;  // what is followed: the tank in turn or the first shell
  Vec3 targetPosition{0, 0, 0};
  bool isSmooth = false;
  bool isScaleView = false;
};

}  // namespace hf
