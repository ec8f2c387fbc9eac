/*
 * Fades a control while a plane or crate overlaps it on screen and gives it back its own alphas
 * afterwards. Each late frame projects the active fliers to screen rectangles, then tests each
 * control's face against them. The entries in faded_ remember which controls are faded and what to
 * restore, so colours change only when a control goes from clear to covered or back.
 */
#include "hud/see_through_controls.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shells/gift.h"
#include "shells/plane.h"

namespace hf {

namespace {

// Points into the widget itself, so callers read and write its colour in place; a widget that is
// neither Image nor Text gives nullptr and is left unfaded.
Color* ColorOf(Widget* w) {
  if (auto* i = dynamic_cast<Image*>(w)) return &i->color;
  if (auto* t = dynamic_cast<Text*>(w)) return &t->color;
  return nullptr;
}

void Collect(GameObject* o, std::vector<Widget*>& out) {
  for (Widget* w : o->GetComponents<Widget>()) out.push_back(w);
  for (Transform* c : o->transform().children()) Collect(c->gameObject(), out);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool SeeThroughControls::seeThrough(const GameObject* control) const {
  return std::any_of(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.control == control; });
}

void SeeThroughControls::OnLateFrame() {
  // Where the plane and any falling crate are on screen.
  std::vector<Rect> flying;
  // Without a main camera the list stays empty, so nothing counts as covered and faded controls
  // are restored.
  if (Camera* cam = Camera::main()) {
    // Planes and crates are few: their rosters, not a search of every object. (An object with
    // both is reckoned twice, the same rectangle: overlapping it once or twice is the same.)
    const Runtime& rt = Runtime::Current();
    std::vector<const GameObject*> fliers;
    Plane::ForEach([&](Plane* p) { fliers.push_back(p->gameObject()); });
    Gift::ForEach([&](Gift* g) { fliers.push_back(g->gameObject()); });
    for (const GameObject* o : fliers) {
      if (!o || &o->runtime() != &rt || !o->activeInHierarchy()) continue;
      const Vec3 p = o->transform().position();
      const Vec3 a = cam->WorldToScreenPoint(p - Vec3{kPlaneHalfWidth, kPlaneHalfHeight, 0});
      const Vec3 b = cam->WorldToScreenPoint(p + Vec3{kPlaneHalfWidth, kPlaneHalfHeight, 0});
      // The smaller coordinate and the absolute difference give a proper rectangle whichever
      // corner projects further left or lower.
      flying.push_back(Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
    }
  }
  for (const auto& c : controls) {
    if (!c) continue;
    auto* face = c->GetComponent<Widget>();
    const bool behind = face && face->laidOut() && std::any_of(flying.begin(), flying.end(), [&](const Rect& r) {
                          return Overlaps(r, face->screenRect());
                        });
    auto it = std::find_if(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.control == c.get(); });
    if (behind && it == faded_.end()) {
      Faded f{c.get(), {}};
      std::vector<Widget*> widgets;
      Collect(c.get(), widgets);
      for (Widget* w : widgets)
        if (Color* col = ColorOf(w)) {
          // The alpha is saved before it is scaled, and only on entry: 0.8 becomes 0.24 and stays
          // there, where scaling each frame would sink it towards zero.
          f.alphas.emplace_back(Ref<Widget>(w), col->a);
          col->a *= kSeeThroughAlpha;
        }
      faded_.push_back(std::move(f));
    } else if (!behind && it != faded_.end()) {
      for (auto& [w, alpha] : it->alphas)
        if (w)
          if (Color* col = ColorOf(w.get())) col->a = alpha;
      faded_.erase(it);
    }
  }
}

}  // namespace hf
