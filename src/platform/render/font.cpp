/*
 * Opens the chosen font file once per pixel size and turns strings into textures that are kept
 * between frames. Nothing is opened until the first query: measuring, rendering and glyph checks
 * all go through available(), which runs Open() once, and an empty file_ afterwards means there is
 * no text. Render() stamps each cache entry with the current frame number, which EndFrame()
 * advances and compares to drop idle strings. A returned texture stays owned by the cache, so it
 * must not be kept across EndFrame().
 */
#include "platform/render/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <functional>

#include "platform/core/log.h"
#include "platform/render/font_source.h"
#include "platform/render/texture_sampling.h"

namespace hf {

namespace {

// Set while FindFontFile() first runs; SizedFont() reads it only once file_ is filled, so always
// after that.
int g_faceIndex = 0;  // face within a collection file (.ttc) of the file FindFontFile chose

}  // namespace

size_t Font::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.text);
  // Size takes the upper 32 bits and colour the lower, so neither overwrites the other before
  // hashing.
  h ^= std::hash<uint64_t>()((static_cast<uint64_t>(k.size) << 32) | k.rgba) + 0x9e3779b97f4a7c15ULL + (h << 6) +
       (h >> 2);
  return h;
}

std::string Font::FindFontFile() {
  // Finding the file can take a while (fontconfig); the answer does not change during a run.
  static const std::string found = [] {
    const FontSource::Found f = FontSource::Find();
    g_faceIndex = f.faceIndex;
    return f.file;
  }();
  return found;
}

Font::Font(SDL_Renderer* renderer) : renderer_(renderer) {}

Font::~Font() {
  for (auto& [key, e] : cache_)
    if (e.r.texture) SDL_DestroyTexture(e.r.texture);
  for (auto& [size, f] : sizes_) TTF_CloseFont(f);
  // Fonts are closed before the library shuts down. tried_ is also true after a failed TTF_Init,
  // hence the second check.
  if (tried_ && TTF_WasInit()) TTF_Quit();
}

void Font::Open() {
  if (tried_) return;
  // Set before the work, so a failure is logged once and not retried on every call.
  tried_ = true;
  if (TTF_Init() != 0) {
    Debug::Log(std::string("Text disabled: SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  file_ = FindFontFile();
  if (file_.empty()) {
    Debug::Log(std::string("Text disabled: ") + FontSource::MissingHint());
    return;
  }
  // Trial opening; the font stays in sizes_ for later use at 28.
  if (!SizedFont(28)) {
    Debug::Log("Text disabled: font " + file_ + " could not be opened: " + TTF_GetError());
    file_.clear();
  }
}

bool Font::available() {
  Open();
  return !file_.empty();
}

bool Font::HasGlyph(uint32_t codepoint) {
  if (!available()) return false;
  TTF_Font* f = SizedFont(28);
  return f && TTF_GlyphIsProvided32(f, codepoint) != 0;
}

TTF_Font* Font::SizedFont(int pixelSize) {
  // Sizes out of range share the nearest open font: 0 uses 1, 900 uses 512.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto it = sizes_.find(pixelSize);
  if (it != sizes_.end()) return it->second;
  if (file_.empty()) return nullptr;
  TTF_Font* f = TTF_OpenFontIndex(file_.c_str(), pixelSize, g_faceIndex);
  if (f) sizes_[pixelSize] = f;
  return f;
}

Vec2 Font::Measure(std::string_view text, int pixelSize) {
  if (text.empty() || !available()) return {};
  TTF_Font* f = SizedFont(pixelSize);
  if (!f) return {};
  int widest = 0, lines = 0;
  size_t start = 0;
  // With <=, a trailing newline counts as one more, empty line: "a\n" gives two.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    int w = 0, h = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    ++lines;
    start = end + 1;
  }
  // Three lines with a skip of 30 and a height of 28 give 2 * 30 + 28 = 88.
  const int height = lines == 1 ? TTF_FontHeight(f) : (lines - 1) * TTF_FontLineSkip(f) + TTF_FontHeight(f);
  return {static_cast<float>(widest), static_cast<float>(height)};
}

Font::Rendered Font::Render(std::string_view text, int pixelSize, Color32 color) {
  if (text.empty() || !available()) return {};
  Key key{std::string(text), pixelSize,
          (uint32_t{color.r} << 24) | (uint32_t{color.g} << 16) | (uint32_t{color.b} << 8) | color.a};
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.r;
  }
  TTF_Font* f = SizedFont(pixelSize);
  if (!f) return {};
  // Blended: anti-aliased glyphs with alpha. Wrap length 0 breaks lines only at '\n'.
  SDL_Surface* s =
      TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{color.r, color.g, color.b, color.a}, 0);
  Rendered r;
  if (s) {
    r.texture = SDL_CreateTextureFromSurface(renderer_, s);
    r.width = s->w;
    r.height = s->h;
    SDL_FreeSurface(s);
    if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    SampleForRenderer(renderer_, r.texture);
  }
  // Failures are cached too (as empty), so a bad string costs one attempt, not one per frame.
  cache_.emplace(std::move(key), Entry{r, frame_});
  return r;
}

void Font::EndFrame() {
  ++frame_;
  constexpr size_t kKeep = 256;   // strings kept regardless of age
  constexpr long kMaxIdle = 120;  // frames a string may go unused once the cache is larger
  if (cache_.size() <= kKeep) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A string idle for exactly 120 frames stays; at 121 it goes.
    if (frame_ - it->second.lastUsed > kMaxIdle) {
      if (it->second.r.texture) SDL_DestroyTexture(it->second.r.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace hf
