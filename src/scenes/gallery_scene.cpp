/*
 * Builds a still showcase of the drawing and UI features: one flag picture under several
 * transforms and tints, a mesh coloured per vertex, text, a bar, buttons, a slider and a stick.
 * The helpers in the unnamed namespace make the flag and the star and wrap object creation, and
 * BuildGalleryScene then lays everything out with fixed numbers. World objects are placed in front
 * of the camera, while widgets hang from the canvas object's transform, so the canvas has to be
 * created before them.
 */
#include "scenes/gallery_scene.h"

#include <cmath>
#include <string>

#include "art/painter.h"
#include "platform/core/portable_math.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace hf {

namespace {

// A little flag: an arrow-like shape whose left and right differ, so mirroring shows.
SpritePtr FlagSprite() {
  // The shape keeps 12 pixels clear at the sides and 14 above and below, which leaves room for the
  // outline and the shifted shadow.
  Painter p(160, 100);
  Vec2 shape[] = {{12, 14}, {110, 14}, {148, 50}, {110, 86}, {12, 86}};
  p.FillPolygon(shape, Painter::VerticalGradientShader(14, Color{0.95f, 0.55f, 0.1f, 1}, 86,
                                                       Color{1.0f, 0.85f, 0.3f, 1}));
  p.FillCircle({40, 50}, 16, Color{0.2f, 0.45f, 0.95f, 1});
  p.FillEllipse({70, 72}, {40, 8}, Color{1, 1, 1, 0.45f});
  p.Outline(4, Color{0.12f, 0.1f, 0.15f, 1});
  p.DropShadow({4, -4}, 4, Color{0, 0, 0, 0.3f});
  return p.ToSprite(100);
}

GameObject* AddSprite(Runtime& rt, const std::string& name, SpritePtr s, Vec3 pos, Quat rot, Color tint,
                      int order) {
  GameObject* o = rt.CreateObject(name);
  o->transform().SetPosition(pos);
  o->transform().SetRotation(rot);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = std::move(s);
  r->color = tint;
  r->sortingOrder = order;
  return o;
}

// A five-pointed star as a triangle fan with a colour per vertex.
std::shared_ptr<Mesh> StarMesh() {
  // Vertex 0 is the centre and 1 to 10 run round the rim; colours are pushed in step with
  // vertices, so both lists share one index.
  auto m = std::make_shared<Mesh>();
  m->vertices.push_back({0, 0, 0});
  m->colors.push_back({1, 1, 0.7f, 1});
  for (int i = 0; i < 10; ++i) {
    // Steps of 36 degrees from straight up: i = 0 is a tip at (0, 1), i = 1 a notch at 126 degrees
    // with radius 0.45.
    float a = static_cast<float>(i) * std::numbers::pi_v<float> / 5 + std::numbers::pi_v<float> / 2;
    float r = i % 2 == 0 ? 1.0f : 0.45f;
    m->vertices.push_back({r * pm::Cos(a), r * pm::Sin(a), 0});
    m->colors.push_back(i % 2 == 0 ? Color{1, 0.8f, 0.1f, 1} : Color{1, 0.45f, 0.1f, 1});
  }
  for (int i = 0; i < 10; ++i) {
    m->triangles.push_back(0);
    m->triangles.push_back(1 + i);
    // The remainder closes the fan: i = 9 gives the triangle 0, 10, 1, where a plain i + 2 would
    // be 11, past the last vertex.
    m->triangles.push_back(1 + (i + 1) % 10);
  }
  return m;
}

template <class W>
W* AddWidget(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset, Vec2 size) {
  // W has to be a component with a Place method taking anchor, offset and size.
  GameObject* o = rt.CreateObject(name, parent);
  auto* w = o->AddComponent<W>();
  w->Place(anchor, offset, size);
  return w;
}

Text* AddLabel(Runtime& rt, const std::string& name, Transform* parent, Vec2 anchor, Vec2 offset,
               const std::string& text, int size, Color c) {
  // The box is not measured from the text: it is 520 wide, and its height follows the font, 56 for
  // size 40.
  auto* t = AddWidget<Text>(rt, name, parent, anchor, offset, {520, static_cast<float>(size) + 16});
  t->text = text;
  t->fontSize = size;
  t->color = c;
  return t;
}

}  // namespace

void BuildGalleryScene(Runtime& rt) {
  GameObject* camObj = rt.CreateObject("Main Camera");
  camObj->transform().SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 50;
  cam->background = {0.55f, 0.78f, 0.95f, 1};

  SpritePtr flag = FlagSprite();
  AddSprite(rt, "plain", flag, {-5, 1.5f, 0}, {}, Color::White(), 0);
  AddSprite(rt, "rotated", flag, {-2.5f, 1.5f, 0}, Quat::AngleAxis(30, {0, 0, 1}), Color::White(), 0);
  // Half a turn about y shows the flag's back to the camera, so this one depends on back faces
  // being drawn.
  AddSprite(rt, "mirrored", flag, {0, 1.5f, 0}, Quat::Euler(0, 180, 0), Color::White(), 0);
  AddSprite(rt, "tinted", flag, {2.5f, 1.5f, 0}, {}, Color{1, 0.4f, 0.4f, 1}, 0);
  // It is 20 from the camera, against 10 for the others, so it looks half as large and appears
  // near (2.5, 0.75), close under the tinted flag; order -1 keeps it behind.
  AddSprite(rt, "far", flag, {5, 1.5f, 10}, {}, Color{0.8f, 0.9f, 1, 0.8f}, -1);  // parallax depth

  GameObject* star = rt.CreateObject("mesh");
  star->transform().SetPosition({5, -0.8f, 0});
  auto* mr = star->AddComponent<MeshRenderer>();
  mr->mesh = StarMesh();

  GameObject* canvasObj = rt.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>();
  Transform* root = &canvasObj->transform();

  const Color ink{0.1f, 0.12f, 0.2f, 1};
  AddLabel(rt, "title", root, {0.5f, 1}, {0, -20}, "Hillfire gallery 画廊", 40, ink);
  AddLabel(rt, "best", root, {0, 1}, {30, -80}, "最高分：1234", 30, ink)->alignment = Text::Align::Left;
  AddLabel(rt, "matching", root, {0, 1}, {30, -125}, "匹配中...", 30, Color{0.8f, 0.2f, 0.2f, 1})->alignment =
      Text::Align::Left;
  AddLabel(rt, "score", root, {1, 1}, {-30, -80}, "SCORE:110", 30, ink)->alignment = Text::Align::Right;

  // A bar at half fill.
  auto* frame = AddWidget<Image>(rt, "bar-frame", root, {0.5f, 0}, {-300, 200}, {260, 34});
  frame->color = {0.1f, 0.1f, 0.12f, 0.85f};
  auto* fill =
      AddWidget<Image>(rt, "bar-fill", &frame->gameObject()->transform(), {0.5f, 0.5f}, {0, 0}, {250, 24});
  // A margin of 5 inside the 260 by 34 frame gives 250 by 24, the size passed above, and keeps
  // following the frame if that changes.
  fill->Stretch(5);
  fill->color = {0.3f, 0.85f, 0.35f, 1};
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0.5f;

  auto makeButton = [&](const std::string& name, Vec2 offset, const std::string& label, bool enabled) {
    auto* img = AddWidget<Image>(rt, name, root, {0.5f, 0}, offset, {200, 64});
    img->color = {0.25f, 0.6f, 1.0f, 1};
    auto* b = img->gameObject()->AddComponent<Button>();
    // Same rectangle as the image, so the area that reacts matches the picture; change both
    // together.
    b->Place({0.5f, 0}, offset, {200, 64});
    b->targetGraphic = img;
    b->interactable = enabled;
    auto* t = AddLabel(rt, name + "-label", &img->gameObject()->transform(), {0.5f, 0.5f}, {0, 0}, label, 28,
                       Color::White());
    t->Stretch();
    // The label covers the whole button, so it must let the pointer through to it.
    t->raycastTarget = false;
    return b;
  };
  // Along this row the bar spans x -430 to -170 and the buttons -100 to 100 and 140 to 340, so
  // none overlap.
  makeButton("button-on", {0, 200}, "开始 Start", true);
  makeButton("button-off", {240, 200}, "禁用 Off", false);

  auto* slider = AddWidget<Slider>(rt, "slider", root, {0.5f, 0}, {0, 110}, {420, 36});
  slider->SetValueWithoutNotify(0.7f);

  auto* stick = AddWidget<Joystick>(rt, "joystick", root, {0, 0}, {60, 60}, {180, 180});
  stick->snapX = true;
}

}  // namespace hf
