#include "shells/physics_util.h"

#include <cmath>

namespace hf {

Vec3 PhysicsUtil::GetParabolaNextPosition(Vec3 position, Vec3 velocity, float gravity, float time) {
  // Only y is accelerated.
  return {position.x + velocity.x * time, position.y + velocity.y * time + (0.5f * gravity * time) * time,
          position.z + velocity.z * time};
}

Vec3 PhysicsUtil::GetParabolaInitVelocity(Vec3 start, Vec3 end, float heightOff, float gravity) {
  float top = start.y > end.y ? start.y : end.y;
  top = top + heightOff;
  const float k = -2.0f / gravity;
  // Rising to the apex and falling from it are two free falls; their times add up to the flight.
  const float tUp = std::sqrt(k * (top - start.y));
  const float tDown = std::sqrt(k * (top - end.y));
  const float T = tUp + tDown;
  return {(end.x - start.x) / T, -(tUp * gravity), (end.z - start.z) / T};
}

}  // namespace hf
