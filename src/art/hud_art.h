#pragma once
// Pictures of the battle's messages and marks: the arrow over the tank in turn, the side marks
// (told apart by shape and symbol, not by colour alone), and the plates under banners.
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class HudArt {
 public:
  static SpritePtr TurnArrow();           // a gold arrow pointing down, 0.5 x 0.5 units
  static SpritePtr AllyMark();            // a blue round shield with a white plus, 0.42 units across
  static SpritePtr EnemyMark();           // a red diamond with a white cross, 0.42 units across
  static SpritePtr BannerPlate(Color c);  // a wide rounded plate with a light rim, 6:1
  static SpritePtr IconPause();
  static SpritePtr IconSpeed();  // two arrowheads pointing right
};

}  // namespace hf
