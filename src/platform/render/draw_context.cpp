#include "platform/render/draw_context.h"

#include <SDL2/SDL.h>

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
}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, int width, int height, Font* font, SDL_Surface* target)
    : renderer_(renderer), width_(width), height_(height), font_(font), target_(target) {}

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
  SDL_Texture* t = tex.GpuTexture(renderer_);
  if (!t) return;
  SDL_SetTextureColorMod(t, k.r, k.g, k.b);
  SDL_SetTextureAlphaMod(t, k.a);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopy(renderer_, t, &s, &d);
  else
    SDL_RenderCopyEx(renderer_, t, &s, &d, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
}

void DrawContext::DrawSprite(const Sprite& sprite, Rect dst, Color tint) {
  if (!sprite.texture()) return;
  DrawTexture(*sprite.texture(), sprite.rect(), dst, tint);
}

void DrawContext::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                                const Texture* texture) {
  if (vertices.empty()) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    t = texture->GpuTexture(renderer_);
    if (!t) return;  // a released texture draws nothing
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  static thread_local std::vector<SDL_Vertex> sv;
  sv.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    sv[i].position = {v.position.x, height_ - v.position.y};
    sv[i].color = ToSdl(v.color);
    sv[i].tex_coord = {v.uv.x, 1.0f - v.uv.y};
  }
  const int n = static_cast<int>(sv.size());
  if (indices.empty()) {
    SDL_RenderGeometry(renderer_, t, sv.data(), n - n % 3, nullptr, 0);
    return;
  }
  // Indices outside the vertex list would read past it; such triangles are left out.
  static thread_local std::vector<int> idx;
  idx.clear();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    idx.insert(idx.end(), {a, b, c});
  }
  if (!idx.empty()) SDL_RenderGeometry(renderer_, t, sv.data(), n, idx.data(), static_cast<int>(idx.size()));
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
