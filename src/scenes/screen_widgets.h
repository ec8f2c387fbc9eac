#pragma once
// Builders for the screen-canvas controls of the menu and results scenes, in the look of the
// battle's interface: glossy pills and discs with white labels or icons.
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

class Button;
class GameObject;
class Image;
class Runtime;
class Text;
class Transform;

class ScreenWidgets {
 public:
  // A screen canvas on a new top-level object.
  static GameObject* MakeCanvas(Runtime& rt, const std::string& name, int sortingOrder = 0);

  // An image anchored and pivoted at `anchor` of its parent, `offset` away, `size` big.
  static Image* AddImage(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                         Vec2 size, SpritePtr sprite, Color color = Color::White());
  static Text* AddText(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                       Vec2 size, const std::string& text, int fontSize, Color color);
  // A pill button painted at its size with a centred white label.
  static Button* AddPillButton(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                               Vec2 size, Color color, const std::string& label, int fontSize,
                               std::function<void()> onClick);
  // A round button with an icon over the battle's glossy disc.
  static Button* AddRoundButton(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                                float diameter, Color color, SpritePtr icon, std::function<void()> onClick);
  // A button over an existing image (the image's object gets the Button).
  static Button* MakeButton(Image* image, std::function<void()> onClick);
  // A full-screen dim layer that catches presses meant for what lies under a panel.
  static Image* AddDim(Runtime& rt, const std::string& name, Transform* parent, float alpha = 0.55f);
  // A panel's card, centred on its parent, with a header band in `header`. A panel stays closed
  // through most visits to its screen, so the card (megabytes at a panel's size) is painted when
  // the panel is first shown rather than held from the start, and let go with its screen.
  static Image* AddPanelCard(Runtime& rt, const std::string& name, Transform* parent, Vec2 size, Color header);
  // The line that tells the player of a fault of the stored settings, on its own canvas over the
  // screen's, at the bottom, `x` from the middle (hidden until there is a fault to tell).
  static void AddSettingsNotice(Runtime& rt, float x = 0);

  static constexpr float kSettingsNoticeWidth = 600;
  static constexpr Color kInk{0.10f, 0.09f, 0.14f, 1};
  // The height of the header band on every panel card.
  static constexpr int kPanelHeaderHeight = 84;
  static constexpr Color kGreen{0.30f, 0.78f, 0.28f, 1};
  static constexpr Color kBlue{0.22f, 0.55f, 0.95f, 1};
  static constexpr Color kOrange{1.0f, 0.60f, 0.15f, 1};
  static constexpr Color kPurple{0.62f, 0.38f, 0.90f, 1};
  static constexpr Color kRed{0.92f, 0.28f, 0.22f, 1};
  static constexpr Color kGold{1.0f, 0.80f, 0.18f, 1};
};

}  // namespace hf
