#pragma once
// The pictures of the menu and results screens, painted in code in the battle's style: bright
// gradient fills, a dark outline, a soft highlight near the top and a drop shadow. Each picture is
// painted once per process (per colour and size) and shared. Sizes are in pixels at the screen
// canvas's reference scale, so a widget of the same size shows them one to one.
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class MenuArt {
 public:
  // A glossy pill-shaped button, painted at its widget's size so the round ends stay round.
  static SpritePtr Button(Color c, int width, int height);
  // A small rounded square (the tank-count choices).
  static SpritePtr Chip(Color c);
  // A panel card: a light body with a coloured header band of `headerHeight` pixels. Megabytes at
  // a panel's size, so it is held only while shown.
  static SpritePtr Card(Color header, int width, int height, int headerHeight);
  // The ribbon behind the game's title.
  static SpritePtr TitleRibbon();
  // A solid dark plate with a light rim, under text that must read in any colour.
  static SpritePtr Plate(int width, int height);
  // A translucent dark strip that groups a row of controls over the backdrop.
  static SpritePtr Strip(int width, int height);

  // Icons for round buttons (128 x 128, drawn over BattleArt::RoundButton).
  static SpritePtr IconSoundOn();
  static SpritePtr IconSoundOff();
  static SpritePtr IconInfo();
  static SpritePtr IconUser();
  static SpritePtr IconCoin();
  static SpritePtr IconClose();
  static SpritePtr IconRestart();
  static SpritePtr IconPlay();

  // A small picture of a battle ground: its sky, far hills and the ground's own top line and
  // colours, taken from the ground picture itself (320 x 150).
  static SpritePtr MapPreview(int look);
  static constexpr int kPreviewWidth = 320, kPreviewHeight = 150;
};

}  // namespace hf
