#pragma once
// The battle grounds, painted in code: a 4400 x 1000 pixel strip (100 pixels per unit, so 44 x 10
// units) whose solid part lies under a hilly top line, and, per look, the sky and the two rows of
// distant hills behind it. A battle-size painting takes the best part of a second and 17.6 MB, so
// it is not kept here: the battle keeps the one it works on and brings it back for the next battle
// (RepaintAlpha). The menu shows smaller paintings of the same grounds, held while shown.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace hf {

class GroundArt {
 public:
  static constexpr int kWidth = 4400;  // pixels
  static constexpr int kHeight = 1000;
  static constexpr float kPixelsPerUnit = 100;
  static constexpr float kHalfWidth = 22;  // units: the strip spans x -22..22 about its centre
  static constexpr float kHalfHeight = 5;  // and y -5..5

  struct Look {
    std::string name;
    std::vector<Vec2> outline;  // its solid part as one closed path, local units
    Color sky;                  // camera background behind everything
  };

  // A look is a ground of the table (art/grounds.h), by its place there.
  static const Look& Get(int look);

  // A look's colours, for art that paints its ground another way (the spline-shaped grounds).
  struct Palette {
    Color edge, top, topLow, soilHigh, soilLow, stone, sky;
  };
  static Palette Colors(int look);

  // The top of the solid ground at local x (units from the strip's centre), local units.
  static float SurfaceY(int look, float localX);

  // A fresh battle-size painting of the ground (kWidth x kHeight), applied. Each call paints anew.
  static TexturePtr PaintGround(int look);
  // The same painting into `into`, reusing its memory; false, nothing done, unless `into` is
  // kWidth x kHeight.
  static bool PaintGroundInto(int look, Texture& into);
  // Puts the painting's own alpha back inside `rect` of a battle-size picture of `look`, leaving
  // its colours: cutting craters only ever makes pixels transparent, so this undoes them there.
  // Marks the rectangle for upload.
  static void RepaintAlpha(int look, Texture& picture, PixelRect rect);

  // The ground painted at kMenuPixelsPerUnit (the menu's backdrop); its sprite has the battle
  // ground's size in units. Held only while something holds the sprite (2.8 MB a look): asked for
  // again after that, it is painted again.
  static constexpr float kMenuPixelsPerUnit = 40;
  static SpritePtr MenuGround(int look);
  // A painting at `pixelsPerUnit` (1 to 100), not kept: for pictures made from it (previews).
  static TexturePtr PaintSmall(int look, float pixelsPerUnit);

  // Backdrops of a look: a vertical sky gradient (stretched over a large sprite), the far hills
  // (160 x 30 units) and the near hills (100 x 18.75 units): wide strips whose top line is a soft
  // range of hills, pivot at the bottom middle; their bottom edge is meant to hide behind the
  // ground. The hills are kept for one look at a time (6 MB a pair): asking for another look's
  // paints them and lets the previous pair go once nothing draws it.
  static SpritePtr Sky(int look);
  static SpritePtr FarHills(int look);
  static SpritePtr NearHills(int look);
  // The menu's hills: the same, painted at kMenuHillScale (the menu shows them small), held like
  // the menu's ground.
  static constexpr float kMenuHillScale = 0.5f;
  static SpritePtr MenuFarHills(int look);
  static SpritePtr MenuNearHills(int look);
  // Far hills painted at `scale` and not kept (for previews).
  static SpritePtr PaintFarHills(int look, float scale);

 private:
  static void HoldHills(int look);
};

}  // namespace hf
