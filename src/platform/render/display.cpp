#include "platform/render/display.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/png/png_writer.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_renderer.h"

namespace hf {

namespace {

// One thing to draw in the world pass.
struct WorldItem {
  int order;
  float depth;
  // Running number given at collection. It makes the sort order total, which std::sort needs for a
  // repeatable result because it isn't stable.
  size_t seq;
  // Exactly one of these three pointers is set; the draw loop picks the helper by it.
  SpriteRenderer* sprite;
  MeshRenderer* mesh;
  SpriteShapeRenderer* shape;
};

// Projects local points through the object's transform and the camera into screen pixels.
struct Projector {
  const Camera* cam;
  const Transform* t;
  int w, h;
  float nearClip;
  // Writes `out` even when it returns false. The callers then give up the whole sprite or mesh:
  // nothing is cut at the near plane, so one point that is too close removes the entire shape.
  bool Project(Vec3 local, Vec2& out) const {
    const Vec3 s = cam->WorldToScreenPoint(t->TransformPoint(local), w, h);
    out = {s.x, s.y};
    return s.z >= nearClip;
  }
};

// True when every point lies beyond the same edge of the screen.
bool OffScreen(std::span<const DrawContext::Vertex> v, int w, int h) {
  // Each flag survives only if all points agree on that edge. Points at (-5, 10) and (10, -5)
  // share no edge, so the shape is kept even if it misses the screen: the test may keep too much
  // but doesn't drop a visible shape.
  bool left = true, right = true, below = true, above = true;
  for (const auto& p : v) {
    left &= p.position.x < 0;
    right &= p.position.x > w;
    below &= p.position.y < 0;
    above &= p.position.y > h;
  }
  return left || right || below || above;
}

// The texels `rc` of `tex` laid over the local rectangle from (x0, y0) to (x1, y1): a sprite, or
// a spline-shaped sprite's picture.
bool DrawPicture(DrawContext& ctx, const Projector& pr, const Texture& tex, Rect rc, float x0, float y0, float x1,
                 float y1, Color color) {
  if (tex.released() || tex.width() <= 0 || color.a <= 0) return false;
  const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  const float u0 = rc.x / tw, u1 = (rc.x + rc.width) / tw;
  const float v0 = rc.y / th, v1 = (rc.y + rc.height) / th;
  DrawContext::Vertex v[4];
  const Vec3 corners[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    if (!pr.Project(corners[i], v[i].position)) return false;  // behind the camera
    v[i].uv = uvs[i];
    v[i].color = color;
  }
  if (OffScreen(v, pr.w, pr.h)) return false;
  // Unturned pictures (mirrored or not) are screen-aligned rectangles: copying the exact texel
  // rectangle is exact, where the software renderer's geometry path loses a texel row or column
  // of two-texel spans (and, for a picture the size of the ground, works out the texels of one of
  // the two triangles with a product that overflows), and it is the renderer's fastest path.
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  if (same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y) &&
      same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x)) {
    const Rect dst{v[0].position.x, v[0].position.y, v[1].position.x - v[0].position.x,
                   v[3].position.y - v[0].position.y};
    ctx.DrawTexture(tex, rc, dst, color);
    return true;
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  ctx.DrawTriangles(v, kQuad, &tex);
  return true;
}

bool DrawSpriteRenderer(DrawContext& ctx, const Projector& pr, const SpriteRenderer& r) {
  const Sprite* s = r.sprite.get();
  if (!s || !s->texture()) return false;
  const Rect rc = s->rect();
  const float ppu = s->pixelsPerUnit();
  const float x0 = -s->pivot().x * rc.width / ppu, y0 = -s->pivot().y * rc.height / ppu;
  return DrawPicture(ctx, pr, *s->texture(), rc, x0, y0, x0 + rc.width / ppu, y0 + rc.height / ppu, r.color);
}

// Shared by mesh renderers and by each layer of a sprite shape. `owner` is only used to name the
// object in the log.
bool DrawMesh(DrawContext& ctx, const Projector& pr, const Mesh* m, const Material& material,
              const GameObject& owner) {
  if (!m || m->vertices.empty() || m->triangles.size() < 3) return false;
  const Texture* tex = material.texture.get();
  if (tex && tex->released()) return false;
  if (m->triangles.size() % 3 != 0 || (!m->uv.empty() && m->uv.size() != m->vertices.size()) ||
      (!m->colors.empty() && m->colors.size() != m->vertices.size())) {
    // Remembers the meshes already reported, so a mismatched mesh logs one line instead of one per
    // frame.
    static std::unordered_set<const Mesh*> told;
    if (told.insert(m).second)
      Debug::Log("Mesh on " + owner.name +
                 ": triangle or per-vertex list lengths do not match the vertices; drawing what fits");
  }
  // Kept between calls so that its memory is reused; every element is overwritten below before it
  // is drawn.
  static thread_local std::vector<DrawContext::Vertex> v;
  v.resize(m->vertices.size());
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    if (!pr.Project(m->vertices[i], v[i].position)) return false;
    // Vertices past the end of a short list get a zero uv and a white colour, so a mesh without
    // colours shows the plain material colour.
    v[i].uv = i < m->uv.size() ? m->uv[i] : Vec2{};
    v[i].color = (i < m->colors.size() ? m->colors[i] : Color{}) * material.color;
  }
  if (OffScreen(v, pr.w, pr.h)) return false;
  // SDL's software renderer takes two neighbouring triangles that share an edge for a rectangle
  // and copies their bounding box: the columns of a strip would come out with flat tops. Even
  // triangles first, then odd ones, keeps the two halves of a quad apart.
  const size_t count = m->triangles.size() / 3;
  // Four triangles 0, 1, 2, 3 are submitted as 0, 2, 1, 3. Integer division has already left out
  // an incomplete last triangle: 8 indices give 2 triangles.
  static thread_local std::vector<int> order;
  order.clear();
  for (int pass = 0; pass < 2; ++pass)
    for (size_t t = static_cast<size_t>(pass); t < count; t += 2)
      order.insert(order.end(), m->triangles.begin() + static_cast<long>(3 * t),
                   m->triangles.begin() + static_cast<long>(3 * t + 3));
  ctx.DrawTriangles(v, order, tex);
  return true;
}

bool DrawMeshRenderer(DrawContext& ctx, const Projector& pr, const MeshRenderer& r) {
  return DrawMesh(ctx, pr, r.drawnMesh(), r.material, *r.gameObject());
}

bool DrawShapeRenderer(DrawContext& ctx, const Projector& pr, SpriteShapeRenderer& r) {
  bool drawn = false;
  if (const SpriteShapeRenderer::Picture p = r.picture(); p.texture) {
    const Rect all{0, 0, static_cast<float>(p.texture->width()), static_cast<float>(p.texture->height())};
    drawn = DrawPicture(ctx, pr, *p.texture, all, p.min.x, p.min.y, p.max.x, p.max.y, r.color);
  }
  for (const SpriteShapeRenderer::Layer& l : r.layers())
    drawn |= DrawMesh(ctx, pr, l.mesh, l.material, *r.gameObject());
  return drawn;
}

}  // namespace

std::unique_ptr<Display> Display::Open(const DisplayOptions& o) {
  std::unique_ptr<Display> d(new Display());
  d->largestTexture_ = std::max(o.largestTexture, 0);
  const int w = std::max(o.width, 1), h = std::max(o.height, 1);
  if (o.offscreen) {
    if (!d->MakeOffscreen(w, h)) {
      Debug::Log(std::string("Offscreen display could not be made: ") + SDL_GetError());
      return nullptr;
    }
    return d;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Debug::Log(std::string("Window unavailable: ") + SDL_GetError());
    return nullptr;
  }
  d->ownsVideo_ = true;
  d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!d->window_) {
    Debug::Log(std::string("Window could not be opened: ") + SDL_GetError());
    return nullptr;
  }
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(d->window_, -1, flags);
  if (!r) {
    Debug::Log(std::string("No accelerated renderer (") + SDL_GetError() + "); using the software renderer");
    r = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    Debug::Log(std::string("No renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  d->Adopt(r, nullptr);
  return d;
}

Display::~Display() {
  // The renderer goes before the window it draws to, and the video subsystem last.
  DropRenderer();
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Display::MakeOffscreen(int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    if (s) SDL_FreeSurface(s);
    return false;  // the current target, if any, stays as it is
  }
  // The old target is dropped only now that the new one is complete.
  DropRenderer();
  Adopt(r, s);
  return true;
}

void Display::DropRenderer() {
  // Must come before the renderer is destroyed, because SDL frees a renderer's textures along with
  // it.
  if (renderer_) Texture::ForgetRenderer(renderer_);
  font_.reset();  // its cached strings are textures of this renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // Freed after the software renderer that draws into it. The null pointers below make a repeated
  // call harmless.
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

void Display::Adopt(SDL_Renderer* renderer, SDL_Surface* surface) {
  renderer_ = renderer;
  surface_ = surface;
  // The largest texture the renderer takes (a phone's browser often 4096); larger pictures are
  // drawn from tiles that fit.
  const int own = Texture::LargestTexture(renderer_);
  const int largest = largestTexture_ > 0 ? std::min(own, largestTexture_) : own;
  Texture::SetLargestTexture(renderer_, largest);
  // Named for a window (and the browser's page), or when held; a headless run's log stays as it
  // was (its software renderer takes any size).
  SDL_RendererInfo info;
  const std::string name = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "?";
  if (!surface_ || largest < own)
    Debug::Log("Renderer " + name + ": textures up to " + std::to_string(own) + " pixels a side" +
               (largest < own ? ", held to " + std::to_string(largest) : ""));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  font_ = std::make_unique<Font>(renderer_);
  SyncSize();
}

void Display::SyncSize() {
  int w = 0, h = 0;
  if (surface_) {
    w = surface_->w;
    h = surface_->h;
  } else if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  // An empty size keeps the last good one, so later divisions and buffers don't see zero.
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
  }
}

float Display::pixelScale() const {
  if (!window_ || width_ <= 0) return 1.0f;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  // A 1280-point window with 2560 output pixels gives 2.
  return ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
}

bool Display::Resize(int width, int height) {
  if (!surface_ || width < 1 || height < 1) return false;
  if (!MakeOffscreen(width, height)) {
    Debug::Log(std::string("Offscreen resize failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

void Display::ToggleFullscreen() {
  if (!window_) return;
  const bool on = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::Log(std::string("Fullscreen toggle failed: ") + SDL_GetError());
    return;
  }
  // Changed only once SDL has accepted the switch, so the flag keeps matching the window.
  fullscreen_ = on;
  SyncSize();
}

// Holds the current renderer, font and size, so a context must not be kept across a Resize, which
// replaces them.
DrawContext Display::context() { return DrawContext(renderer_, width_, height_, font_.get(), surface_); }

void Display::DrawFrame(Runtime& rt) {
  SyncSize();
  SDL_RenderSetClipRect(renderer_, nullptr);
  Camera* cam = Camera::MainIn(rt);
  const Color32 bg = cam ? ToColor32(cam->background) : Color32{0, 0, 0, 255};
  // Cleared opaque: a see-through background would leave holes in screenshots.
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);

  DrawContext ctx = context();
  lastDrawCount_ = 0;
  if (cam) {
    const Transform& ct = cam->gameObject()->transform();
    // Undoes the camera's rotation, so the z of a rotated offset is the distance along the viewing
    // direction.
    const Quat inv = ct.rotation().Inverse();
    const Vec3 eye = ct.position();
    std::vector<WorldItem> items;
    size_t seq = 0;
    for (const auto& obj : rt.objects()) {
      bool checked = false, active = false;
      for (const auto& c : obj->components()) {
        auto* sr = dynamic_cast<SpriteRenderer*>(c.get());
        auto* mr = sr ? nullptr : dynamic_cast<MeshRenderer*>(c.get());
        auto* shr = sr || mr ? nullptr : dynamic_cast<SpriteShapeRenderer*>(c.get());
        if ((!sr && !mr && !shr) || !c->enabled) continue;
        // Activity is looked up at most once per object, and only if it has an enabled renderer.
        if (!checked) {
          active = obj->activeInHierarchy();
          checked = true;
        }
        if (!active) break;
        // Depth is taken at the object's position, not at its vertices, so a large mesh sorts as a
        // single point.
        const float depth = (inv * (obj->transform().position() - eye)).z;
        const int order = sr ? sr->sortingOrder : mr ? mr->sortingOrder : shr->sortingOrder;
        items.push_back({order, depth, seq++, sr, mr, shr});
      }
    }
    // Drawing order, then further first; ties keep creation order.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
      // Order 0 at depth 10, order 0 at depth 5 and order 1 at depth 20 are drawn in just that
      // sequence: order outranks depth.
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.seq < b.seq;
    });
    for (const WorldItem& it : items) {
      Component* c = it.sprite ? static_cast<Component*>(it.sprite)
                     : it.mesh ? static_cast<Component*>(it.mesh)
                               : static_cast<Component*>(it.shape);
      Projector pr{cam, &c->gameObject()->transform(), width_, height_, cam->nearClip};
      // A sprite with a paint function is made the first time it comes up for drawing. The
      // function is cleared whatever it returned, so it isn't called again each frame.
      if (it.sprite && !it.sprite->sprite && it.sprite->paintSprite) {
        it.sprite->sprite = it.sprite->paintSprite();
        it.sprite->paintSprite = nullptr;
      }
      const bool drawn = it.sprite ? DrawSpriteRenderer(ctx, pr, *it.sprite)
                         : it.mesh ? DrawMeshRenderer(ctx, pr, *it.mesh)
                                   : DrawShapeRenderer(ctx, pr, *it.shape);
      lastDrawCount_ += drawn ? 1 : 0;
    }
  }
  // Overlays may add or remove overlays while drawing; run over a copy.
  const auto overlays = overlays_;
  for (const auto& o : overlays) {
    // A clip left by one overlay must not cut the next.
    SDL_RenderSetClipRect(renderer_, nullptr);
    o.draw(ctx);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // SDL may queue draw calls. Running them here leaves the finished frame in the offscreen
  // surface, where Present does nothing.
  SDL_RenderFlush(renderer_);
  font_->EndFrame();
}

void Display::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

// Ids count up from 1 and aren't handed out again after a removal, so an old id can't remove a
// newer overlay.
int Display::AddOverlay(Overlay draw) {
  overlays_.push_back({nextOverlay_, std::move(draw)});
  return nextOverlay_++;
}

void Display::RemoveOverlay(int id) {
  // An unknown id removes nothing. An overlay removed while DrawFrame runs its copy may still draw
  // in that frame.
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

std::vector<Color32> Display::ReadPixels() {
  std::vector<Color32> out;
  if (!renderer_ || width_ <= 0 || height_ <= 0) return out;
  std::vector<Color32> top(static_cast<size_t>(width_) * height_);
  // RGBA32 is r, g, b, a in memory order whatever the machine's byte order.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), width_ * 4) != 0) {
    Debug::Log(std::string("Reading the frame failed: ") + SDL_GetError());
    return out;
  }
  out.resize(top.size());
  // Reverses the rows: at height 720, output row 0 comes from SDL's row 719.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&top[static_cast<size_t>(height_ - 1 - y) * width_], width_,
                &out[static_cast<size_t>(y) * width_]);
  return out;
}

Color32 Display::ReadPixel(int x, int y) {
  // Outside the frame, as on a failed read, the result is transparent black.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  Color32 c{0, 0, 0, 0};
  SDL_Rect r{x, height_ - 1 - y, 1, 1};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, &c, 4) != 0) return {0, 0, 0, 0};
  return c;
}

bool Display::SaveScreenshot(const std::string& path, std::string* error) {
  // Logs the reason, copies it to `error` if the caller gave one, and returns false so that each
  // failure is a single return.
  auto fail = [&](std::string why) {
    why = "Screenshot " + path + " not saved: " + why;
    Debug::Log(why);
    if (error) *error = why;
    return false;
  };
  if (path.empty()) return fail("no file name");
  // Rows stay top-down as SDL delivers them, unlike in ReadPixels.
  std::vector<std::uint8_t> rgba(std::size_t(width_) * std::size_t(height_) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0)
    return fail(std::string("the frame could not be read: ") + SDL_GetError());
  // Encoded and written by the PNG writer, which reports a full disk instead of losing the picture.
  std::string why;
  if (!SavePngFile(path, width_, height_, rgba, why)) return fail(why);
  return true;
}

}  // namespace hf
