#pragma once

// The bit image and tracer results as runtime textures: the picture side of a destructible sprite.
// These work on the texture's own RGBA8 bytes (pixel-array order, row 0 at the bottom), so they
// cost one pass over the pixels they touch and no per-pixel allocation.

#include "platform/render/texture.h"
#include "terrain_core/binary_image.h"
#include "terrain_core/tracer.h"

namespace hf {

// A t-sized image whose bit i is set exactly when pixel i has an alpha above zero.
BinaryImage BinaryImageFromTex(const Texture& t);
// A new texture of b's size, clamp wrap: opaque white where set, opaque black where clear. Applied.
TexturePtr BinaryImage2Texture(const BinaryImage& b);
// A new texture, clamp wrap: tex with every pixel whose bit is clear made transparent, its colour
// kept. `tex` is not changed. Applied. When the sizes differ, a log line and a plain copy of tex.
TexturePtr ApplyBinaryImage2Texture(const Texture& tex, const BinaryImage& b);
// A new texture of b's size (only the size is read), clamp wrap: the first five paths drawn in red,
// green, blue, magenta and yellow, every other pixel transparent black. Applied.
TexturePtr BinaryImage2TextureUsingPaths(const BinaryImage& b, const Paths& paths);

// In place, for the working texture of a destructible sprite: every pixel inside `rect` (clipped)
// whose bit is clear gets alpha 0, and the rectangle is marked for upload. Returns false, changing
// nothing, when the sizes differ.
bool ApplyBinaryImageToTexture(Texture& tex, const BinaryImage& b, BitRect rect);

// In place, for a picture whose bits `read` were read from it and then tidied into `tidied`
// (which only clears bits): the pixels whose bit tidying cleared get alpha 0, and their box is
// marked for upload. The picture then agrees with `tidied` exactly as after
// ApplyBinaryImageToTexture over the whole image, since every other clear bit of `tidied` is a
// pixel that is transparent already; it costs a pass over the bits, not over the pixels. Returns
// false, changing nothing, when the sizes differ.
bool ApplyTidying(Texture& tex, const BinaryImage& read, const BinaryImage& tidied);
// The same over rows `first` to `last` alone, marking nothing for upload (so that runs of rows
// can be lined up on several threads at once; the caller marks the joined boxes). Returns the box
// of the pixels made transparent: empty when none, or when the sizes differ.
BitRect ApplyTidyingToRows(Texture& tex, const BinaryImage& read, const BinaryImage& tidied, int first, int last);

}  // namespace hf
