// Our blitter for background layers on the offscreen frame gives, pixel for pixel, what the
// software renderer's own scaled, blended, tinted copy gives.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/render/software_blit.h"
#include "platform/render/texture.h"

namespace hf::test {
namespace {

std::vector<uint32_t> Pixels(SDL_Surface* s) {
  std::vector<uint32_t> out(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * s->w], static_cast<uint8_t*>(s->pixels) + y * s->pitch, s->w * 4u);
  return out;
}

// A frame with a pattern of its own under the picture, so that blending shows.
void FillFrame(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
          0xFF000000u | static_cast<uint32_t>((x * 9) % 256) << 16 | static_cast<uint32_t>((y * 5) % 256) << 8 |
          77u;
}

TEST(SoftwareBlit, MatchesTheRenderersScaledBlendedTintedCopy) {
  // Clear, opaque and partly clear texels in bands, colours varying per texel.
  TexturePtr tex = Texture::Create(37, 23);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      const uint8_t a = x < 8 ? 0 : (x < 20 ? 255 : static_cast<uint8_t>(40 + 9 * y));
      tex->SetPixel32(x, y,
                      {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), static_cast<uint8_t>(x + y), a});
    }
  tex->Apply();
  struct Case {
    SDL_Rect src, dst;
    SDL_Color tint;
  };
  const Case cases[] = {
      {{0, 0, 37, 23}, {3, 2, 90, 50}, {255, 255, 255, 255}},   // stretched
      {{5, 3, 30, 17}, {0, 0, 17, 9}, {255, 255, 255, 255}},    // shrunk, part of the texture
      {{0, 0, 37, 23}, {10, 5, 61, 47}, {200, 120, 255, 160}},  // tinted and faded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dst.w);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(theirs && ours);
    FillFrame(theirs);
    FillFrame(ours);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs);
    ASSERT_NE(r, nullptr);
    const std::span<const Texture::GpuTile> tiles = tex->GpuTiles(r);
    ASSERT_EQ(tiles.size(), 1u);
    SDL_Texture* t = tiles.front().texture;
    // The tile holds a border of one texel round the texture's own.
    const SDL_Rect inTile{c.src.x + 1, c.src.y + 1, c.src.w, c.src.h};
    SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(t, c.tint.a);
    SDL_RenderCopy(r, t, &inTile, &c.dst);
    SDL_RenderFlush(r);
    ASSERT_TRUE(BlitScaledOver(*tex, c.src, ours, c.dst, c.tint));
    EXPECT_EQ(Pixels(ours), Pixels(theirs));
    Texture::ForgetRenderer(r);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(theirs);
    SDL_FreeSurface(ours);
  }
}

TEST(SoftwareBlit, RefusesRectanglesOutsideTheTextureOrTheFrame) {
  TexturePtr tex = Texture::Create(8, 8);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_FALSE(BlitScaledOver(*tex, {0, 0, 9, 8}, s, {0, 0, 5, 5}, {255, 255, 255, 255}));
  EXPECT_FALSE(BlitScaledOver(*tex, {0, 0, 8, 8}, s, {6, 0, 5, 5}, {255, 255, 255, 255}));
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace hf::test
