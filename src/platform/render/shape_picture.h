#pragma once
// A baked shape painted into a texture on the CPU: its box at `pixelsPerUnit`, the inside filled
// with the tiled fill texture and the edge strips laid over it. The picture is what a destructible
// shape's bit image is read from, so it shows exactly what collides.
#include "platform/render/sprite_shape_bake.h"
#include "platform/render/texture.h"

namespace hf {

// Hears of a picture's rows as they are painted: `Begin` once with the picture's size before any
// row, then `Rows` once for each band of rows as soon as the band is finished, while its pixels
// are still in the cache (what is read of a picture anyway, such as which pixels are opaque, then
// costs no second pass over memory). `rgba` is the whole picture, in pixel-array order. Bands are
// painted on several threads at once, so `Rows` may be called from any of them, at the same time
// for different bands: it must touch only what belongs to its rows.
class PaintedRows {
 public:
  virtual ~PaintedRows() = default;
  virtual void Begin(int width, int height) = 0;
  virtual void Rows(const uint8_t* rgba, int firstRow, int lastRow) = 0;
};

// Pixel (i, j) of the result covers the local square from min + (i, j) / pixelsPerUnit. An empty
// shape gives a 1 x 1 transparent texture. Without `withEdges` only the inside is painted.
// `rows`, when given, hears of every row as it is finished.
TexturePtr PaintShapePicture(const BakedShape& shape, const SpriteShapeProfile& profile, float pixelsPerUnit = 100,
                             bool withEdges = true, PaintedRows* rows = nullptr);

// Makes the picture that shapes are painted into (one is kept for the run and painted into
// again once nothing else holds it) now, for a shape of about this size to be painted later, so
// that its painting does not fault in fresh memory. Does nothing when the kept picture exists.
void ReserveShapePicture(int width, int height);

// The picture's size in pixels for the shape's box.
int PictureWidth(const BakedShape& shape, float pixelsPerUnit = 100);
int PictureHeight(const BakedShape& shape, float pixelsPerUnit = 100);

}  // namespace hf
