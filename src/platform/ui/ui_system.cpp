#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/draw_context.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace hf {

namespace {

// Where the pivot lands and how big the rectangle is, inside the parent rectangle.
Rect Place(const Widget& w, Rect parent) {
  const float ax0 = parent.x + w.anchorMin.x * parent.width;
  const float ay0 = parent.y + w.anchorMin.y * parent.height;
  const float ax1 = parent.x + w.anchorMax.x * parent.width;
  const float ay1 = parent.y + w.anchorMax.y * parent.height;
  const float width = std::max(0.0f, ax1 - ax0 + w.sizeDelta.x);
  const float height = std::max(0.0f, ay1 - ay0 + w.sizeDelta.y);
  const float px = ax0 + (ax1 - ax0) * w.pivot.x + w.anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * w.pivot.y + w.anchoredPosition.y;
  return {px - width * w.pivot.x, py - height * w.pivot.y, width, height};
}

bool Finite(Rect r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

UiSystem::UiSystem(Runtime& rt) : rt_(rt), self_(std::make_shared<UiSystem*>(this)) {
  // Pointer events read this frame's input, so the input service must come first in the frame.
  rt.Service<InputSystem>();
}

UiSystem::~UiSystem() = default;

void UiSystem::Register(Canvas* canvas) {
  for (auto& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiSystem::AttachTo(Display& display) {
  std::weak_ptr<UiSystem*> weak = self_;
  display.AddOverlay([weak](DrawContext& ctx) {
    if (auto self = weak.lock()) (*self)->Draw(ctx);
  });
}

void UiSystem::FrameBegin() {
  Layout();
  ProcessPointers();
}

// ------------------------------------------------------------------ layout

std::vector<Canvas*> UiSystem::OrderedCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c->isActiveAndEnabled()) continue;
    bool nested = false;
    for (Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
      nested = t->gameObject()->GetComponent<Canvas>() != nullptr;
    if (!nested) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void UiSystem::Layout() { Layout(Screen::width(), Screen::height()); }

void UiSystem::Layout(int w, int h) {
  for (const Entry& e : entries_)
    if (e.object)
      for (Widget* wd : e.widgets) wd->laidOut_ = false;
  laidOutEntries_ = 0;
  for (Canvas* c : OrderedCanvases()) LayoutCanvas(*c, w, h);
  entries_.resize(laidOutEntries_);

  // Grey the target images of buttons that are not interactable. Target pointers are only
  // compared, never followed: the image may be gone. A later button greying the same image
  // sets its tint, as the last one laid out wins.
  std::vector<std::pair<const Image*, Color>> greyed;
  for (const Entry& e : entries_)
    for (Button* b : e.buttons) {
      if (b->interactable || !b->enabled) continue;
      const Image* target = b->targetGraphic ? b->targetGraphic : (e.images.empty() ? nullptr : e.images.front());
      if (!target) continue;
      auto it = std::find_if(greyed.begin(), greyed.end(), [&](const auto& g) { return g.first == target; });
      if (it != greyed.end())
        it->second = b->disabledTint;
      else
        greyed.emplace_back(target, b->disabledTint);
    }
  if (greyed.empty()) return;
  for (const Entry& e : entries_)
    for (Image* img : e.images) {
      auto it = std::find_if(greyed.begin(), greyed.end(), [&](const auto& g) { return g.first == img; });
      if (it == greyed.end()) continue;
      img->dimmed_ = true;
      img->dimTint_ = it->second;
    }
}

void UiSystem::LayoutCanvas(Canvas& canvas, int w, int h) {
  const Vec2 ref = canvas.referenceSize;
  if (!(ref.x > 0 && ref.y > 0)) return;  // nothing sensible to lay out
  if (canvas.mode == Canvas::Mode::Screen) {
    const float s = std::min(static_cast<float>(w) / ref.x, static_cast<float>(h) / ref.y);
    if (!(s > 0)) return;
    canvas.scaleFactor_ = s;
    canvas.size_ = {static_cast<float>(w) / s, static_cast<float>(h) / s};
  } else {
    const Camera* cam = Camera::MainIn(rt_);
    if (!cam) return;  // a world canvas is seen only through a camera
    canvas.size_ = ref;
    const Transform* t = canvas.transform();
    const float ws = canvas.worldScale;
    const Vec3 a = cam->WorldToScreenPoint(t->TransformPoint({-ref.x / 2 * ws, 0, 0}), w, h);
    const Vec3 b = cam->WorldToScreenPoint(t->TransformPoint({ref.x / 2 * ws, 0, 0}), w, h);
    canvas.scaleFactor_ = (b.xy() - a.xy()).Length() / ref.x;
  }
  Visit(canvas.transform(), {0, 0, canvas.size_.x, canvas.size_.y}, canvas, w, h);
}

void UiSystem::Visit(Transform* t, Rect parent, Canvas& canvas, int w, int h) {
  GameObject* obj = t->gameObject();
  if (!obj->activeSelf()) return;
  // The object's widgets go straight into the next entry slot, reusing its storage. Components
  // are only ever added to a living object, so when the slot last held this same object with as
  // many components, its widget list still stands (the usual case: the same tree every frame).
  if (laidOutEntries_ == entries_.size()) entries_.emplace_back();
  Entry& entry = entries_[laidOutEntries_];
  std::vector<Widget*>& widgets = entry.widgets;
  const size_t components = obj->components().size();
  if (entry.object.get() != obj || entry.components != components) {
    widgets.clear();
    entry.buttons.clear();
    entry.images.clear();
    for (const auto& comp : obj->components())
      if (auto* wd = dynamic_cast<Widget*>(comp.get())) {
        widgets.push_back(wd);
        if (auto* b = dynamic_cast<Button*>(wd)) entry.buttons.push_back(b);
        if (auto* i = dynamic_cast<Image*>(wd)) entry.images.push_back(i);
      }
    entry.object = Ref<GameObject>(obj);
    entry.components = components;
  }
  ++laidOutEntries_;  // objects without widgets keep their slot too, so the slots stay aligned
  Rect r = parent;
  if (!widgets.empty()) {
    r = Place(*widgets.front(), parent);
    Rect screen{};
    if (canvas.mode == Canvas::Mode::Screen) {
      const float s = canvas.scaleFactor_;
      screen = {r.x * s, r.y * s, r.width * s, r.height * s};
    } else {
      // The screen box around the projected corners; nothing if a corner is behind the camera.
      const Camera* cam = Camera::MainIn(rt_);
      const Transform* ct = canvas.transform();
      const float ws = canvas.worldScale;
      const Vec2 half = canvas.referenceSize * 0.5f;
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      bool visible = true;
      for (int i = 0; i < 4; ++i) {
        const float u = (i & 1) ? r.xMax() : r.x;
        const float v = (i & 2) ? r.yMax() : r.y;
        const Vec3 p =
            cam->WorldToScreenPoint(ct->TransformPoint({(u - half.x) * ws, (v - half.y) * ws, 0}), w, h);
        if (!(p.z > 0)) visible = false;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
      if (visible) screen = {x0, y0, x1 - x0, y1 - y0};
    }
    if (!Finite(screen)) screen = {};
    for (Widget* wd : widgets) {
      wd->canvasRect_ = r;
      wd->screenRect_ = screen;
      wd->canvasScale_ = canvas.scaleFactor_;
      if (wd->canvas_.get() != &canvas) wd->canvas_ = Ref<Canvas>(&canvas);
      wd->laidOut_ = true;
      wd->dimmed_ = false;
    }
  }
  for (Transform* c : t->children()) Visit(c, r, canvas, w, h);
}

// ------------------------------------------------------------------ drawing

void UiSystem::Draw(DrawContext& ctx) {
  Layout(ctx.width(), ctx.height());
  for (const Entry& e : entries_)
    for (Widget* wd : e.widgets)
      if (wd->enabled) wd->Draw(ctx);
}

const TexturePtr& UiSystem::GreyCopy(const TexturePtr& tex) {
  auto it = greyCopies_.find(tex.get());
  if (it != greyCopies_.end() && it->second.source.lock() == tex) return it->second.copy;
  std::erase_if(greyCopies_, [](const auto& kv) { return kv.second.source.expired(); });
  std::vector<Color32> px = tex->GetPixels32();
  for (Color32& c : px) {
    const auto l = static_cast<uint8_t>(std::lround(0.30f * c.r + 0.59f * c.g + 0.11f * c.b));
    c = {l, l, l, c.a};
  }
  TexturePtr copy = Texture::FromPixels32(tex->width(), tex->height(), px);
  copy->SetWrapMode(tex->wrapMode());
  auto& slot = greyCopies_[tex.get()];
  slot = {tex, std::move(copy)};
  return slot.copy;
}

const TexturePtr& UiSystem::Disc() {
  if (disc_) return disc_;
  constexpr int kSize = 128;
  std::vector<Color32> px(kSize * kSize);
  const float r = kSize / 2.0f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
      // A soft edge one and a half pixels wide keeps the disc smooth when scaled down.
      const float a = std::clamp((r - std::sqrt(dx * dx + dy * dy)) / 1.5f, 0.0f, 1.0f);
      px[static_cast<size_t>(x + y * kSize)] = {255, 255, 255, ToByte(a)};
    }
  disc_ = Texture::FromPixels32(kSize, kSize, px);
  return disc_;
}

// ------------------------------------------------------------------ pointers

Widget* UiSystem::WidgetAt(Vec2 pos) const {
  for (auto e = entries_.rbegin(); e != entries_.rend(); ++e) {
    if (!e->object) continue;  // removed since the layout
    for (Widget* wd : e->widgets)
      if (wd->enabled && wd->raycastTarget && wd->screenRect_.Contains(pos)) return wd;
  }
  return nullptr;
}

bool UiSystem::Handles(GameObject* obj) {
  for (Widget* wd : obj->GetComponents<Widget>())
    if (wd->enabled && wd->HandlesPointer()) return true;
  return false;
}

bool UiSystem::Accepts(GameObject* obj) {
  for (Widget* wd : obj->GetComponents<Widget>())
    if (wd->enabled && !wd->AcceptsPointer()) return false;
  return true;
}

GameObject* UiSystem::TargetAt(Vec2 pos) const {
  Widget* hit = WidgetAt(pos);
  if (!hit) return nullptr;
  for (Transform* t = hit->transform(); t; t = t->parent()) {
    GameObject* obj = t->gameObject();
    if (Handles(obj)) return Accepts(obj) ? obj : nullptr;
    if (obj->GetComponent<Canvas>()) break;  // not past the canvas
  }
  return hit->gameObject();
}

GameObject* UiSystem::PressedBy(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

bool UiSystem::HeldByOther(GameObject* obj, int pointerId) const {
  for (const auto& [id, st] : pointers_)
    if (id != pointerId && st.pressed.get() == obj) return true;
  return false;
}

void UiSystem::Deliver(GameObject* obj, Kind kind, const PointerEventData& e) {
  if (!obj || !obj->activeInHierarchy()) return;
  // Presses are ignored by an object that does not accept them; releases and exits still arrive,
  // so whatever was held is let go of.
  if ((kind == Kind::Down || kind == Kind::Drag || kind == Kind::Click) && !Accepts(obj)) return;
  for (Widget* wd : obj->GetComponents<Widget>()) {
    if (!wd->isActiveAndEnabled()) continue;
    switch (kind) {
      case Kind::Down:
        wd->PointerDown(e);
        break;
      case Kind::Drag:
        wd->PointerDrag(e);
        break;
      case Kind::Up:
        wd->PointerUp(e);
        break;
      case Kind::Click:
        wd->PointerClick(e);
        break;
      case Kind::Exit:
        wd->PointerExit(e);
        break;
    }
  }
}

void UiSystem::EndCapture(GameObject* obj) {
  if (!obj) return;
  for (Widget* wd : obj->GetComponents<Widget>()) wd->CaptureLost();
}

void UiSystem::ProcessPointers() {
  const std::vector<Touch> touches = rt_.Service<InputSystem>().touches();
  std::set<int> seen;
  for (const Touch& t : touches) {
    const int id = t.fingerId;
    seen.insert(id);
    GameObject* target = TargetAt(t.position);
    auto it = pointers_.find(id);
    if (t.phase == TouchPhase::Began || it == pointers_.end()) {
      if (it != pointers_.end()) {  // a press we never saw end: let it go first
        EndCapture(it->second.pressed.get());
        pointers_.erase(it);
      }
      PointerState st;
      st.last = t.position;
      // A finger already down when we first see it (say, across a scene load) presses nothing.
      if (t.phase == TouchPhase::Began) {
        st.over = Ref<GameObject>(target);
        if (target && !HeldByOther(target, id)) st.pressed = Ref<GameObject>(target);
      }
      it = pointers_.emplace(id, st).first;
      if (GameObject* p = it->second.pressed.get()) Deliver(p, Kind::Down, {id, t.position, {}});
      if (t.phase != TouchPhase::Ended) continue;
    }
    PointerState& st = it->second;
    const PointerEventData e{id, t.position, t.position - st.last};
    st.last = t.position;
    if (GameObject* p = st.pressed.get(); p && !(e.delta == Vec2{})) Deliver(p, Kind::Drag, e);
    if (target != st.over.get()) {
      if (GameObject* o = st.over.get()) Deliver(o, Kind::Exit, e);
      st.over = Ref<GameObject>(target);
    }
    if (t.phase == TouchPhase::Ended) {
      // Copies: the listeners below may start new presses that change the table.
      Ref<GameObject> pressed = st.pressed, over = st.over;
      pointers_.erase(id);
      if (GameObject* p = pressed.get()) {
        Deliver(p, Kind::Up, e);
        if (target == p) Deliver(p, Kind::Click, e);
        EndCapture(p);
      }
      // The finger has left the screen, so it is over nothing now.
      if (GameObject* o = over.get()) Deliver(o, Kind::Exit, e);
    }
  }
  // Pointers that vanished without an end (the input was reset): release what they held.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    Ref<GameObject> pressed = it->second.pressed, over = it->second.over;
    const PointerEventData e{it->first, it->second.last, {}};
    it = pointers_.erase(it);
    if (GameObject* p = pressed.get()) {
      Deliver(p, Kind::Up, e);
      EndCapture(p);
    }
    if (GameObject* o = over.get()) Deliver(o, Kind::Exit, e);
  }
}

}  // namespace hf
