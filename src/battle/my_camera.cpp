/*
 * Each late frame clamps the followed position to the scene's rectangle and moves the camera
 * there, at once or eased; the other methods change the state that step reads.
 */
#include "battle/my_camera.h"

#include <algorithm>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace hf {

void MyCamera::OnStart() {
  cam = gameObject()->GetComponent<Camera>();
  // Following rewrites only x and y, so the scene's depth is kept from here.
  targetPosition.z = transform()->position().z;
}

void MyCamera::OnLateFrame() {
  Transform* followed = Player.get();
  if (!followed) return;  // nothing followed, or it is gone: stay where we are
  if (!isScaleView) {
    Vec3 p = followed->position();
    // Below the minimum gives the minimum, otherwise above the maximum gives the maximum.
    targetPosition.x = p.x < minX ? minX : (p.x > maxX ? maxX : p.x);
    targetPosition.y = p.y < minY ? minY : (p.y > maxY ? maxY : p.y);
  }
  Vec3 next = targetPosition;
  if (isSmooth) {
    // At 60 frames a second t is about 0.083; the clamp stops frames over 0.2 s from overshooting.
    float t = std::clamp(5.0f * Time::DeltaTime(), 0.0f, 1.0f);
    Vec3 here = transform()->position();
    next = here + (targetPosition - here) * t;
  }
  transform()->SetPosition(next);
}

void MyCamera::ChangePlayer(Ref<Transform> aim, bool smooth) {
  Player = std::move(aim);
  isSmooth = smooth;
}

void MyCamera::SetScaleView() {
  bool old = isScaleView;
  isScaleView = !old;
  if (old) {
    if (cam) cam->fieldOfView = kNormalFieldOfView;
  } else {
    if (cam) cam->fieldOfView = kOverviewFieldOfView;
    // Not clamped to the rectangle; OnLateFrame leaves this target alone until the view is toggled
    // back.
    targetPosition = Vec3{0, 4, -10};
  }
}

}  // namespace hf
