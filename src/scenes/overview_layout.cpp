/*
 * Moves the listed widgets between their two placements when the camera enters or leaves its scale
 * view.
 */
#include "scenes/overview_layout.h"

#include "battle/my_camera.h"
#include "platform/ui/widget.h"

namespace hf {

void OverviewLayout::OnLateFrame() {
  if (!camera) return;
  const bool on = camera->IsScaleView();
  // Until applied_ is set, a normal-view first frame would match overview_'s initial false and
  // place nothing.
  if (applied_ && on == overview_) return;
  applied_ = true;
  overview_ = on;
  for (const Entry& e : entries) {
    if (!e.widget) continue;
    const Placement& p = on ? e.overview : e.normal;
    e.widget->Place(p.anchor, p.offset, p.size);
  }
}

}  // namespace hf
