/*
 * Builds a label as two text objects with the same string, size and font, one of them dark and
 * slightly shifted, and then changes the pair together. Make has to come first, since the setters
 * use both pointers without a check.
 */
#include "hud/hud_label.h"

#include "platform/core/layers.h"
#include "platform/core/runtime.h"
#include "platform/ui/text.h"

namespace hf {

namespace {
constexpr Vec2 kShadowOffset{1.5f, -2};

Text* Label(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size,
            int fontSize, Color color) {
  GameObject* o = rt.CreateObject(name, parent);
  o->layer = Layers::NameToLayer("UI");
  auto* t = o->AddComponent<Text>();
  t->Place(anchor, offset, size);
  t->fontSize = fontSize;
  t->color = color;
  t->raycastTarget = false;
  return t;
}
}  // namespace

HudLabel HudLabel::Make(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
                        Vec2 size, int fontSize, Color color) {
  HudLabel l;
  // The shadow's alpha is 0.85 of the text's, the ratio SetAlpha keeps too: a text at 0.5 has its
  // shadow at 0.425.
  l.shadow = Label(rt, name + "Shadow", parent, anchor, offset + kShadowOffset, size, fontSize,
                   Color{0.05f, 0.04f, 0.08f, 0.85f * color.a});
  l.text = Label(rt, name, parent, anchor, offset, size, fontSize, color);
  return l;
}

void HudLabel::Set(const std::string& s) {
  text->text = s;
  shadow->text = s;
}

void HudLabel::SetAlpha(float a) {
  text->color.a = a;
  shadow->color.a = 0.85f * a;
}

// Moving to (10, 20) puts the shadow at (11.5, 18).
void HudLabel::MoveTo(Vec2 offset) {
  text->anchoredPosition = offset;
  shadow->anchoredPosition = offset + kShadowOffset;
}

void HudLabel::Show(bool on) {
  text->gameObject()->SetActive(on);
  shadow->gameObject()->SetActive(on);
}

}  // namespace hf
