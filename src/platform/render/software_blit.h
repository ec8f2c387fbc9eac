#pragma once
// Our own copy of a texture onto the offscreen frame, for the software renderer's slowest case: a
// picture larger than the screen drawn scaled with blending (the ground, the hills, the sky).
// The renderer would run its generic per-pixel blender over each of them; this samples the
// nearest texel as it does and lays it "over" the frame as it does (straight alpha, tinted),
// copying opaque texels as they are and skipping clear ones.
#include <SDL2/SDL.h>

#include "platform/render/texture.h"

namespace hf {

// Draws texels `src` of `tex` (SDL's top-down rows) into `dst` of `surface`, an ARGB8888 surface
// whose pixels are writable now (the renderer flushed). `dst` must lie inside the surface. False,
// nothing drawn, when the formats or sizes do not allow it.
bool BlitScaledOver(const Texture& tex, SDL_Rect src, SDL_Surface* surface, SDL_Rect dst, SDL_Color tint);

}  // namespace hf
