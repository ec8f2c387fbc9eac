#pragma once
// The art of the spline-shaped grounds, in a look's colours: a seamless fill tile of soil and
// stones, the top edge (the look's crust with a fringe above the line) and the side edge (rock),
// put together as a profile; and the rock picture of the mountain strip. Made once per process.
#include "platform/render/sprite_shape_profile.h"
#include "platform/render/texture.h"

namespace hf {

class SplineGroundArt {
 public:
  static constexpr int kTileSize = 512;  // fill tile, pixels (5.12 units at 100 per unit)
  static constexpr int kTopWidth = 128;  // top edge tile, pixels
  static constexpr int kTopHeight = 44;
  static constexpr float kTopPivotY = 0.66f;  // the outline runs two thirds up the top tile

  static SpriteShapeProfilePtr Profile(int look);
  // Rock for the mountain strip: stretched over each column, v from its foot to its top.
  static TexturePtr RidgeRock(int look);
};

}  // namespace hf
