#include "platform/render/software_blit.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace hf {

namespace {

// The renderer's blend of one tinted texel over a frame pixel, integer for integer.
uint32_t Over(uint32_t texel, uint32_t d, SDL_Color tint) {
  uint32_t r = texel & 0xFF, g = (texel >> 8) & 0xFF, b = (texel >> 16) & 0xFF, a = texel >> 24;
  r = r * tint.r / 255;
  g = g * tint.g / 255;
  b = b * tint.b / 255;
  a = a * tint.a / 255;
  if (a == 0) return d;
  if (a < 255) {  // straight alpha: the texel's share first
    r = r * a / 255;
    g = g * a / 255;
    b = b * a / 255;
  }
  const uint32_t ia = 255 - a;
  const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
  r += ia * dr / 255;
  g += ia * dg / 255;
  b += ia * db / 255;
  const uint32_t na = a + ia * da / 255;
  return (na << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

bool BlitScaledOver(const Texture& tex, SDL_Rect src, SDL_Surface* surface, SDL_Rect dst, SDL_Color tint) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || tex.released()) return false;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > tex.width() || src.y + src.h > tex.height()) return false;
  if (dst.x < 0 || dst.y < 0 || dst.x + dst.w > surface->w || dst.y + dst.h > surface->h) return false;
  // Texel steps in 16.16 fixed point, sampled at each pixel's centre, as the renderer does.
  const uint32_t incX = (static_cast<uint32_t>(src.w) << 16) / static_cast<uint32_t>(dst.w);
  const uint32_t incY = (static_cast<uint32_t>(src.h) << 16) / static_cast<uint32_t>(dst.h);
  static thread_local std::vector<int> column;
  column.resize(static_cast<size_t>(dst.w));
  for (int i = 0; i < dst.w; ++i)
    column[static_cast<size_t>(i)] = src.x + static_cast<int>((incX / 2 + incX * static_cast<uint32_t>(i)) >> 16);
  const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  const uint8_t* texels = tex.data();
  auto* base = static_cast<uint8_t*>(surface->pixels);
  // One texture row, sampled and turned into the frame's order, with its runs of opaque, clear
  // and partly clear texels; it serves every frame row that samples the same texture row (the
  // sky and the hills are stretched several rows to one).
  struct Run {
    int start, length;
    uint32_t alpha;  // 0 clear, 255 opaque, anything else: blend texel by texel
  };
  static thread_local std::vector<uint32_t> line;
  static thread_local std::vector<Run> runs;
  line.resize(static_cast<size_t>(dst.w));
  const int* col = column.data();
  int sampledRow = -1;
  for (int j = 0; j < dst.h; ++j) {
    // SDL row src.y + k is our row height - 1 - (src.y + k): textures run bottom-up.
    const int k = static_cast<int>((incY / 2 + incY * static_cast<uint32_t>(j)) >> 16);
    if (k != sampledRow) {
      sampledRow = k;
      const uint8_t* row = texels + static_cast<size_t>(tex.height() - 1 - (src.y + k)) * tex.width() * 4;
      runs.clear();
      for (int i = 0; i < dst.w; ++i) {
        uint32_t texel;  // r, g, b, a in memory order
        std::memcpy(&texel, row + static_cast<size_t>(col[i]) * 4, 4);
        uint32_t a = texel >> 24;
        if (plain) {
          line[static_cast<size_t>(i)] = (texel & 0xFF00FF00u) | ((texel & 0xFFu) << 16) | ((texel >> 16) & 0xFFu);
        } else {
          line[static_cast<size_t>(i)] = texel;  // tinted when blended
          a = a * tint.a / 255 == 0 ? 0 : 1;     // only "clear or not" is known before tinting
        }
        const uint32_t kind = a == 0 ? 0 : (a == 255 ? 255 : 1);
        if (!runs.empty() && runs.back().alpha == kind) {
          ++runs.back().length;
        } else {
          runs.push_back({i, 1, kind});
        }
      }
    }
    auto* out = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(dst.y + j) * surface->pitch) + dst.x;
    for (const Run& r : runs) {
      if (r.alpha == 0) continue;
      if (r.alpha == 255) {
        std::memcpy(out + r.start, line.data() + r.start, static_cast<size_t>(r.length) * 4);
        continue;
      }
      for (int i = r.start; i < r.start + r.length; ++i) {
        const uint32_t t = line[static_cast<size_t>(i)];
        // Back to memory order for the blend when it was turned for copying.
        const uint32_t texel = plain ? (t & 0xFF00FF00u) | ((t & 0xFFu) << 16) | ((t >> 16) & 0xFFu) : t;
        out[i] = Over(texel, out[i], tint);
      }
    }
  }
  return true;
}

}  // namespace hf
