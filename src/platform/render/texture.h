#pragma once
// A texture: RGBA8 pixels kept on the CPU, which are the authority. Drawing uses a GPU copy per
// renderer, made on first draw and refreshed from the applied changes only.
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
  // The GPU copy for `renderer`, created on first use and brought up to date with the applied
  // changes. nullptr when released or when the renderer refuses the texture.
  SDL_Texture* GpuTexture(SDL_Renderer* renderer) const;
  // Destroys every texture's GPU copy that belongs to `renderer`; called before it is destroyed.
  static void ForgetRenderer(SDL_Renderer* renderer);

 private:
  struct GpuCopy {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::optional<PixelRect> stale;  // applied but not yet uploaded
  };
  static void Grow(std::optional<PixelRect>& r, PixelRect add);
  // A whole-image write must give exactly one value per pixel; otherwise one log line, no change.
  bool FitsWhole(size_t count, const char* operation) const;
  void Upload(GpuCopy& copy, PixelRect r) const;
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
