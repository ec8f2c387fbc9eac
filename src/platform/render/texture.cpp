/*
 * Keeps a picture as RGBA bytes in memory, bottom row first, and makes a copy of it for an SDL
 * renderer when that renderer first asks. Writes grow a pending rectangle; Apply hands it to the
 * existing copies as stale, and GpuTiles uploads the stale part the next time the copy is wanted.
 * A write therefore stays out of an existing copy until Apply. A copy is cut into tiles no larger
 * than the renderer allows, each with a border of one texel repeated from its neighbours. Textures
 * with copies are registered, so that ForgetRenderer can find them.
 */
#include "platform/render/texture.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/render/texture_sampling.h"

namespace hf {

namespace {

// Textures that hold at least one GPU copy, so a renderer about to close can take its copies back.
// Never destroyed: textures held in statics may be freed after it otherwise.
std::unordered_set<const Texture*>& WithGpuCopies() {
  static auto* set = new std::unordered_set<const Texture*>();
  return *set;
}

// Largest texture sides set for renderers (Texture::SetLargestTexture).
std::unordered_map<const SDL_Renderer*, int>& Largest() {
  static auto* map = new std::unordered_map<const SDL_Renderer*, int>();
  return *map;
}

// Edges that only touch do not count: a rectangle covering x 0 to 3 does not meet one that starts
// at 4.
bool Meets(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// For n = 4, Repeat turns -1 into 3 and 5 into 1, while clamping gives 0 and 3. The remainder of a
// negative number is negative or zero in C++, hence the added n.
int WrapIndex(int i, int n, WrapMode mode) {
  if (mode == WrapMode::Repeat) {
    int m = i % n;
    return m < 0 ? m + n : m;
  }
  return std::clamp(i, 0, n - 1);
}

}  // namespace

TexturePtr Texture::Create(int width, int height) {
  if (width < 1 || height < 1) {
    Debug::Log("Texture::Create: size " + std::to_string(width) + "x" + std::to_string(height) +
               " raised to at least 1x1");
  }
  return std::make_shared<Texture>(std::max(width, 1), std::max(height, 1));
}

// If the count of pixels does not match the size, SetPixels32 logs it and the texture comes back
// transparent black.
TexturePtr Texture::FromPixels32(int width, int height, std::span<const Color32> pixels) {
  auto t = Create(width, height);
  t->SetPixels32(pixels);
  return t;
}

Texture::Texture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

// Also takes the texture out of the register, which would otherwise keep a dangling pointer.
Texture::~Texture() { DropGpuCopies(); }

// The copy has its own pixels but no GPU copies, pending rectangle or written tiles; its first
// draw uploads it whole.
TexturePtr Texture::Copy() const {
  auto t = std::make_shared<Texture>(1, 1);  // sized below: no clearing of pixels about to be copied
  t->width_ = width_;
  t->height_ = height_;
  t->wrap_ = wrap_;
  t->pixels_ = pixels_;
  if (released_) t->Release();
  return t;
}

// Coordinates outside the texture are wrapped or clamped by the wrap mode, whereas SetPixel32
// ignores them. A released texture reads as transparent black.
Color32 Texture::GetPixel32(int x, int y) const {
  if (pixels_.empty()) return {0, 0, 0, 0};
  x = WrapIndex(x, width_, wrap_);
  y = WrapIndex(y, height_, wrap_);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

std::vector<Color32> Texture::GetPixels32() const {
  std::vector<Color32> out(pixels_.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), pixels_.data(), pixels_.size());
  return out;
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> out;
  out.reserve(pixels_.size() / 4);
  for (size_t i = 0; i < pixels_.size(); i += 4)
    out.push_back(ToColor(Color32{pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]}));
  return out;
}

void Texture::SetPixel32(int x, int y, Color32 c) {
  if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
  NoteWritten({x, y, 1, 1});
}

void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, ToColor32(c)); }

// Whole-picture writes are all or nothing: a wrong count, or a released texture, is logged and
// leaves the pixels as they were.
bool Texture::FitsWhole(size_t count, const char* operation) const {
  if (!pixels_.empty() && count * 4 == pixels_.size()) return true;
  Debug::Log(std::string("Texture::") + operation + ": " + std::to_string(count) + " pixels given for a " +
             std::to_string(width_) + "x" + std::to_string(height_) + " texture; nothing changed");
  return false;
}

void Texture::SetPixels32(std::span<const Color32> px) {
  if (!FitsWhole(px.size(), "SetPixels32")) return;
  static_assert(sizeof(Color32) == 4);
  // The bytes are copied straight across, which relies on Color32 being four bytes in the order r,
  // g, b, a.
  std::memcpy(pixels_.data(), px.data(), pixels_.size());
  NoteWritten({0, 0, width_, height_});
}

void Texture::SetPixels(std::span<const Color> px) {
  if (!FitsWhole(px.size(), "SetPixels")) return;
  for (size_t i = 0; i < px.size(); ++i) {
    Color32 c = ToColor32(px[i]);
    pixels_[i * 4] = c.r;
    pixels_[i * 4 + 1] = c.g;
    pixels_[i * 4 + 2] = c.b;
    pixels_[i * 4 + 3] = c.a;
  }
  NoteWritten({0, 0, width_, height_});
}

// For pixels changed without the setters. A rectangle at x = -2 with width 5 is clipped to x = 0
// and width 3.
void Texture::MarkDirty(int x, int y, int w, int h) {
  if (pixels_.empty()) return;
  // Clip to the texture; a rectangle entirely outside changes nothing.
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  if (x1 <= x0 || y1 <= y0) return;
  NoteWritten({x0, y0, x1 - x0, y1 - y0});
}

// Records a write twice: in pending_ for the GPU copies, and in a grid of tiles for
// TakeWrittenTiles. The two are cleared separately. The rectangle must be non-empty and inside the
// texture, as the tile indices are not checked.
void Texture::NoteWritten(PixelRect r) {
  Grow(pending_, r);
  // Rounded up, so a partly filled last column or row has tiles of its own.
  const int cols = (width_ + kWriteTile - 1) / kWriteTile, rows = (height_ + kWriteTile - 1) / kWriteTile;
  if (writtenTiles_.empty()) writtenTiles_.assign(static_cast<size_t>(cols) * rows, false);
  for (int ty = r.y / kWriteTile; ty <= (r.y + r.height - 1) / kWriteTile; ++ty)
    for (int tx = r.x / kWriteTile; tx <= (r.x + r.width - 1) / kWriteTile; ++tx)
      writtenTiles_[static_cast<size_t>(ty) * cols + tx] = true;
}

// Returns the tiles written since the last call and clears their marks; tiles at the right and top
// edges are cut to the texture. Pending uploads are not affected.
std::vector<PixelRect> Texture::TakeWrittenTiles() {
  std::vector<PixelRect> out;
  const int cols = (width_ + kWriteTile - 1) / kWriteTile;
  for (size_t i = 0; i < writtenTiles_.size(); ++i) {
    if (!writtenTiles_[i]) continue;
    const int x = static_cast<int>(i % cols) * kWriteTile, y = static_cast<int>(i / cols) * kWriteTile;
    out.push_back({x, y, std::min(kWriteTile, width_ - x), std::min(kWriteTile, height_ - y)});
    writtenTiles_[i] = false;
  }
  return out;
}

// Keeps one enclosing rectangle, not a list: single texels at (0, 0) and (9, 9) grow it to 10 by
// 10, so distant small writes can cost a large upload.
void Texture::Grow(std::optional<PixelRect>& r, PixelRect add) {
  if (add.empty()) return;
  if (!r) {
    r = add;
    return;
  }
  int x0 = std::min(r->x, add.x), y0 = std::min(r->y, add.y);
  int x1 = std::max(r->x + r->width, add.x + add.width);
  int y1 = std::max(r->y + r->height, add.y + add.height);
  r = PixelRect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<PixelRect> Texture::pendingRect() const { return pending_; }

// Only marks the copies; nothing is sent here. A copy made later needs no mark, since it starts
// with a full upload.
void Texture::Apply() {
  if (!pending_) return;
  for (GpuCopy& g : gpu_) Grow(g.stale, *pending_);
  pending_.reset();
}

// The pixels are unspecified afterwards, so the caller must write the whole picture. At an
// unchanged size the GPU copies stay, and the new pixels reach them only once they are marked as
// written and applied.
void Texture::Reshape(int width, int height) {
  if (released_) return;
  width = std::max(width, 1);
  height = std::max(height, 1);
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // Growing to 100x100 takes 40000 bytes and reserves 60000, so a later 120x120 (57600 bytes)
  // needs no new memory.
  if (bytes > pixels_.capacity()) {
    // The old pixels go first (they are not kept), so the two never take memory at once; then
    // room for half as much again, so a larger picture next time still fits (memory reserved
    // and never written is not taken from the system).
    std::vector<uint8_t>().swap(pixels_);
    pixels_.reserve(bytes + bytes / 2);
    pixels_.resize(bytes);
  } else {
    pixels_.resize(bytes);
  }
  if (width != width_ || height != height_) DropGpuCopies();
  width_ = width;
  height_ = height;
  pending_.reset();
  writtenTiles_.clear();
}

// Final: nothing sets released_ back. From here on Reshape returns at once, writes are refused and
// GpuTiles gives no tiles.
void Texture::Release() {
  DropGpuCopies();
  pixels_.clear();
  pixels_.shrink_to_fit();
  pending_.reset();
  writtenTiles_.clear();
  width_ = 0;
  height_ = 0;
  released_ = true;
}

// Must run while the renderers still exist, because SDL destroys a renderer's textures along with
// it.
void Texture::DropGpuCopies() const {
  for (GpuCopy& g : gpu_)
    for (GpuTile& t : g.tiles) SDL_DestroyTexture(t.texture);
  gpu_.clear();
  WithGpuCopies().erase(this);
}

// A size set with SetLargestTexture goes before what SDL reports. SDL gives 0 for an unknown
// maximum, which counts as no limit.
int Texture::LargestTexture(SDL_Renderer* renderer) {
  if (auto it = Largest().find(renderer); it != Largest().end()) return it->second;
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return kNoLimit;
  const int w = info.max_texture_width > 0 ? info.max_texture_width : kNoLimit;
  const int h = info.max_texture_height > 0 ? info.max_texture_height : kNoLimit;
  return std::min({w, h, kNoLimit});
}

// Affects only copies made afterwards; existing tiles keep their size.
void Texture::SetLargestTexture(SDL_Renderer* renderer, int size) {
  // A tile holds at least one texel inside its border.
  Largest()[renderer] = std::clamp(size, 3, kNoLimit);
}

// Call before the renderer is destroyed; afterwards the handles held here would be dangling.
void Texture::ForgetRenderer(SDL_Renderer* renderer) {
  for (const Texture* t : WithGpuCopies()) {
    auto& v = t->gpu_;
    for (auto it = v.begin(); it != v.end();) {
      if (it->renderer == renderer) {
        for (GpuTile& tile : it->tiles) SDL_DestroyTexture(tile.texture);
        it = v.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Left until the loop is over, since erasing from the set inside it would break the iteration.
  std::erase_if(WithGpuCopies(), [](const Texture* t) { return t->gpu_.empty(); });
  // A later renderer may get the same address and must not inherit this limit.
  Largest().erase(renderer);
}

// Sends the texels of `r` to each tile that holds them, borders included. `r` must lie inside the
// texture.
void Texture::Upload(GpuCopy& copy, PixelRect r) const {
  // A held texel takes the texel it stands for, or beyond the texture's edge the edge texel, so
  // a change along an edge reaches the border outside it too.
  PixelRect reach = r;
  if (r.x == 0) {
    reach.x = -1;
    ++reach.width;
  }
  if (r.y == 0) {
    reach.y = -1;
    ++reach.height;
  }
  if (r.x + r.width == width_) ++reach.width;
  if (r.y + r.height == height_) ++reach.height;
  static thread_local std::vector<uint8_t> scratch;
  for (GpuTile& tile : copy.tiles) {
    // Neighbouring tiles overlap by their borders. With tiles of 10 texels and cores of 8, the
    // first holds x -1 to 8 and the second 7 to 16, so a change at x = 7 or 8 goes to both.
    const PixelRect held{tile.core.x - 1, tile.core.y - 1, tile.width(), tile.height()};
    if (!Meets(held, reach)) continue;
    const int x0 = std::max(held.x, reach.x), x1 = std::min(held.x + held.width, reach.x + reach.width);
    const int y0 = std::max(held.y, reach.y), y1 = std::min(held.y + held.height, reach.y + reach.height);
    // SDL textures run top-down and ours bottom-up: the rows are flipped into the scratch buffer
    // and sent in one call.
    const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
    scratch.resize(rowBytes * static_cast<size_t>(y1 - y0));
    for (int y = y0; y < y1; ++y) {
      const int sy = std::clamp(y, 0, height_ - 1);
      uint8_t* dst = &scratch[static_cast<size_t>(y1 - 1 - y) * rowBytes];
      const uint8_t* row = &pixels_[static_cast<size_t>(sy) * width_ * 4];
      // A row has up to three parts: the first texel repeated left of the texture, the texels
      // inside it, and the last texel repeated to the right.
      const int inside0 = std::max(x0, 0), inside1 = std::min(x1, width_);
      for (int x = x0; x < inside0; ++x) std::memcpy(dst + (x - x0) * 4, row, 4);
      if (inside1 > inside0)
        std::memcpy(dst + (inside0 - x0) * 4, row + static_cast<size_t>(inside0) * 4,
                    static_cast<size_t>(inside1 - inside0) * 4);
      for (int x = std::max(inside1, x0); x < x1; ++x)
        std::memcpy(dst + (x - x0) * 4, row + static_cast<size_t>(width_ - 1) * 4, 4);
    }
    // The y is counted from the tile's top: for a tile holding 10 rows from y = -1, rows 0 to 2
    // (y1 = 3) land at -1 + 10 - 3 = 6.
    const SDL_Rect sr{x0 - held.x, held.y + held.height - y1, x1 - x0, y1 - y0};
    if (SDL_UpdateTexture(tile.texture, &sr, scratch.data(), static_cast<int>(rowBytes)) != 0) {
      Debug::Log(std::string("Texture upload failed: ") + SDL_GetError());
    }
  }
  // Counts calls, not tiles, and keeps the rectangle as asked for, without the added border.
  ++uploadCount_;
  lastUpload_ = r;
}

bool Texture::MakeTiles(GpuCopy& copy, int largest) const {
  // Two texels of each side go to the border. With a largest side of 6, a width of 10 is cut into
  // cores of 4, 4 and 2.
  const int core = largest - 2;
  for (int y = 0; y < height_; y += core)
    for (int x = 0; x < width_; x += core) {
      GpuTile tile{nullptr, PixelRect{x, y, std::min(core, width_ - x), std::min(core, height_ - y)}};
      tile.texture = SDL_CreateTexture(copy.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       tile.width(), tile.height());
      if (!tile.texture) {
        Debug::Log("Texture of " + std::to_string(width_) + "x" + std::to_string(height_) + " (a tile of " +
                   std::to_string(tile.width()) + "x" + std::to_string(tile.height()) +
                   ") refused by the renderer: " + SDL_GetError());
        // All tiles or none: a partial set would draw a picture with holes.
        for (GpuTile& t : copy.tiles) SDL_DestroyTexture(t.texture);
        copy.tiles.clear();
        return false;
      }
      SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
      SampleForRenderer(copy.renderer, tile.texture);
      copy.tiles.push_back(tile);
    }
  return true;
}

// The returned span views the copy's own tiles, so it must not be kept past anything that drops
// the copies, such as Release, a Reshape to another size or ForgetRenderer.
std::span<const Texture::GpuTile> Texture::GpuTiles(SDL_Renderer* renderer) const {
  if (released_ || pixels_.empty() || !renderer) return {};
  for (GpuCopy& g : gpu_) {
    if (g.renderer != renderer) continue;
    // A refused copy has no tiles, so its stale rectangle is left alone.
    if (g.stale && !g.tiles.empty()) {
      Upload(g, *g.stale);
      g.stale.reset();
    }
    return g.tiles;
  }
  gpu_.push_back({renderer, {}, std::nullopt});
  WithGpuCopies().insert(this);
  // A refusal is remembered, so it is not retried (and logged) every frame.
  GpuCopy& copy = gpu_.back();
  // The first upload takes the pixels as they are now, including writes not yet applied.
  if (MakeTiles(copy, LargestTexture(renderer))) Upload(copy, {0, 0, width_, height_});
  return copy.tiles;
}

}  // namespace hf
