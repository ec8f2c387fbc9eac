#include "art/art_cache.h"

#include <map>
#include <memory>
#include <mutex>

namespace hf {

SpritePtr CachedArt(const std::string& key, const std::function<SpritePtr()>& make) {
  static std::mutex m;
  static std::map<std::string, SpritePtr> cache;
  {
    std::lock_guard<std::mutex> lock(m);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
  }
  // Painted outside the lock: a picture may be made of other cached pictures.
  SpritePtr s = make();
  std::lock_guard<std::mutex> lock(m);
  return cache.emplace(key, s).first->second;
}

SpritePtr CachedArtWhileShown(const std::string& key, const std::function<SpritePtr()>& make) {
  static std::mutex m;
  static std::map<std::string, std::weak_ptr<Sprite>> held;
  // Painted under the lock, so two asking at once share one painting; these pictures are made of
  // nothing else that is held this way.
  std::lock_guard<std::mutex> lock(m);
  std::weak_ptr<Sprite>& slot = held[key];
  SpritePtr s = slot.lock();
  if (!s) {
    s = make();
    slot = s;
  }
  return s;
}

std::string ArtKey(std::string_view name, Color c, int width, int height) {
  Color32 b = ToColor32(c);
  return std::string(name) + ":" + std::to_string(b.r) + "," + std::to_string(b.g) + "," + std::to_string(b.b) +
         "," + std::to_string(b.a) + "@" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace hf
