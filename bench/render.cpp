// One 1280 x 720 frame on the software renderer: the ground sprite (4400 x 1000), 20 other
// sprites (some turned, some mirrored), 10 bars and 10 text labels. Goal: median under 8 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench_once.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/display.h"
#include "platform/render/sprite_renderer.h"

namespace hf {
namespace {

// Ground like the game's: solid earth with a wavy top edge, clear sky above it.
TexturePtr Ground() {
  auto t = Texture::Create(4400, 1000);
  uint8_t* p = t->data();
  // Columns are painted one by one, from row 0 up to that column's own surface height.
  for (int x = 0; x < 4400; ++x) {
    // The two waves add at most 180 + 60, so top stays between 360 and 840: each column has earth,
    // and no write passes row 999.
    const int top = 600 + static_cast<int>(180 * std::sin(x * 0.004) + 60 * std::sin(x * 0.021));
    for (int y = 0; y < top; ++y) {
      uint8_t* q = p + (static_cast<size_t>(y) * 4400 + x) * 4;
      // Grass covers the rows top - 29 to top - 1; the earth below varies its green from 100 to
      // 106 in a seven-row cycle.
      const bool grass = y > top - 30;
      q[0] = grass ? 90 : 150;
      q[1] = grass ? 190 : 100 + (y % 7);
      q[2] = grass ? 60 : 50;
      q[3] = 255;
    }
  }
  // The pixels were written straight through data(), so the changed rectangle is marked by hand
  // before Apply; Disc, which goes through SetPixel32, makes no such call.
  t->MarkDirty(0, 0, 4400, 1000);
  t->Apply();
  return t;
}

// Paints the pixels whose centres lie within size / 2 of the middle. The half-pixel offset keeps
// the disc symmetric: at size 32, pixel (0, 15) is 15.51 from the middle and is painted, while the
// corner (0, 0) is 21.9 away and is not.
TexturePtr Disc(int size, Color32 c) {
  auto t = Texture::Create(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (std::hypot(x + 0.5f - r, y + 0.5f - r) < r) t->SetPixel32(x, y, c);
  t->Apply();
  return t;
}

// The benchmark library calls this afresh for each repetition, so each one builds its own runtime,
// display and textures before timing starts.
void BM_DrawBattleFrame(benchmark::State& state) {
  Runtime rt;
  auto display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
  if (!display) {
    // SkipWithError only records the failure, so the return is needed to keep the null display
    // from being used.
    state.SkipWithError("no offscreen display");
    return;
  }
  GameObject* cam = rt.CreateObject("Main Camera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();

  GameObject* ground = rt.CreateObject("ground");
  ground->transform().SetPosition({0, -8, 0});
  auto* gr = ground->AddComponent<SpriteRenderer>();
  gr->sprite = Sprite::Create(Ground(), {0, 0, 4400, 1000}, {0.5f, 0});

  auto tank = Disc(128, {230, 90, 40, 255});
  auto shell = Disc(32, {40, 40, 40, 255});
  // Odd i takes the large disc and even i the small one, while i % 3 picks plain, turned or
  // mirrored, so both sizes appear in all three ways.
  for (int i = 0; i < 20; ++i) {
    GameObject* o = rt.CreateObject("sprite");
    o->transform().SetPosition({-9.0f + i * 0.9f, -1.0f + (i % 4) * 0.8f, 0});
    if (i % 3 == 1) o->transform().SetEulerAngles({0, 0, 25.0f * i});  // turned
    if (i % 3 == 2) o->transform().SetEulerAngles({0, 180, 0});        // mirrored
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(i % 2 ? tank : shell);
    r->sortingOrder = 1;
  }

  auto barTex = Texture::Create(64, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 64; ++x) barTex->SetPixel32(x, y, {255, 255, 255, 255});
  barTex->Apply();
  // The callback holds barTex by reference, so frames may be drawn only while this function's
  // locals are alive.
  display->AddOverlay([&](DrawContext& ctx) {
    for (int i = 0; i < 10; ++i) {
      const Rect back{40.0f + i * 120, 660, 100, 16};
      ctx.FillRect(back, {0, 0, 0, 0.5f});
      // The fill sits 2 pixels inside its 100 x 16 backing and grows with i, from 9.6 wide for the
      // first bar to the full 96 for the last.
      ctx.DrawTexture(*barTex, {back.x + 2, back.y + 2, 96 * (0.1f * (i + 1)), 12}, {0.9f, 0.2f, 0.2f, 1});
    }
    for (int i = 0; i < 10; ++i)
      ctx.DrawText(i % 2 ? "最高分：" + std::to_string(100 * i) : "SCORE: " + std::to_string(i), 28,
                   Color::White(), Vec2{40.0f + (i % 5) * 240, 600.0f - (i / 5) * 40});
  });

  display->DrawFrame(rt);  // first frame: GPU copies and text textures are made
  // HF_BENCH_SCREENSHOT=file.png saves the measured frame for a look.
  if (const char* shot = std::getenv("HF_BENCH_SCREENSHOT")) display->SaveScreenshot(shot);
  // The runtime is not advanced between passes, so the time is for drawing an unchanged scene,
  // without component updates or physics.
  for (auto _ : state) {
    display->DrawFrame(rt);
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = display->lastDrawCount();
}
BENCHMARK(BM_DrawBattleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(hf::bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace hf
