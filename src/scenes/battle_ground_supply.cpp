#include "scenes/battle_ground_supply.h"

#include <map>
#include <mutex>
#include <vector>

#include "art/ground_art.h"

namespace hf {

namespace {

// A pixel's colour before a blast scorched it.
struct KeptColour {
  std::uint32_t pixel;
  std::uint8_t r, g, b;
};

struct Slot {
  std::mutex lock;
  int look = -1;
  TexturePtr picture;
  std::map<int, std::shared_ptr<const DestructibleStart>> starts;  // per look, made once
  // The battle's scorching in the order it came: put back last first, so a pixel scorched twice
  // gets the colour it was painted with. Its memory stays for the next battle.
  std::vector<KeptColour> scorched;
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
    // Blasts changed colours, and only those that they kept; craters changed alpha, and only in
    // the tiles written since: the colours go back first, then the painting's alpha there, then
    // the tidied bits over it.
    std::uint8_t* px = s.picture->data();
    for (auto k = s.scorched.rbegin(); k != s.scorched.rend(); ++k) {
      std::uint8_t* p = px + static_cast<std::size_t>(k->pixel) * 4;
      p[0] = k->r;
      p[1] = k->g;
      p[2] = k->b;
    }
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
  s.scorched.clear();
  s.picture->Apply();
  s.picture->TakeWrittenTiles();  // from here on, what the battle writes
  return Ground{s.picture, start->second};
}

void BattleGroundSupply::KeepColours(const Texture& picture, std::span<const std::uint32_t> pixels) {
  Slot& s = TheSlot();
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.picture.get() != &picture) return;
  const std::uint8_t* px = picture.data();
  const std::size_t count = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  for (const std::uint32_t i : pixels) {
    if (i >= count) continue;
    const std::uint8_t* p = px + static_cast<std::size_t>(i) * 4;
    s.scorched.push_back(KeptColour{i, p[0], p[1], p[2]});
  }
}

}  // namespace hf
