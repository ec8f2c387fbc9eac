#pragma once
// A runtime with a camera at (0, 0, -10) and an offscreen software display, plus pixel helpers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/sprite_renderer.h"

namespace hf::test {

// Bounding box of the pixels that satisfy a predicate, in screen pixels (bottom-left origin).
struct PixelBox {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
  bool empty() const { return count == 0; }
};

inline bool Near(Color32 a, Color32 b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kW = 400, kH = 300;
  static constexpr Color32 kBg{0, 0, 0, 255};
  // Screen pixels per world unit at depth 10 with a 60° field over 300 pixels: 150 / tan 30° / 10.
  static constexpr float kPxPerUnit = 25.9808f;

  void SetUp() override {
    display = Display::Open({.offscreen = true, .width = kW, .height = kH});
    ASSERT_NE(display, nullptr);
    GameObject* c = rt.CreateObject("Main Camera");
    c->transform().SetPosition({0, 0, -10});
    camera = c->AddComponent<Camera>();
    camera->background = Color::Black();
  }

  // A solid texture, optionally split into a left and a right colour.
  static TexturePtr Solid(int w, int h, Color32 left, std::optional<Color32> right = std::nullopt) {
    auto t = Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) t->SetPixel32(x, y, (right && x >= w / 2) ? *right : left);
    t->Apply();
    return t;
  }

  // Sprites here use 10 texture pixels per unit so that they are big on the small frame.
  SpriteRenderer* AddSprite(const char* name, TexturePtr tex, Vec3 pos, Vec2 pivot = {0.5f, 0.5f},
                            float ppu = 10) {
    GameObject* o = rt.CreateObject(name);
    o->transform().SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, pivot, ppu);
    return r;
  }

  std::vector<Color32> Draw() {
    display->DrawFrame(rt);
    return display->ReadPixels();
  }

  static PixelBox Find(const std::vector<Color32>& px, const std::function<bool(Color32)>& match) {
    PixelBox b;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (match(px[static_cast<size_t>(y) * kW + x])) {
          b.x0 = std::min(b.x0, x);
          b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x);
          b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
  static Color32 At(const std::vector<Color32>& px, int x, int y) { return px[static_cast<size_t>(y) * kW + x]; }

  Runtime rt;
  std::unique_ptr<Display> display;
  Camera* camera = nullptr;
};

}  // namespace hf::test
