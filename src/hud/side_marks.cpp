/*
 * Keeps one mark object per live tank, in a map keyed by the tank's pointer. Each late frame first
 * removes marks whose tank has left the live list, then creates those missing and moves every mark
 * to its tank.
 */
#include "hud/side_marks.h"

#include <vector>

#include "art/hud_art.h"
#include "battle/tank.h"
#include "hud/battle_watch.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"

namespace hf {

namespace {
constexpr int kMarkOrder = 36;  // over the tanks and the blasts
}

void SideMarks::OnLateFrame() {
  const std::vector<Tank*> live = BattleWatch::LiveTanks();
  // Marks of tanks that are gone or destroyed go with them.
  for (auto it = marks_.begin(); it != marks_.end();) {
    // The old key is only compared, not dereferenced, as its tank may no longer exist.
    if (std::find(live.begin(), live.end(), it->first) == live.end()) {
      if (it->second) Destroy(it->second.get());
      it = marks_.erase(it);
    } else {
      ++it;
    }
  }
  for (Tank* t : live) {
    Ref<GameObject>& mark = marks_[t];
    // The sprite is chosen once, when the mark is made; later frames only move it.
    if (!mark) {
      GameObject* o = CreateObject("SideMark");
      auto* sr = o->AddComponent<SpriteRenderer>();
      sr->sprite = BattleWatch::IsEnemy(*t) ? HudArt::EnemyMark() : HudArt::AllyMark();
      sr->sortingOrder = kMarkOrder;
      mark = Ref<GameObject>(o);
    }
    mark->transform().SetPosition(t->transform()->position() + Vec3{kOffsetX, kOffsetY, 0});
  }
}

void SideMarks::OnDestroyed() {
  for (auto& [t, m] : marks_)
    if (m) Destroy(m.get());
  marks_.clear();
}

}  // namespace hf
