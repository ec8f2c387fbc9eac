#pragma once
// The output: a resizable high-DPI window with an accelerated renderer (software as fallback),
// or, headless, an offscreen software renderer drawing into a surface. Draws a runtime's
// sprites and meshes through the main camera, then the registered overlays (the interface).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_context.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace hf {

class Runtime;
class Font;

struct DisplayOptions {
  bool offscreen = false;  // headless: no window, software renderer on a surface
  int width = 1280;        // offscreen size, or the window's initial size in points
  int height = 720;
  std::string title = "Hillfire";
  bool vsync = true;
  // Textures no larger than this on a side, even where the renderer takes larger (to see on the
  // desktop how a phone with that limit draws); 0: as large as the renderer takes.
  int largestTexture = 0;
};

class Display {
 public:
  // Opens the output; nullptr (with a log line) if neither window nor renderer can be made.
  static std::unique_ptr<Display> Open(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool offscreen() const { return window_ == nullptr; }
  // Output size in pixels (on a high-DPI window, larger than the window's size in points).
  int width() const { return width_; }
  int height() const { return height_; }
  // Output pixels per window point (1 offscreen); the input layer scales pointer positions by it.
  float pixelScale() const;
  // Offscreen only: a new surface of that size.
  bool Resize(int width, int height);

  void ToggleFullscreen();
  bool fullscreen() const { return fullscreen_; }

  // Clears with the main camera's background, draws every active SpriteRenderer, MeshRenderer and
  // SpriteShapeRenderer (sortingOrder, then further first), then the overlays in the order added.
  void DrawFrame(Runtime& rt);
  // Shows the frame on the window (nothing offscreen). Screenshots read the frame before this.
  void Present();

  using Overlay = std::function<void(DrawContext&)>;
  int AddOverlay(Overlay draw);  // returns an id for RemoveOverlay
  void RemoveOverlay(int id);

  // Writes the last drawn frame as a PNG. False, with the reason in `error` (and the log), when
  // the frame cannot be read or the file cannot be written.
  bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

  // The last drawn frame's pixels, bottom row first (x + y * width), and one of them.
  std::vector<Color32> ReadPixels();
  Color32 ReadPixel(int x, int y);

  DrawContext context();
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }  // nullptr offscreen
  Font& font() { return *font_; }
  // Sprites and meshes drawn by the last DrawFrame.
  int lastDrawCount() const { return lastDrawCount_; }

 private:
  Display() = default;
  void SyncSize();
  // A software renderer on a new surface of that size replaces the current target; false (and
  // nothing changed) when SDL cannot make one.
  bool MakeOffscreen(int width, int height);
  // Frees the renderer, its font and textures, and the offscreen surface (the window stays).
  void DropRenderer();
  // Takes a fresh renderer (and its surface, offscreen): blending, font and size follow it.
  void Adopt(SDL_Renderer* renderer, SDL_Surface* surface);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  std::unique_ptr<Font> font_;
  int width_ = 0, height_ = 0;
  bool fullscreen_ = false;
  bool ownsVideo_ = false;
  int largestTexture_ = 0;  // DisplayOptions::largestTexture
  struct OverlayEntry {
    int id;
    Overlay draw;
  };
  std::vector<OverlayEntry> overlays_;
  int nextOverlay_ = 1;
  int lastDrawCount_ = 0;
};

}  // namespace hf
