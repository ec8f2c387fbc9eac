#pragma once
// A texture: RGBA8 pixels kept on the CPU, which are the authority. Drawing uses a GPU copy per
// renderer, made on first draw and refreshed from the applied changes only. A renderer holds
// textures up to a largest size (4096 on many phones' browsers, while a battle's ground is 4400
// pixels wide), so the copy is made of tiles that each fit, every tile refreshed from the
// applied changes that reach it.
//
// Pixel (x, y) is column x, row y counted from the BOTTOM row; the pixel array is in the order
// x + y * width, four bytes per pixel (r, g, b, a).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/color.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hf {

enum class WrapMode { Clamp, Repeat };

// A rectangle of whole texture pixels, y from the bottom row.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }
};

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  // RGBA8, every pixel transparent black. Sizes below 1 are raised to 1 (a clear log line says so).
  static TexturePtr Create(int width, int height);
  // Builds a texture from pixels in pixel-array order (`pixels.size()` must be width * height).
  static TexturePtr FromPixels32(int width, int height, std::span<const Color32> pixels);
  TexturePtr Copy() const;

  Texture(int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode m) { wrap_ = m; }

  // Reads outside the texture follow the wrap mode (clamped to the edge, or repeated).
  Color GetPixel(int x, int y) const;
  std::vector<Color> GetPixels() const;
  Color32 GetPixel32(int x, int y) const;
  std::vector<Color32> GetPixels32() const;
  // Writes outside the texture are ignored. The whole-array forms need width * height pixels;
  // any other size is refused with a log line and nothing changes.
  void SetPixel(int x, int y, Color c);
  void SetPixels(std::span<const Color> px);
  void SetPixel32(int x, int y, Color32 c);
  void SetPixels32(std::span<const Color32> px);

  // Direct access to the RGBA8 bytes (pixel-array order) for bulk work; call MarkDirty after writing.
  uint8_t* data() { return pixels_.data(); }
  const uint8_t* data() const { return pixels_.data(); }
  void MarkDirty(int x, int y, int w, int h);

  // Uploads the rectangle changed since the last Apply to every GPU copy at its next draw.
  void Apply();
  // Gives an unreleased texture a new size (at least 1 x 1) in the memory it already has, growing
  // that only when it is too small (and then with room to spare), so a picture repainted at a
  // somewhat different size faults in no fresh memory. The pixels are left as they lie in memory: for a caller that then writes
  // every one of them. GPU copies of another size are dropped; nothing is pending afterwards.
  void Reshape(int width, int height);
  // Frees the pixels and every GPU copy; the texture is then 0 x 0 and draws nothing.
  void Release();
  bool released() const { return released_; }

  // The tiles (kWriteTile pixels square, clipped to the texture) written since the last call, in
  // row order: a picture brought back to an earlier state redoes only these.
  static constexpr int kWriteTile = 64;
  std::vector<PixelRect> TakeWrittenTiles();

  // Changed since the last Apply (not yet applied), if anything.
  std::optional<PixelRect> pendingRect() const;
  // Upload statistics, for tests and the benchmark: how many uploads happened and the last one.
  int uploadCount() const { return uploadCount_; }
  PixelRect lastUpload() const { return lastUpload_; }

  // --- drawing backend ---
  // One tile of a GPU copy: the texels `core` of this texture, held in an SDL texture one texel
  // larger on every side, where it holds the neighbouring texels (the edge texel again beyond
  // the texture's own edge). Filtering across a join between tiles, or at the edge, then reads
  // what it would read in one piece. Core texel (x, y) is at column x - core.x + 1 and row
  // core.y + core.height - y of the SDL texture (its rows run top-down).
  struct GpuTile {
    SDL_Texture* texture = nullptr;
    PixelRect core;
    int width() const { return core.width + 2; }  // of the SDL texture
    int height() const { return core.height + 2; }
  };
  // The GPU copy for `renderer`, created on first use and brought up to date with the applied
  // changes: its tiles in rows from the bottom, each no larger than the renderer's largest
  // texture. Empty when released or when the renderer refuses a tile.
  std::span<const GpuTile> GpuTiles(SDL_Renderer* renderer) const;
  // The largest texture side `renderer` takes: what it reports (SDL's software renderer reports
  // none, taken as kNoLimit), or what SetLargestTexture set for it.
  static constexpr int kNoLimit = 16384;
  static int LargestTexture(SDL_Renderer* renderer);
  static void SetLargestTexture(SDL_Renderer* renderer, int size);
  // Destroys every texture's GPU copy that belongs to `renderer`; called before it is destroyed.
  static void ForgetRenderer(SDL_Renderer* renderer);

 private:
  struct GpuCopy {
    SDL_Renderer* renderer = nullptr;
    std::vector<GpuTile> tiles;      // empty when refused
    std::optional<PixelRect> stale;  // applied but not yet uploaded
  };
  static void Grow(std::optional<PixelRect>& r, PixelRect add);
  // A whole-image write must give exactly one value per pixel; otherwise one log line, no change.
  bool FitsWhole(size_t count, const char* operation) const;
  // Brings every tile of `copy` up to date with the texels `r`.
  void Upload(GpuCopy& copy, PixelRect r) const;
  // Makes the tiles for a renderer whose largest texture side is `largest`; false, with a log
  // line and none made, when the renderer refuses one.
  bool MakeTiles(GpuCopy& copy, int largest) const;
  void DropGpuCopies() const;
  // Every write ends here: the rectangle joins the pending upload and the written tiles.
  void NoteWritten(PixelRect r);

  int width_ = 0, height_ = 0;
  WrapMode wrap_ = WrapMode::Clamp;
  std::vector<uint8_t> pixels_;
  std::optional<PixelRect> pending_;
  std::vector<bool> writtenTiles_;  // row-major tiles; empty until the first write
  bool released_ = false;
  mutable std::vector<GpuCopy> gpu_;
  mutable int uploadCount_ = 0;
  mutable PixelRect lastUpload_;
};

}  // namespace hf
