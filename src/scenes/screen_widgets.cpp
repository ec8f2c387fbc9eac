/*
 * Assembles screen controls from a few small builders, keeping no state of its own: what it makes
 * lives in the runtime's objects. Images and texts start out deaf to the pointer, and the button
 * and dim builders turn input on afterwards for the one image that should take it. The pill, the
 * disc, the card, the dim layer and the settings notice are all put together from these same
 * pieces, so a change to the image or text builder reaches each of them.
 */
#include "scenes/screen_widgets.h"

#include <cmath>

#include "art/battle_art.h"
#include "art/menu_art.h"
#include "frontend/settings_notice_line.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace hf {

GameObject* ScreenWidgets::MakeCanvas(Runtime& rt, const std::string& name, int sortingOrder) {
  GameObject* o = rt.CreateObject(name);
  o->layer = 5;  // "UI"
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  return o;
}

Image* ScreenWidgets::AddPanelCard(Runtime& rt, const std::string& name, Transform* parent, Vec2 size,
                                   Color header) {
  Image* card = AddImage(rt, name, parent, {0.5f, 0.5f}, {0, 0}, size, nullptr);
  // The painter runs after this call has returned, so it captures the colour and size by value;
  // references would dangle.
  card->paintSprite = [header, size] {
    return MenuArt::Card(header, static_cast<int>(size.x), static_cast<int>(size.y), kPanelHeaderHeight);
  };
  return card;
}

void ScreenWidgets::AddSettingsNotice(Runtime& rt, float x) {
  GameObject* canvas = MakeCanvas(rt, "SettingsNoticeCanvas", 50);
  // Wide enough for the longest line in either language.
  const Vec2 size{kSettingsNoticeWidth, 52};
  Image* plate = AddImage(rt, "SettingsNotice", &canvas->transform(), {0.5f, 0}, {x, 14}, size,
                          MenuArt::Plate(static_cast<int>(size.x), static_cast<int>(size.y)));
  // The text is 24 narrower than the plate, 576 on 600, which leaves 12 free at either end.
  Text* line = AddText(rt, "SettingsNoticeText", &plate->gameObject()->transform(), {0.5f, 0.5f}, {0, 0},
                       {size.x - 24, size.y}, "", 26, kGold);
  auto* notice = canvas->AddComponent<SettingsNoticeLine>();
  notice->plate = plate;
  notice->line = line;
}

Image* ScreenWidgets::AddImage(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                               Vec2 size, SpritePtr sprite, Color color) {
  GameObject* o = rt.CreateObject(name, parent);
  o->layer = 5;
  auto* img = o->AddComponent<Image>();
  img->Place(anchor, offset, size);
  img->sprite = std::move(sprite);
  img->color = color;
  // A picture is not a control unless a button is put on it.
  img->raycastTarget = false;
  return img;
}

Text* ScreenWidgets::AddText(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                             Vec2 size, const std::string& text, int fontSize, Color color) {
  GameObject* o = rt.CreateObject(name, parent);
  o->layer = 5;
  auto* t = o->AddComponent<Text>();
  t->Place(anchor, offset, size);
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  // A label lies over its button's picture, so it must not take the press meant for the image
  // beneath.
  t->raycastTarget = false;
  return t;
}

// Call this after AddImage, which clears raycastTarget; the image must exist, since its own object
// receives the Button.
Button* ScreenWidgets::MakeButton(Image* image, std::function<void()> onClick) {
  image->raycastTarget = true;
  auto* b = image->gameObject()->AddComponent<Button>();
  b->targetGraphic = image;
  b->onClick.AddListener(std::move(onClick));
  return b;
}

Button* ScreenWidgets::AddPillButton(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor,
                                     Vec2 offset, Vec2 size, Color color, const std::string& label, int fontSize,
                                     std::function<void()> onClick) {
  // The size is rounded, not cut, to whole pixels: a width of 159.6 paints 160 where a plain cast
  // would give 159.
  Image* img = AddImage(rt, name, parent, anchor, offset, size,
                        MenuArt::Button(color, static_cast<int>(std::lround(size.x)),
                                        static_cast<int>(std::lround(size.y))));
  Button* b = MakeButton(img, std::move(onClick));
  // The label sits a little above the middle: the pill's lower lip is part of the picture.
  Text* t = AddText(rt, name + "Label", &img->gameObject()->transform(), {0.5f, 0.5f}, {0, 3}, size, label,
                    fontSize, Color::White());
  t->Stretch();
  // Set again after Stretch, so that the lift of 3 holds whatever position stretching leaves.
  t->anchoredPosition = {0, 3};
  return b;
}

Button* ScreenWidgets::AddRoundButton(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor,
                                      Vec2 offset, float diameter, Color color, SpritePtr icon,
                                      std::function<void()> onClick) {
  Image* img = AddImage(rt, name, parent, anchor, offset, {diameter, diameter}, BattleArt::RoundButton(color));
  Button* b = MakeButton(img, std::move(onClick));
  // The icon spans 78% of the disc: at a diameter of 112 it is about 87 wide, with some 12 of rim
  // showing on each side.
  Image* glyph = AddImage(rt, name + "Icon", &img->gameObject()->transform(), {0.5f, 0.5f}, {0, 0},
                          {diameter * 0.78f, diameter * 0.78f}, std::move(icon));
  (void)glyph;
  return b;
}

Image* ScreenWidgets::AddDim(Runtime& rt, const std::string& name, Transform* parent, float alpha) {
  // The zero size is a placeholder that Stretch replaces, and with no sprite given the layer is
  // just its colour at the given alpha.
  Image* dim =
      AddImage(rt, name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0}, nullptr, Color{0.02f, 0.03f, 0.08f, alpha});
  dim->Stretch();
  // It swallows presses: a widget that takes pointer input stops them at the panel.
  dim->raycastTarget = true;
  dim->onClick.AddListener([] {});
  return dim;
}

}  // namespace hf
