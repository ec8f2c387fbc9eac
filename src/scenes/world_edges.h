#pragma once
// Scenery past the battlefield: a rock wall beyond each "Bound" and bedrock under the ground
// strip, so that wherever the camera may look (a wide screen, a tank at the end of the field, a
// shell falling away) it finds world and never the sky under a cut-off ground. Nothing here
// collides: the walls only show where the field's edges stop the tanks.
namespace hf {

class Runtime;
class Transform;

class WorldEdges {
 public:
  // The wall's inner face, world x (mirrored on the left): at the inner side of the bounds'
  // triggers, where a tank's body stops, and over the ends of every ground's picture.
  static constexpr float kWallX = 21.0f;
  // How far down the scenery reaches, world y: below the lowest the camera is let go.
  static constexpr float kBottomY = -32;

  // Adds the walls and the bedrock as children of `ground` (so they show and hide with it), in
  // the colours of the ground's picture `look`. `stripBottomY` is the world y of the strip's
  // bottom edge.
  static void Build(Runtime& rt, Transform* ground, int look, float stripBottomY);
};

}  // namespace hf
