#include "platform/render/draw_context.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/font.h"
#include "platform/render/software_blit.h"

namespace hf {

namespace {
SDL_Color ToSdl(Color c) {
  Color32 b = ToColor32(c);
  return {b.r, b.g, b.b, b.a};
}

// The whole pixels whose centres lie inside the rectangle, in SDL's top-down rows. Rounding each
// edge (not the position and the size apart) keeps neighbouring rectangles seamless.
SDL_Rect Snap(Rect r, int outputHeight) {
  const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.width));
  const int top = static_cast<int>(std::lround(outputHeight - (r.y + r.height)));
  const int bottom = static_cast<int>(std::lround(outputHeight - r.y));
  return {x0, top, x1 - x0, bottom - top};
}

// One tile's texels `src` (SDL's rows, in the tile's texture) copied to `dst`.
void CopyTile(SDL_Renderer* renderer, const Texture::GpuTile& tile, SDL_Rect src, SDL_Rect dst, int flip,
              SDL_Color tint) {
  SDL_Texture* t = tile.texture;
  SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(t, tint.a);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopy(renderer, t, &src, &dst);
  else
    SDL_RenderCopyEx(renderer, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

// A corner of a triangle being cut to a tile: screen pixels (SDL's rows, top-down), colour,
// texture position in texels (ours, bottom-up), and what the edge from it to the next corner
// lies on: one of the triangle's own edges (0 to 2: from its corner k to k + 1), or a line of a
// tile's core (kColumnLine: the texel column edge `at`; kRowLine: the texel row edge `at`).
struct Corner {
  float x, y;
  float r, g, b, a;
  float tx, ty;
  int on;
  float at;
};
constexpr int kColumnLine = 3, kRowLine = 4;

// Where the triangle `t` crosses the tile line (`axis` 0: a texel column edge, 1: a row edge, at
// `at`) along what `from`'s edge lies on. Neighbouring tiles work out each point of their join
// alike, whichever side they cut it from, so the triangles either side meet exactly: along one of
// the triangle's edges the point is taken from its two corners in their own order; where two
// tile lines cross, from the texel they meet at.
Corner Crossing(const Corner (&t)[3], const Corner& from, int axis, float at) {
  auto mix = [](const Corner& p, const Corner& q, float f) {
    auto m = [f](float a, float b) { return a + (b - a) * f; };
    return Corner{m(p.x, q.x), m(p.y, q.y),   m(p.r, q.r),   m(p.g, q.g), m(p.b, q.b),
                  m(p.a, q.a), m(p.tx, q.tx), m(p.ty, q.ty), 0,           0};
  };
  Corner c;
  if (from.on < 3) {
    const Corner& p = t[std::min(from.on, (from.on + 1) % 3)];
    const Corner& q = t[std::max(from.on, (from.on + 1) % 3)];
    const float pv = axis == 0 ? p.tx : p.ty, qv = axis == 0 ? q.tx : q.ty;
    c = mix(p, q, (at - pv) / (qv - pv));
  } else {
    // Two tile lines: the texel they meet at, placed by the triangle's own mapping of texels.
    const float tx = axis == 0 ? at : from.at, ty = axis == 0 ? from.at : at;
    const Corner &a = t[0], &b = t[1], &k = t[2];
    const float d = (b.ty - k.ty) * (a.tx - k.tx) + (k.tx - b.tx) * (a.ty - k.ty);
    const float wa = ((b.ty - k.ty) * (tx - k.tx) + (k.tx - b.tx) * (ty - k.ty)) / d;
    const float wb = ((k.ty - a.ty) * (tx - k.tx) + (a.tx - k.tx) * (ty - k.ty)) / d;
    const float wk = 1 - wa - wb;
    auto w = [&](float va, float vb, float vk) { return va * wa + vb * wb + vk * wk; };
    c = Corner{w(a.x, b.x, k.x),
               w(a.y, b.y, k.y),
               w(a.r, b.r, k.r),
               w(a.g, b.g, k.g),
               w(a.b, b.b, k.b),
               w(a.a, b.a, k.a),
               tx,
               ty,
               0,
               0};
  }
  (axis == 0 ? c.tx : c.ty) = at;
  return c;
}

// The part of the polygon `in` (cut from triangle `t`) whose texels lie on the inner side of a
// tile line: texel coordinate `axis` (0: x, 1: y) at least (or, with `below`, at most) `at`.
void CutAt(const Corner (&t)[3], const std::vector<Corner>& in, int axis, float at, bool below,
           std::vector<Corner>& out) {
  out.clear();
  auto inside = [&](const Corner& p) {
    const float v = axis == 0 ? p.tx : p.ty;
    return below ? v <= at : v >= at;
  };
  for (size_t i = 0; i < in.size(); ++i) {
    const Corner& p = in[i];
    const Corner& q = in[(i + 1) % in.size()];
    if (inside(p)) out.push_back(p);
    if (inside(p) == inside(q)) continue;
    Corner c = Crossing(t, p, axis, at);
    // Leaving, the edge from here runs along the line; coming back, along p's edge again.
    c.on = inside(p) ? (axis == 0 ? kColumnLine : kRowLine) : p.on;
    c.at = inside(p) ? at : p.at;
    out.push_back(c);
  }
}

// One triangle cut to a tile, handed to the renderer as three vertices of `out`.
void AddTriangle(const Texture::GpuTile& tile, const Corner& a, const Corner& b, const Corner& c, bool software,
                 std::vector<SDL_Vertex>& out) {
  const Corner* corners[3] = {&a, &b, &c};
  const PixelRect& core = tile.core;
  const int w = tile.width(), h = tile.height();
  // Texture positions in the tile's texels (its rows top-down, inside its one-texel border).
  float tx[3], ty[3];
  for (int k = 0; k < 3; ++k) {
    tx[k] = corners[k]->tx - static_cast<float>(core.x) + 1;
    ty[k] = static_cast<float>(core.y + core.height) - corners[k]->ty + 1;
  }
  auto vertex = [&](int k, float u, float v) {
    const Corner& p = *corners[k];
    return SDL_Vertex{{p.x, p.y}, ToSdl(Color{p.r, p.g, p.b, p.a}), {u, v}};
  };
  if (!software) {
    for (int k = 0; k < 3; ++k)
      out.push_back(vertex(k, tx[k] / static_cast<float>(w), ty[k] / static_cast<float>(h)));
    return;
  }
  // The software renderer truncates each corner to a whole pixel and its texture position to a
  // whole texel, and takes the texel at the far corner of each triangle (in either direction) to
  // be the last one inside it, one short of where that corner is: a magnified texture comes out
  // up to two texels off, and a mesh of narrow columns loses a texel column in each. So the
  // corners go on whole pixels and whole texels (a quarter texel in, so that the truncation
  // keeps them), the far ones one texel further on, which the renderer takes back (the tile's
  // border is there for the far edge): off by half a texel at most. Every other triangle goes a
  // little further in: the renderer takes two triangles in a row that share two corners for a
  // rectangle and copies it unturned, which a turned picture on whole pixels would be.
  int ix[3], iy[3];
  for (int k = 0; k < 3; ++k) {
    ix[k] = static_cast<int>(std::floor(tx[k] + 0.5f));
    iy[k] = static_cast<int>(std::floor(ty[k] + 0.5f));
  }
  const int x0 = std::min({ix[0], ix[1], ix[2]}), x1 = std::max({ix[0], ix[1], ix[2]});
  const int y0 = std::min({iy[0], iy[1], iy[2]}), y1 = std::max({iy[0], iy[1], iy[2]});
  const float in = (out.size() / 3) % 2 == 0 ? 0.25f : 0.375f;
  auto at = [in](int texel, int size) {
    return texel >= size ? 1.0f
                         : std::clamp((static_cast<float>(texel) + in) / static_cast<float>(size), 0.0f, 1.0f);
  };
  for (int k = 0; k < 3; ++k) {
    const int x = ix[k] == x1 && x1 > x0 ? ix[k] + 1 : ix[k];
    const int y = iy[k] == y1 && y1 > y0 ? iy[k] + 1 : iy[k];
    SDL_Vertex v = vertex(k, at(x, w), at(y, h));
    v.position = {std::floor(v.position.x + 0.5f), std::floor(v.position.y + 0.5f)};
    out.push_back(v);
  }
}

}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, int width, int height, Font* font, SDL_Surface* target)
    : renderer_(renderer), width_(width), height_(height), font_(font), target_(target) {
  SDL_RendererInfo info;
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void DrawContext::FillRect(Rect r, Color c) {
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  SDL_Color k = ToSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
  const SDL_Rect sr = Snap(r, height_);
  if (sr.w > 0 && sr.h > 0) SDL_RenderFillRect(renderer_, &sr);
}

void DrawContext::DrawTexture(const Texture& tex, Rect dst, Color tint) {
  DrawTexture(tex, Rect{0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())}, dst, tint);
}

bool DrawContext::CropToScreen(Rect& src, Rect& dst, bool mirrorX, bool mirrorY) const {
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const float x0 = std::max(dst.x, 0.0f), x1 = std::min(dst.x + dst.width, w);
  const float y0 = std::max(dst.y, 0.0f), y1 = std::min(dst.y + dst.height, h);
  if (x1 <= x0 || y1 <= y0) return false;
  // The texels under the visible part, whole ones (the renderer takes whole texels). A mirrored
  // axis reads the texture from its far end: the screen's first pixel shows the last texel.
  const float kx = src.width / dst.width, ky = src.height / dst.height;
  const float ax = mirrorX ? dst.x + dst.width - x1 : x0 - dst.x,
              bx = mirrorX ? dst.x + dst.width - x0 : x1 - dst.x;
  const float ay = mirrorY ? dst.y + dst.height - y1 : y0 - dst.y,
              by = mirrorY ? dst.y + dst.height - y0 : y1 - dst.y;
  const float sx0 = std::max(src.x, std::floor(src.x + ax * kx));
  const float sx1 = std::min(src.x + src.width, std::ceil(src.x + bx * kx));
  const float sy0 = std::max(src.y, std::floor(src.y + ay * ky));
  const float sy1 = std::min(src.y + src.height, std::ceil(src.y + by * ky));
  if (sx1 <= sx0 || sy1 <= sy0) return false;
  src = Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
  dst = Rect{x0, y0, x1 - x0, y1 - y0};
  return true;
}

void DrawContext::DrawTexture(const Texture& tex, Rect src, Rect dst, Color tint) {
  if (dst.width == 0 || dst.height == 0 || src.width <= 0 || src.height <= 0 || tint.a <= 0) return;
  if (tex.released()) return;
  // A negative size mirrors the picture along that axis.
  int flip = SDL_FLIP_NONE;
  if (dst.width < 0) {
    dst.x += dst.width;
    dst.width = -dst.width;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (dst.height < 0) {
    dst.y += dst.height;
    dst.height = -dst.height;
    flip |= SDL_FLIP_VERTICAL;
  }
  // Mirrored pictures larger than the screen (the left edge wall) are cut down too: the renderer's
  // mirrored copy also scales into a scratch surface of the whole drawn size, every frame.
  const bool large = dst.width > width_ || dst.height > height_;
  if (large && !CropToScreen(src, dst, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0)) return;
  const bool background = large && flip == SDL_FLIP_NONE;
  // Texture rows run bottom-up here and top-down in SDL.
  SDL_Rect s{static_cast<int>(std::lround(src.x)),
             static_cast<int>(std::lround(tex.height() - (src.y + src.height))),
             static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
  const SDL_Rect d = Snap(dst, height_);
  if (d.w <= 0 || d.h <= 0) return;
  const SDL_Color k = ToSdl(tint);
  if (background && target_ && !SDL_RenderIsClipEnabled(renderer_)) {
    // A background layer on the offscreen frame: drawn by our own blitter (software_blit.h),
    // after whatever the renderer still has queued, straight from the texture's own pixels, so
    // the renderer never needs a copy of these large pictures.
    SDL_RenderFlush(renderer_);
    if (BlitScaledOver(tex, s, target_, d, k)) return;
  }
  const std::span<const Texture::GpuTile> tiles = tex.GpuTiles(renderer_);
  if (tiles.empty()) return;
  if (tiles.size() == 1) {
    CopyTile(renderer_, tiles.front(), SDL_Rect{s.x + 1, s.y + 1, s.w, s.h}, d, flip, k);
    return;
  }
  // In tiles: each tile draws the texels it holds to the part of the rectangle where they fall,
  // the part's edges rounded as the whole rectangle's are, so that the parts meet with neither a
  // gap nor an overlap. A mirrored axis reads the texels from the far end.
  const int sx0 = s.x, sx1 = s.x + s.w, sy1 = tex.height() - s.y, sy0 = sy1 - s.h;
  const bool mirrorX = (flip & SDL_FLIP_HORIZONTAL) != 0, mirrorY = (flip & SDL_FLIP_VERTICAL) != 0;
  auto edgeX = [&](int tx) {
    const float f = static_cast<float>(tx - sx0) / static_cast<float>(sx1 - sx0);
    return dst.x + dst.width * (mirrorX ? 1 - f : f);
  };
  auto edgeY = [&](int ty) {
    const float f = static_cast<float>(ty - sy0) / static_cast<float>(sy1 - sy0);
    return dst.y + dst.height * (mirrorY ? 1 - f : f);
  };
  for (const Texture::GpuTile& tile : tiles) {
    const PixelRect& c = tile.core;
    const int x0 = std::max(sx0, c.x), x1 = std::min(sx1, c.x + c.width);
    const int y0 = std::max(sy0, c.y), y1 = std::min(sy1, c.y + c.height);
    if (x1 <= x0 || y1 <= y0) continue;
    const float ax = std::min(edgeX(x0), edgeX(x1)), bx = std::max(edgeX(x0), edgeX(x1));
    const float ay = std::min(edgeY(y0), edgeY(y1)), by = std::max(edgeY(y0), edgeY(y1));
    const SDL_Rect part = Snap(Rect{ax, ay, bx - ax, by - ay}, height_);
    if (part.w <= 0 || part.h <= 0) continue;
    CopyTile(renderer_, tile, SDL_Rect{x0 - c.x + 1, c.y + c.height - y1 + 1, x1 - x0, y1 - y0}, part, flip, k);
  }
}

void DrawContext::DrawSprite(const Sprite& sprite, Rect dst, Color tint) {
  if (!sprite.texture()) return;
  DrawTexture(*sprite.texture(), sprite.rect(), dst, tint);
}

void DrawContext::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                const Texture* texture) {
  if (vertices.empty()) return;
  const int n = static_cast<int>(vertices.size());
  // Indices outside the vertex list would read past it; such triangles are left out.
  static thread_local std::vector<int> idx;
  idx.clear();
  if (indices.empty()) {
    for (int i = 0; i + 2 < n; ++i) idx.push_back(i);
  } else {
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      idx.insert(idx.end(), {a, b, c});
    }
  }
  if (idx.empty()) return;
  if (!texture) {
    static thread_local std::vector<SDL_Vertex> plain;
    plain.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
      plain[i] =
          SDL_Vertex{{vertices[i].position.x, height_ - vertices[i].position.y}, ToSdl(vertices[i].color), {}};
    SDL_RenderGeometry(renderer_, nullptr, plain.data(), n, idx.data(), static_cast<int>(idx.size()));
    return;
  }
  const std::span<const Texture::GpuTile> tiles = texture->GpuTiles(renderer_);
  if (tiles.empty()) return;  // a released texture draws nothing
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  static thread_local std::vector<Corner> poly, cut;
  static thread_local std::vector<SDL_Vertex> out;
  for (const Texture::GpuTile& tile : tiles) {
    const PixelRect& core = tile.core;
    out.clear();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      Corner t[3];
      for (int k = 0; k < 3; ++k) {
        const Vertex& v = vertices[static_cast<size_t>(idx[i + static_cast<size_t>(k)])];
        t[k] = Corner{v.position.x,
                      height_ - v.position.y,
                      v.color.r,
                      v.color.g,
                      v.color.b,
                      v.color.a,
                      v.uv.x * tw,
                      v.uv.y * th,
                      k,
                      0};
      }
      poly.assign(t, t + 3);
      // A texture in tiles: each tile draws the part of the triangle over the texels it holds. A
      // triangle with no area in the texture (a stretched line of texels) is drawn whole by the
      // tile that holds its middle.
      if (tiles.size() > 1) {
        const float area = (t[1].tx - t[0].tx) * (t[2].ty - t[0].ty) - (t[2].tx - t[0].tx) * (t[1].ty - t[0].ty);
        if (std::fabs(area) < 1e-6f) {
          const float mx = (t[0].tx + t[1].tx + t[2].tx) / 3, my = (t[0].ty + t[1].ty + t[2].ty) / 3;
          auto holds = [](float v, int lo, int n, int size) {
            return (v >= static_cast<float>(lo) || lo == 0) && (v < static_cast<float>(lo + n) || lo + n == size);
          };
          if (!holds(mx, core.x, core.width, texture->width()) ||
              !holds(my, core.y, core.height, texture->height()))
            continue;
        } else {
          CutAt(t, poly, 0, static_cast<float>(core.x), false, cut);
          CutAt(t, cut, 0, static_cast<float>(core.x + core.width), true, poly);
          CutAt(t, poly, 1, static_cast<float>(core.y), false, cut);
          CutAt(t, cut, 1, static_cast<float>(core.y + core.height), true, poly);
        }
      }
      for (size_t k = 1; k + 1 < poly.size(); ++k)
        AddTriangle(tile, poly[0], poly[k], poly[k + 1], software_, out);
    }
    if (out.empty()) continue;
    SDL_SetTextureColorMod(tile.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(tile.texture, 255);
    SDL_RenderGeometry(renderer_, tile.texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
  }
}

Vec2 DrawContext::MeasureText(std::string_view text, int pixelSize) const {
  return font_ ? font_->Measure(text, pixelSize) : Vec2{};
}

Vec2 DrawContext::DrawText(std::string_view text, int pixelSize, Color color, Vec2 origin) {
  if (!font_ || text.empty() || color.a <= 0) return {};
  Font::Rendered r = font_->Render(text, pixelSize, ToColor32(color));
  if (!r.texture) return {};
  // Whole pixels keep the glyphs crisp.
  SDL_Rect d{static_cast<int>(std::lround(origin.x)), height_ - static_cast<int>(std::lround(origin.y)) - r.height,
             r.width, r.height};
  SDL_RenderCopy(renderer_, r.texture, nullptr, &d);
  return {static_cast<float>(r.width), static_cast<float>(r.height)};
}

Vec2 DrawContext::DrawText(std::string_view text, int pixelSize, Color color, Rect box, TextAlign align) {
  if (!font_ || text.empty() || color.a <= 0) return {};
  Font::Rendered r = font_->Render(text, pixelSize, ToColor32(color));
  if (!r.texture) return {};
  float x = box.x;
  if (align == TextAlign::Center) x = box.x + (box.width - r.width) * 0.5f;
  if (align == TextAlign::Right) x = box.x + box.width - r.width;
  const float y = box.y + (box.height - r.height) * 0.5f;
  return DrawText(text, pixelSize, color, Vec2{x, y});
}

void DrawContext::SetClip(std::optional<Rect> r) {
  if (!r) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect c{static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(height_ - (r->y + r->height))),
             static_cast<int>(std::ceil(r->width)), static_cast<int>(std::ceil(r->height))};
  SDL_RenderSetClipRect(renderer_, &c);
}

}  // namespace hf
