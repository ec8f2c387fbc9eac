#pragma once
// What a destructible sprite works out from its picture at its first frame: the tidied bit image,
// its outline and the collider paths traced from it. This is whole-image work, so it is made
// once per picture and shared: a battle that starts from the same picture again copies it instead
// of redoing it in its first frame.
#include <memory>

#include "platform/render/texture.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/tracer.h"

namespace hf {

struct DestructibleStart {
  BinaryImage solid;      // tidyBinaryImage(BinaryImageFromTex(picture))
  OutlineTracer outline;  // the outline of solid
  Paths paths;            // outline.Trace(): the first collider, simplified as every later one
};

// Reads `picture`, tidies its bits and makes transparent every pixel that tidying cleared, so that
// the picture shows from the start what collides (and the first crater has no whole-image work
// left to do). Marks those pixels for upload.
std::shared_ptr<const DestructibleStart> PrepareDestructiblePicture(Texture& picture);

// Brings `picture` back in line with `start` inside `rect` (pixels whose bit is clear become
// transparent), after its own alpha was put back there.
void ApplyDestructibleStart(Texture& picture, const DestructibleStart& start, PixelRect rect);

}  // namespace hf
