/*
 * Picks nearest or linear scaling for a texture from its renderer's flags.
 */
#include "platform/render/texture_sampling.h"

#include <SDL2/SDL.h>

namespace hf {

void SampleForRenderer(SDL_Renderer* renderer, SDL_Texture* texture) {
  if (!renderer || !texture) return;
  SDL_RendererInfo info{};
  // A failed query counts as software, giving nearest sampling.
  const bool software = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetTextureScaleMode(texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

}  // namespace hf
