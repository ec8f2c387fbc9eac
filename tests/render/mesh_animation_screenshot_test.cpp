// Meshes, sprite-frame animation, screenshots, and a picture of everything together.
#include <SDL2/SDL_image.h>

#include <filesystem>

#include "platform/render/draw_context.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_animation.h"
#include "render_fixture.h"

namespace hf::test {
namespace {

std::shared_ptr<Mesh> Quad(float w, float h) {
  auto m = std::make_shared<Mesh>();
  m->vertices = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  return m;
}

TEST_F(RenderTest, MeshDrawsWithTransformTextureAndMaterialColour) {
  // Bottom row red, top row white; the material colour halves green and blue.
  auto t = Texture::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel32(x, y, y < 2 ? Color32{255, 0, 0, 255} : Color32{255, 255, 255, 255});
  t->Apply();
  GameObject* o = rt.CreateObject("mesh");
  o->transform().SetPosition({-5, -2.5f, 0});
  o->transform().SetLocalScale({10, 10, 1});
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = Quad(1, 0.5f);
  mr->material = {t, {1, 0.5f, 0.5f, 1}};
  auto px = Draw();
  const Vec3 lower = camera->WorldToScreenPoint({0, -2, 0}, kW, kH);
  const Vec3 upper = camera->WorldToScreenPoint({0, 2, 0}, kW, kH);
  EXPECT_TRUE(Near(At(px, int(lower.x), int(lower.y)), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(At(px, int(upper.x), int(upper.y)), {255, 128, 128, 255}, 3));
  const PixelBox b = Find(px, [](Color32 c) { return c.r > 200; });
  EXPECT_NEAR(b.x1 - b.x0 + 1, 259.8, 2);
  EXPECT_NEAR(b.y1 - b.y0 + 1, 129.9, 2);

  // Flat colour per vertex, no texture; triangles out of range are left out, with no crash.
  mr->material = {nullptr, {1, 1, 1, 1}};
  mr->mesh->colors = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
  mr->mesh->triangles.insert(mr->mesh->triangles.end(), {0, 2, 99});
  px = Draw();
  EXPECT_TRUE(Near(At(px, int(upper.x), int(upper.y)), {0, 255, 0, 255}));
}

TEST_F(RenderTest, AnimationStepsThroughFramesWhileEnabled) {
  std::vector<SpritePtr> frames;
  for (int i = 0; i < 3; ++i) frames.push_back(Sprite::Create(Solid(4, 4, {uint8_t(i * 100), 0, 0, 255})));
  SpriteRenderer* r = AddSprite("anim", Solid(4, 4, {0, 0, 255, 255}), {0, 0, 0});
  auto* a = r->gameObject()->AddComponent<SpriteAnimation>();
  a->frames = frames;
  a->frameRate = 10;
  const float dt = 0.04f;  // a frame of animation lasts 0.1 s
  rt.Frame(dt);            // starts on frame 0, then 0.04 s in
  EXPECT_EQ(r->sprite, frames[0]);
  rt.Frame(dt);
  rt.Frame(dt);  // 0.12 s
  EXPECT_EQ(r->sprite, frames[1]);
  a->enabled = false;
  rt.RunFrames(10, dt);
  EXPECT_EQ(r->sprite, frames[1]) << "a disabled animation holds its frame";
  a->enabled = true;
  rt.RunFrames(5, dt);  // 0.32 s: past the end, loops to frame 0
  EXPECT_EQ(a->currentFrame(), 0);
  a->loop = false;
  a->Restart();
  rt.RunFrames(20, dt);
  EXPECT_EQ(r->sprite, frames[2]) << "without looping it stays on the last frame";
  EXPECT_TRUE(a->finished());
}

TEST_F(RenderTest, ScreenshotIsThePngOfTheFrameAndBadPathsSaySo) {
  AddSprite("s", Solid(40, 40, {255, 0, 0, 255}), {0, 0, 0}, {0, 0});
  display->DrawFrame(rt);
  const std::string path = std::string(HF_BINARY_DIR) + "/render_screenshot_test.png";
  std::string error;
  ASSERT_TRUE(display->SaveScreenshot(path, &error)) << error;
  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_NE(img, nullptr);
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(img);
  ASSERT_EQ(rgba->w, kW);
  ASSERT_EQ(rgba->h, kH);
  auto pixel = [&](int x, int yFromBottom) {
    const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + (kH - 1 - yFromBottom) * rgba->pitch + x * 4;
    return Color32{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(pixel(210, 160), {255, 0, 0, 255}));
  EXPECT_TRUE(Near(pixel(190, 140), kBg, 0));
  EXPECT_EQ(pixel(190, 140).a, 255);
  SDL_FreeSurface(rgba);

  EXPECT_FALSE(display->SaveScreenshot("/nonexistent-dir/x/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x/shot.png"), std::string::npos) << error;
}

// Everything the render gallery shows, saved for looking at: turned, mirrored and tinted
// sprites, a mesh, a bar and Latin and CJK text over a sky.
TEST_F(RenderTest, GalleryPictureHasEveryKindOfDrawing) {
  display = Display::Open({.offscreen = true, .width = 640, .height = 360});
  camera->background = {0.55f, 0.8f, 1, 1};
  // An arrow-like texture pointing right: orientation is visible in the picture.
  auto arrow = Texture::Create(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool shaft = x < 40 && y >= 12 && y < 20;
      const bool head = x >= 40 && std::abs(y - 16) <= (63 - x) * 16 / 23;
      if (shaft || head) arrow->SetPixel32(x, y, {255, 255, 255, 255});
      if (head && y > 16) arrow->SetPixel32(x, y, {255, 220, 0, 255});  // upper half of the head yellow
    }
  arrow->Apply();
  struct Pose {
    Vec3 pos;
    Vec3 euler;
    Color tint;
  };
  const Pose poses[] = {{{-7.5f, 2.5f, 0}, {0, 0, 0}, {1, 1, 1, 1}},         // plain
                        {{-2.5f, 2.5f, 0}, {0, 0, 45}, {1, 0.3f, 0.3f, 1}},  // turned, tinted red
                        {{2.5f, 2.5f, 0}, {0, 180, 0}, {0.3f, 1, 0.3f, 1}},  // mirrored, tinted green
                        {{7.5f, 2.5f, 0}, {0, 0, 0}, {1, 1, 1, 0.4f}}};      // see-through
  for (const Pose& p : poses) {
    SpriteRenderer* r = AddSprite("arrow", arrow, p.pos);
    r->transform()->SetEulerAngles(p.euler);
    r->transform()->SetLocalScale({0.5f, 0.5f, 1});
    r->color = p.tint;
  }
  GameObject* m = rt.CreateObject("hill");
  m->transform().SetPosition({-8, -5.8f, 0});
  m->transform().SetLocalScale({2, 2, 1});
  auto* mr = m->AddComponent<MeshRenderer>();
  mr->mesh = std::make_shared<Mesh>();
  mr->mesh->vertices = {{0, 0, 0}, {8, 0, 0}, {6, 2, 0}, {2, 2.5f, 0}};
  mr->mesh->triangles = {0, 1, 2, 0, 2, 3};
  mr->mesh->colors = {{0.2f, 0.6f, 0.1f, 1}, {0.2f, 0.6f, 0.1f, 1}, {0.5f, 0.9f, 0.3f, 1}, {0.5f, 0.9f, 0.3f, 1}};
  display->AddOverlay([](DrawContext& ctx) {
    ctx.FillRect({20, 20, 200, 24}, {0, 0, 0, 0.5f});
    ctx.FillRect({22, 22, 120, 20}, {0.9f, 0.2f, 0.2f, 1});
    ctx.DrawText("最高分：128", 28, Color::White(), Vec2{400, 300});
    ctx.DrawText("匹配中 SCORE:", 24, {0.1f, 0.1f, 0.3f, 1}, Rect{240, 16, 380, 32}, TextAlign::Right);
  });
  display->DrawFrame(rt);
  EXPECT_EQ(display->lastDrawCount(), 5);
  const std::string path = std::string(HF_BINARY_DIR) + "/render_gallery.png";
  EXPECT_TRUE(display->SaveScreenshot(path));
  // Mirrored arrow: its head (yellow, upper half) points left, so yellow lies left of its centre.
  const Vec3 mirroredCentre = camera->WorldToScreenPoint({2.5f, 2.5f, 0}, 640, 360);
  int yellowLeft = 0, yellowRight = 0;
  const auto px = display->ReadPixels();
  for (int y = 0; y < 360; ++y)
    for (int x = int(mirroredCentre.x) - 60; x < int(mirroredCentre.x) + 60; ++x) {
      const Color32 c = px[size_t(y) * 640 + x];
      // Yellow tinted green: (0.3, 0.86, 0).
      if (Near(c, {77, 220, 0, 255}, 12)) (x < mirroredCentre.x ? yellowLeft : yellowRight)++;
    }
  EXPECT_GT(yellowLeft, 50);
  EXPECT_EQ(yellowRight, 0);
}

}  // namespace
}  // namespace hf::test

namespace hf::test {
namespace {

// The window path: under SDL's dummy video driver a window and its renderer exist without a
// screen, so opening, drawing, reading back and the fullscreen toggle can all be exercised.
TEST(WindowDisplay, OpensDrawsAndKeepsTheScreenSizeInStep) {
  Runtime rt;
  auto d = Display::Open({.offscreen = false, .width = 320, .height = 200, .vsync = false});
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->offscreen());
  EXPECT_NE(d->window(), nullptr);
  EXPECT_EQ(Screen::width(), d->width());
  EXPECT_EQ(Screen::height(), d->height());
  EXPECT_GE(d->pixelScale(), 1.0f);
  GameObject* c = rt.CreateObject("cam");
  c->transform().SetPosition({0, 0, -10});
  c->AddComponent<Camera>()->background = {0, 0, 1, 1};
  d->AddOverlay([](DrawContext& ctx) { ctx.FillRect({0, 0, 5, 5}, Color::Red()); });
  d->DrawFrame(rt);
  EXPECT_TRUE(Near(d->ReadPixel(d->width() / 2, d->height() / 2), {0, 0, 255, 255}));
  EXPECT_TRUE(Near(d->ReadPixel(2, 2), {255, 0, 0, 255}));
  d->ToggleFullscreen();  // whatever the driver allows, the sizes stay consistent
  d->DrawFrame(rt);
  EXPECT_EQ(Screen::width(), d->width());
  d->Present();
}

}  // namespace
}  // namespace hf::test
