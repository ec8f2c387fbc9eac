#pragma once
// The battle grounds, painted in code: a 4400 x 1000 pixel strip (100 pixels per unit, so 44 x 10
// units) whose solid part lies under a hilly top line, and, per look, the sky and the two rows of
// distant hills behind it. Everything is made once per process and shared; the destructible
// ground copies its texture before it cuts into it, so the shared picture is never written.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace hf {

class GroundArt {
 public:
  static constexpr int kWidth = 4400;    // pixels
  static constexpr int kHeight = 1000;
  static constexpr float kPixelsPerUnit = 100;
  static constexpr float kHalfWidth = 22;   // units: the strip spans x -22..22 about its centre
  static constexpr float kHalfHeight = 5;   // and y -5..5

  struct Look {
    std::string name;
    TexturePtr texture;                 // the ground itself
    std::vector<Vec2> outline;          // its solid part as one closed path, local units
    Color sky;                          // camera background behind everything
  };

  // 0 grassland, 1 desert, 2 snow, 3 autumn, 4 volcano.
  static int LookCount();
  static const Look& Get(int look);

  // A look's colours, for art that paints its ground another way (the spline-shaped grounds).
  struct Palette {
    Color edge, top, topLow, soilHigh, soilLow, stone, sky;
  };
  static Palette Colors(int look);
  static std::string Name(int look);

  // The top of the solid ground at local x (units from the strip's centre), local units.
  static float SurfaceY(int look, float localX);

  // Backdrops of a look: a vertical sky gradient (stretched over a large sprite), the far hills
  // (160 x 30 units) and the near hills (100 x 18.75 units): wide strips whose top line is a soft
  // range of hills, pivot at the bottom middle; their bottom edge is meant to hide behind the
  // ground.
  static SpritePtr Sky(int look);
  static SpritePtr FarHills(int look);
  static SpritePtr NearHills(int look);
};

}  // namespace hf
