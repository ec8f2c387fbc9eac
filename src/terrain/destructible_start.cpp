/*
 * Works out bits, outline and paths from a picture, then clears the picture's alpha to match them.
 * The second function repeats that clearing inside one rectangle and leaves Apply to the caller.
 */
#include "terrain/destructible_start.h"

#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"

namespace hf {

std::shared_ptr<const DestructibleStart> PrepareDestructiblePicture(Texture& picture) {
  auto start = std::make_shared<DestructibleStart>();
  start->solid = tidyBinaryImage(BinaryImageFromTex(picture));
  start->outline.Reset(start->solid);
  start->paths = start->outline.Trace();
  ApplyBinaryImageToTexture(picture, start->solid, BitRect{0, 0, picture.width() - 1, picture.height() - 1});
  picture.Apply();
  return start;
}

void ApplyDestructibleStart(Texture& picture, const DestructibleStart& start, PixelRect rect) {
  if (rect.empty()) return;
  // BitRect's maxima are inclusive: x 10 with width 5 covers columns 10 to 14.
  ApplyBinaryImageToTexture(picture, start.solid,
                            BitRect{rect.x, rect.y, rect.x + rect.width - 1, rect.y + rect.height - 1});
}

}  // namespace hf
