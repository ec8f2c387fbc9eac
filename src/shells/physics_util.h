#pragma once
// Closed-form parabola formulas: the shell's facing uses one, the robot's aim the other.
#include "platform/core/math.h"

namespace hf {

struct PhysicsUtil {
  // Where a body at `position` moving at `velocity` is after `time` under vertical `gravity`.
  static Vec3 GetParabolaNextPosition(Vec3 position, Vec3 velocity, float gravity, float time);
  // The launch velocity from `start` to `end` over an apex `heightOff` above the higher point.
  // `gravity` < 0, `heightOff` >= 0.
  static Vec3 GetParabolaInitVelocity(Vec3 start, Vec3 end, float heightOff, float gravity);
};

}  // namespace hf
