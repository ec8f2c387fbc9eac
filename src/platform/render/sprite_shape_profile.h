#pragma once
// The look of a spline-shaped sprite: a fill texture tiled over the inside in the shape's own
// units, and angle ranges, each with edge sprites, chosen for each stretch of the outline by the
// direction its outward normal points. A stretch whose direction no range covers has no edge.
#include <memory>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace hf {

struct SpriteShapeAngleRange {
  // Directions of the outward normal in degrees, 0 to the right, 90 up, -90 down (-180..180).
  // A range whose start lies above its end wraps round through 180.
  float start = -180;
  float end = 180;
  // Laid end to end along the stretch in turn. Each sprite's rectangle gives the strip's tile
  // (its width along the outline, its height across it, at the sprite's pixels per unit); the
  // outline runs through the sprite at its pivot's height.
  std::vector<SpritePtr> sprites;

  bool Covers(float degrees) const {
    return start <= end ? degrees >= start && degrees <= end : degrees >= start || degrees <= end;
  }
};

struct SpriteShapeProfile {
  TexturePtr fillTexture;         // none: the inside is left empty
  float fillPixelsPerUnit = 100;  // texels of the fill per unit of the shape
  std::vector<SpriteShapeAngleRange> angleRanges;
};

using SpriteShapeProfilePtr = std::shared_ptr<SpriteShapeProfile>;

}  // namespace hf
