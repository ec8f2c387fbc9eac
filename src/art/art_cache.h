#pragma once
// Shared by the painted art of every scene: one cache of finished pictures (each is painted once
// per run and then reused by every scene that shows it; the largest are held only while shown),
// the keys it files them under, and the ink every outline is drawn in, so the battle and the
// menus keep one look.
#include <functional>
#include <string>
#include <string_view>

#include "platform/render/color.h"
#include "platform/render/sprite.h"

namespace hf {

// The dark outline colour of all the game's art.
inline constexpr Color kArtInk{0.10f, 0.09f, 0.14f, 1};

// The picture filed under `key`, painted by `make` the first time it is asked for.
SpritePtr CachedArt(const std::string& key, const std::function<SpritePtr()>& make);

// The same for the large pictures of one screen (megabytes each): shared by whoever shows them at
// the time, let go once nobody does, and painted again by `make` when asked for after that.
SpritePtr CachedArtWhileShown(const std::string& key, const std::function<SpritePtr()>& make);

// A key for a picture that comes in colours (and sizes): "name:r,g,b,a@wxh".
std::string ArtKey(std::string_view name, Color c, int width = 0, int height = 0);

}  // namespace hf
