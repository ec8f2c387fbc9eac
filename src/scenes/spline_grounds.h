#pragma once
// Scene data of the battle's spline-shaped grounds (the grounds of that kind in art/grounds.h): the
// template outline that the map maker gives new hills every battle, the look, the destructible
// shape, and on a ground that has one a rocky ridge in the middle of the field. The sky and hills
// behind are added by the battle scene.
namespace hf {

class GameObject;
class Runtime;

struct SplineGrounds {
  // The template: the strip's left and right ends at x -22 and 22, its top (y 0) joined by the
  // map maker's five points, its buried bottom at y -8.
  static constexpr float kHalfWidth = 22, kTop = 0, kBottom = -8;
  // The ridge: a 10-unit mesh strip whose foot lies buried at y -5, its crest near x 1.
  static constexpr float kRidgeX = -4, kRidgeY = -5;

  // The ground object of map `map` (tag and layer "Ground"), not yet started. Built inside a
  // scene's build (a Runtime::BuildScope), it makes its outline, picture and bits when the
  // build ends, so its first frame only traces the collider.
  static GameObject* Build(Runtime& rt, int map);
  // Build in two halves, for a ground a battle may never show: the object with its template
  // outline and renderer, and later (before it starts) its look, map maker, collider, destructible
  // shape and ridge. The look's pictures are painted only when it is furnished.
  static GameObject* BuildFrame(Runtime& rt, int map);
  static void Furnish(Runtime& rt, GameObject* ground, int map);
};

}  // namespace hf
