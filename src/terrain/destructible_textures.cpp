/*
 * Turns alpha into solid bits and writes bits back as RGBA8 pixels. Clearing touches just the
 * alpha byte and goes through 64-bit words, so a word with nothing to clear costs a single test.
 * The in-place functions check sizes before they write and leave Apply to the caller; the ones
 * that return a texture leave their inputs unchanged.
 */
#include "terrain/destructible_textures.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/log.h"

namespace hf {

namespace {

bool sameSize(const Texture& t, const BinaryImage& b) { return t.width() == b.x && t.height() == b.y; }

// Alpha 0 for the clear bits of `rect` (already clipped, not empty), a word of bits at a time.
void clearAlpha(std::uint8_t* rgba, const BinaryImage& b, BitRect rect) {
  for (int r = rect.minY; r <= rect.maxY; ++r) {
    const std::uint64_t* row = b.Row(r);
    std::uint8_t* line = rgba + static_cast<std::size_t>(r) * static_cast<std::size_t>(b.x) * 4;
    for (int w = rect.minX >> 6; w <= rect.maxX >> 6; ++w) {
      const int lo = std::max(rect.minX - w * 64, 0);
      const int hi = std::min(rect.maxX - w * 64, 63);
      // The mask keeps bits lo to hi of this word. For columns 60 to 70, word 0 takes bits 60 to
      // 63 and word 1 takes bits 0 to 6. hi == 63 is handled apart because shifting a 64-bit value
      // by 64 is undefined.
      std::uint64_t span = hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi + 1)) - 1;
      span &= ~((std::uint64_t{1} << lo) - 1);
      std::uint64_t clear = ~row[w] & span;
      while (clear) {
        const int c = w * 64 + std::countr_zero(clear);
        line[4 * static_cast<std::size_t>(c) + 3] = 0;
        // Drops the lowest set bit, so the loop runs once per pixel to clear.
        clear &= clear - 1;
      }
    }
  }
}

}  // namespace

BinaryImage BinaryImageFromTex(const Texture& t) {
  // A released texture has no pixels: it reads as all clear.
  if (t.released()) return BinaryImage(t.width(), t.height());
  return BinaryImageFromRGBA(t.data(), t.width(), t.height());
}

TexturePtr BinaryImage2Texture(const BinaryImage& b) {
  TexturePtr t = Texture::Create(b.x, b.y);
  t->SetWrapMode(WrapMode::Clamp);
  if (!sameSize(*t, b)) return t;  // a 0-pixel image: the runtime's smallest texture, left black
  // A diagnostic view: the one extra copy costs nothing that matters.
  const PixelsRGBA8 px = BinaryImageToPixels(b);
  std::copy(px.rgba.begin(), px.rgba.end(), t->data());
  t->MarkDirty(0, 0, b.x, b.y);
  t->Apply();
  return t;
}

TexturePtr ApplyBinaryImage2Texture(const Texture& tex, const BinaryImage& b) {
  TexturePtr t = tex.Copy();
  t->SetWrapMode(WrapMode::Clamp);
  if (!ApplyBinaryImageToTexture(*t, b, BitRect{0, 0, b.x - 1, b.y - 1})) {
    Debug::Log("ApplyBinaryImage2Texture: the image is " + std::to_string(b.x) + "x" + std::to_string(b.y) +
               " but the texture " + std::to_string(tex.width()) + "x" + std::to_string(tex.height()) +
               "; the texture is kept as it was");
  }
  t->MarkDirty(0, 0, t->width(), t->height());
  t->Apply();
  return t;
}

TexturePtr BinaryImage2TextureUsingPaths(const BinaryImage& b, const Paths& paths) {
  TexturePtr t = Texture::Create(b.x, b.y);
  t->SetWrapMode(WrapMode::Clamp);
  // The byte copy below relies on equal sizes; otherwise the new texture is applied with no paths
  // drawn.
  if (sameSize(*t, b)) {
    const PixelsRGBA8 drawn = PathsToPixels(b, paths);
    std::memcpy(t->data(), drawn.rgba.data(), drawn.rgba.size());
    t->MarkDirty(0, 0, b.x, b.y);
  }
  t->Apply();
  return t;
}

bool ApplyBinaryImageToTexture(Texture& tex, const BinaryImage& b, BitRect rect) {
  if (!sameSize(tex, b) || tex.released()) return false;
  // Clipped before clearAlpha, which indexes rows and pixels without bounds checks. A rectangle
  // with nothing left inside the image counts as success.
  rect = rect.Grown(0, b.x, b.y);
  if (rect.Empty()) return true;
  clearAlpha(tex.data(), b, rect);
  tex.MarkDirty(rect.minX, rect.minY, rect.maxX - rect.minX + 1, rect.maxY - rect.minY + 1);
  return true;
}

bool ApplyTidying(Texture& tex, const BinaryImage& read, const BinaryImage& tidied) {
  if (!sameSize(tex, read) || !sameSize(tex, tidied) || tex.released()) return false;
  const BitRect box = ApplyTidyingToRows(tex, read, tidied, 0, read.y - 1);
  if (!box.Empty()) tex.MarkDirty(box.minX, box.minY, box.maxX - box.minX + 1, box.maxY - box.minY + 1);
  return true;
}

BitRect ApplyTidyingToRows(Texture& tex, const BinaryImage& read, const BinaryImage& tidied, int first, int last) {
  // Starts inside out, so the first pixel found replaces both ends; with none found it is still
  // Empty at the return.
  BitRect box{read.x, read.y, -1, -1};
  if (!sameSize(tex, read) || !sameSize(tex, tidied) || tex.released()) return BitRect{};
  std::uint8_t* rgba = tex.data();
  for (int r = std::max(first, 0); r <= std::min(last, read.y - 1); ++r) {
    const std::uint64_t* was = read.Row(r);
    const std::uint64_t* now = tidied.Row(r);
    std::uint8_t* line = rgba + static_cast<std::size_t>(r) * static_cast<std::size_t>(read.x) * 4;
    for (int w = 0; w < read.WordsPerRow(); ++w) {
      // Set before and clear after: was 1110 and now 0110 give 1000, bit 3 of the word. Pixels
      // that were clear already drop out.
      std::uint64_t gone = was[w] & ~now[w];
      if (!gone) continue;
      box.minY = std::min(box.minY, r);
      box.maxY = r;
      box.minX = std::min(box.minX, w * 64 + std::countr_zero(gone));
      // The leading zeros locate the highest set bit: with just bit 3 set in word 1 there are 60,
      // giving column 64 + 63 - 60 = 67.
      box.maxX = std::max(box.maxX, w * 64 + 63 - std::countl_zero(gone));
      while (gone) {
        line[4 * static_cast<std::size_t>(w * 64 + std::countr_zero(gone)) + 3] = 0;
        gone &= gone - 1;
      }
    }
  }
  return box.Empty() ? BitRect{} : box;
}

}  // namespace hf
