#pragma once
// The battle's pictures, painted in code in one style: bright fills with a vertical gradient, a
// dark outline and a soft highlight near the top. Each is painted once per process and shared.
//
// Parts of a tank that fly apart when it is destroyed get a box collider of 1 x 1 local units,
// so their sprites are made 1 x 1 units and sized by the object's scale: the box then fits the
// picture. `Unit` sprites below are such: square textures whose picture was painted at the
// part's real proportions and stretched to the square.
#include <vector>

#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class BattleArt {
 public:
  // A tank's colours: the hull's main colour; the dark colour is derived from it.
  struct TankColors {
    Color main;
    Color accent;  // turret band and hatch
  };

  // --- tank parts (Unit sprites; sizes in units for the object's scale) ---
  static constexpr float kBodyWidth = 1.0f, kBodyHeight = 0.48f;
  static constexpr float kGunLength = 0.58f, kGunThickness = 0.11f;
  static constexpr float kWheelSize = 0.2f;
  static SpritePtr TankBody(TankColors c);
  static SpritePtr TankGun(TankColors c);
  static SpritePtr Wheel();
  static SpritePtr Shadow();

  // --- shells and effects (real size) ---
  static SpritePtr Shell();                      // 0.26 x 0.13, nose to the right
  static SpritePtr BombShell();                  // 0.26 across
  static std::vector<SpritePtr> BubbleFrames();  // 0.36 across, a wobble of four frames
  static SpritePtr RocketShell();                // 0.36 x 0.14, nose to the right
  static SpritePtr ExplosionBurst();             // 1.7 across
  static SpritePtr Smoke();                      // 1 across
  static SpritePtr Plane();                      // 2.2 x 0.9, flying right
  static SpritePtr Crate();                      // 0.5 x 0.5
  static SpritePtr Cloud(int variant);           // about 6 x 3
  static SpritePtr GuideDot();                   // 0.12 across

  // --- interface ---
  static SpritePtr RoundButton(Color c);  // a glossy disc
  static SpritePtr IconFire();
  static SpritePtr IconHome();
  static SpritePtr IconOverview();
  // The shell buffs' icons (the buff table, shells/shell_buffs.h, names which is whose).
  static SpritePtr IconTripleShot();
  static SpritePtr IconBomb();
  static SpritePtr IconBubble();
  static SpritePtr IconRocket();
  static SpritePtr BarFrame();  // a dark rounded bar, 4:1
  static SpritePtr BarFill();   // a white rounded bar with a light top, 4:1
  static SpritePtr Panel();     // a translucent dark rounded panel, 4:1
  static SpritePtr Badge();     // a small red disc for counts
  static SpritePtr JoystickRing();
  static SpritePtr JoystickKnob();

  // Colour helpers of the style.
  static Color Darker(Color c, float k = 0.55f);
  static Color Lighter(Color c, float k = 0.35f);
};

}  // namespace hf
