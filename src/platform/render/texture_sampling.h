#pragma once
// How a texture's texels are sampled when it is drawn scaled, chosen per renderer rather than by
// SDL's process-wide hint: a window's renderer smooths (linear), the software renderer of the
// offscreen frame takes the nearest texel, so a headless picture is the same whether or not a
// window was opened earlier in the process.
struct SDL_Renderer;
struct SDL_Texture;

namespace hf {

// Sets the sampling of `texture`, a texture made for `renderer`.
void SampleForRenderer(SDL_Renderer* renderer, SDL_Texture* texture);

}  // namespace hf
