#include "scenes/battle_ground_supply.h"

#include <map>
#include <mutex>

#include "art/ground_art.h"

namespace hf {

namespace {

struct Slot {
  std::mutex lock;
  int look = -1;
  TexturePtr picture;
  std::map<int, std::shared_ptr<const DestructibleStart>> starts;  // per look, made once
};

Slot& TheSlot() {
  static Slot s;
  return s;
}

}  // namespace

BattleGroundSupply::Ground BattleGroundSupply::Take(int look) {
  Slot& s = TheSlot();
  std::lock_guard<std::mutex> guard(s.lock);
  // Held by nothing but the slot: the last battle is over and its picture can be reused.
  const bool free = s.picture && s.picture.use_count() == 1;
  auto start = s.starts.find(look);
  if (free && s.look == look && start != s.starts.end()) {
    // Only alpha changed, and only in the tiles written since: put the painting's alpha back
    // there, then the tidied bits over it.
    for (const PixelRect& r : s.picture->TakeWrittenTiles()) {
      GroundArt::RepaintAlpha(look, *s.picture, r);
      ApplyDestructibleStart(*s.picture, *start->second, r);
    }
  } else {
    if (free && GroundArt::PaintGroundInto(look, *s.picture)) {
      // Another look: painted again in the memory the last one used.
    } else {
      s.picture = GroundArt::PaintGround(look);
    }
    s.look = look;
    if (start == s.starts.end()) {
      start = s.starts.emplace(look, PrepareDestructiblePicture(*s.picture)).first;
    } else {
      ApplyDestructibleStart(*s.picture, *start->second, {0, 0, s.picture->width(), s.picture->height()});
    }
  }
  s.picture->Apply();
  s.picture->TakeWrittenTiles();  // from here on, what the battle writes
  return Ground{s.picture, start->second};
}

}  // namespace hf
