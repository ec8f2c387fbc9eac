#pragma once
// Low-level drawing in screen pixels (origin bottom-left, y up) over one renderer: what the
// interface layer and the world renderers draw with.
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace hf {

class Font;

enum class TextAlign { Left, Center, Right };

class DrawContext {
 public:
  // `target`: the surface a software renderer draws into, when it is ours to write (offscreen).
  DrawContext(SDL_Renderer* renderer, int width, int height, Font* font, SDL_Surface* target = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Font* font() const { return font_; }

  // A filled rectangle, alpha-blended.
  void FillRect(Rect r, Color c);
  // The whole texture, or `src` of it (texture pixels, y from the bottom), stretched into `dst`
  // and multiplied by `tint`.
  void DrawTexture(const Texture& tex, Rect dst, Color tint = {});
  void DrawTexture(const Texture& tex, Rect src, Rect dst, Color tint);
  // The sprite's rectangle of its texture stretched into `dst`.
  void DrawSprite(const Sprite& sprite, Rect dst, Color tint = {});

  struct Vertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0..1 over the texture, v from the bottom
    Color color;
  };
  // Triangles, three indices each (or, with no indices, every three vertices), with or without
  // a texture.
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices = {},
                     const Texture* texture = nullptr);

  // Text with its bottom-left corner at `origin`; lines split at '\n'. Returns its size in pixels.
  Vec2 DrawText(std::string_view text, int pixelSize, Color color, Vec2 origin);
  // Text placed in `box`: aligned horizontally as asked, centred vertically.
  Vec2 DrawText(std::string_view text, int pixelSize, Color color, Rect box, TextAlign align);
  Vec2 MeasureText(std::string_view text, int pixelSize) const;

  // Restricts drawing to `r` (nullopt: the whole output).
  void SetClip(std::optional<Rect> r);

 private:
  // A picture larger than the screen is cut down to its part on the screen: given all of it, the
  // software renderer first scales the whole picture into a scratch surface of its full drawn size
  // (tens of megabytes for the ground and hills). The cut falls on whole texels, so the visible
  // part is stretched by less than a texel across the screen. A mirrored axis keeps the texels
  // that show after mirroring. False when nothing shows.
  bool CropToScreen(Rect& src, Rect& dst, bool mirrorX, bool mirrorY) const;

  SDL_Renderer* renderer_;
  int width_, height_;
  Font* font_;
  SDL_Surface* target_;
  bool software_ = false;  // the renderer is SDL's software renderer
};

}  // namespace hf
