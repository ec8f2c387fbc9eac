#pragma once
// Text on SDL2_ttf. The font file comes from FontSource (fontconfig on the desktop, the page's
// data file in the browser), preferring one with CJK glyphs.
// Rendered strings are cached as textures keyed by (text, size, colour). Without a usable font
// one log line says so and text is skipped.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/render/color.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace hf {

class Font {
 public:
  explicit Font(SDL_Renderer* renderer);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The file FontSource finds: "WenQuanYi Micro Hei" first, then "DejaVu Sans"; empty if neither.
  static std::string FindFontFile();

  bool available();  // a font file was found and opened
  const std::string& file() const { return file_; }

  // The font has a real glyph for this code point (not the missing-glyph box).
  bool HasGlyph(uint32_t codepoint);

  // Size in pixels of the text at `pixelSize` (lines split at '\n'); zero when unavailable.
  Vec2 Measure(std::string_view text, int pixelSize);

  struct Rendered {
    SDL_Texture* texture = nullptr;  // owned by the cache
    int width = 0, height = 0;
  };
  // The cached texture of the text in that colour (nothing for empty text or no font).
  Rendered Render(std::string_view text, int pixelSize, Color32 color);

  // Drops strings not used for a while once the cache grows large; call once per frame.
  void EndFrame();
  size_t cachedCount() const { return cache_.size(); }

 private:
  TTF_Font* SizedFont(int pixelSize);
  void Open();

  SDL_Renderer* renderer_;
  bool tried_ = false;
  std::string file_;
  std::map<int, TTF_Font*> sizes_;
  struct Key {
    std::string text;
    int size;
    uint32_t rgba;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Rendered r;
    long lastUsed = 0;
  };
  std::unordered_map<Key, Entry, KeyHash> cache_;
  long frame_ = 0;
};

}  // namespace hf
