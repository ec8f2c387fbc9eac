// A crater on a battle-sized destructible ground, whole: bits, picture (in-place bytes and dirty
// rectangle), sprite, outline, trace and collider paths, through DestructibleSprite::ApplyDamage,
// against the reference flow (every pixel tested, a new texture from float colours, a full erosion,
// exclusive or and trace, a new sprite) in the same run. Craters of radius 45 land at random
// points of the surface. After the table: per-crater medians, their ratio, the time the physics
// then takes to rebuild the ground's chains (outside ApplyDamage, at the next step), and the
// resident memory growth over 1,000 craters.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_once.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "reference/destructible_reference.h"
#include "terrain/destructible_sprite.h"
#include "terrain/destructible_textures.h"
#include "terrain_core/morphology.h"

namespace {

using namespace hf;

constexpr int kRadius = 45;
constexpr int kCratersPerGround = 100;  // a fresh ground after this many, so there is ground to hit

TexturePtr hillyTexture(int w, int h) {
  TexturePtr t = Texture::Create(w, h);
  std::uint8_t* px = t->data();
  for (int c = 0; c < w; ++c) {
    const double s = double(c) / w * 6.283185307;
    const int top =
        int(h * (0.55 + 0.18 * std::sin(2 * s + 0.7) + 0.07 * std::sin(9 * s + 2.1) + 0.02 * std::sin(31 * s)));
    for (int r = 0; r <= std::clamp(top, 0, h - 1); ++r) {
      std::uint8_t* p = px + (std::size_t(r) * w + c) * 4;
      p[0] = 90, p[1] = std::uint8_t(120 + r % 60), p[2] = 40, p[3] = 255;
    }
  }
  t->MarkDirty(0, 0, w, h);
  t->Apply();
  return t;
}

int topOf(const BinaryImage& b, int c) {
  for (int r = b.y - 1; r >= 0; --r)
    if (b.Get(c, r)) return r;
  return 0;
}

// World points on the surface as it is when each shell lands (the ground at the origin).
std::vector<Vec2> craterSequence(int w, int h, int count) {
  std::mt19937 rng(12345);
  std::vector<Vec2> seq;
  BinaryImage solid;
  for (int k = 0; k < count; ++k) {
    if (k % kCratersPerGround == 0) solid = hf::tidyBinaryImage(hf::BinaryImageFromTex(*hillyTexture(w, h)));
    const int c = int(rng() % std::uint32_t(w));
    const float px = float(c) + float(rng() % 1000) / 1000.0f;
    const float py = float(topOf(solid, c)) + float(rng() % 1000) / 1000.0f;
    hf::clearDisc(solid, px, py, kRadius);
    seq.push_back({px / 100.0f - w / 200.0f, py / 100.0f - h / 200.0f});
  }
  return seq;
}

struct Ground {
  Runtime& rt;
  GameObject* obj = nullptr;
  DestructibleSprite* sprite = nullptr;
  ref::DestructibleFlow flow;

  Ground(Runtime& r, int w, int h, bool reference) : rt(r) {
    obj = rt.CreateObject("Ground");
    obj->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(hillyTexture(w, h));
    if (reference) {
      obj->AddComponent<PolygonCollider2D>();
      flow.Start(*obj);
    } else {
      sprite = obj->AddComponent<DestructibleSprite>();
      rt.Frame(1.0f / 60.0f);
      // The first crater rebuilds the whole picture (start-up tidying); keep it out of the times.
      sprite->ApplyDamage({1e4f, 1e4f}, 1);
    }
  }
  ~Ground() {
    rt.Destroy(obj);
    rt.Frame(1.0f / 60.0f);
  }
  void Hit(Vec2 p) {
    if (sprite) {
      sprite->ApplyDamage(p, kRadius);
    } else {
      flow.ApplyDamage(p, kRadius);
    }
  }
};

std::map<std::string, std::vector<double>> gTimesUs;
std::map<std::string, std::vector<double>> gPhysicsUs;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string key(const char* form, int w, int h) {
  return std::string(form) + "/" + std::to_string(w) + "x" + std::to_string(h);
}

void runCraters(benchmark::State& state, bool reference) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const auto seq = craterSequence(w, h, 1000);
  Runtime rt;
  auto ground = std::make_unique<Ground>(rt, w, h, reference);
  std::vector<double>& times = gTimesUs[key(reference ? "reference" : "fast", w, h)];
  std::vector<double>& physics = gPhysicsUs[key(reference ? "reference" : "fast", w, h)];
  std::size_t k = 0;
  for (auto _ : state) {
    if (k % kCratersPerGround == 0 && k > 0) {
      state.PauseTiming();
      ground.reset();
      ground = std::make_unique<Ground>(rt, w, h, reference);
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    ground->Hit(seq[k++ % seq.size()]);
    const auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    state.PauseTiming();
    const auto p0 = std::chrono::steady_clock::now();
    rt.Service<PhysicsWorld>().FixedStep(0.02f);  // rebuild the collider and step, as a frame does
    physics.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - p0).count());
    state.ResumeTiming();
  }
  state.counters["median_us"] = median(times);
}

void BM_ApplyDamageFast(benchmark::State& state) { runCraters(state, false); }
void BM_ApplyDamageReference(benchmark::State& state) { runCraters(state, true); }

BENCHMARK(BM_ApplyDamageFast)
    ->Args({2048, 512})
    ->Iterations(hf::bench::Count(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyDamageReference)
    ->Args({2048, 512})
    ->Iterations(hf::bench::Count(30))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyDamageFast)
    ->Args({4096, 1024})
    ->Iterations(hf::bench::Count(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyDamageReference)
    ->Args({4096, 1024})
    ->Iterations(hf::bench::Count(12))
    ->Unit(benchmark::kMillisecond);

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// 1,000 craters on battle-sized grounds, the physics rebuilding the collider after each as in a
// battle. `groundLife` craters per ground (then a fresh one), or all on one ground, which is then
// worn down from the top as shells keep landing on what is left.
void reportMemory(int groundLife) {
  const int w = 4096, h = 1024;
  Runtime rt;
  auto ground = std::make_unique<Ground>(rt, w, h, false);
  std::mt19937 rng(777);
  int k = 0;
  auto hitSurface = [&] {
    if (k++ % groundLife == 0 && k > 1) {
      ground.reset();
      ground = std::make_unique<Ground>(rt, w, h, false);
    }
    const BinaryImage& b = ground->sprite->binaryImageView();
    const int c = int(rng() % std::uint32_t(w));
    const float px = float(c) + float(rng() % 1000) / 1000.0f;
    const float py = float(topOf(b, c));
    ground->Hit({px / 100.0f - w / 200.0f, py / 100.0f - h / 200.0f});
    rt.Frame(1.0f / 60.0f);
  };
  for (int n = 0; n < hf::bench::Count(50); ++n) hitSurface();  // settle the allocator's working set
  const long before = residentBytes();
  const int craters = hf::bench::Count(1000);
  for (int n = 0; n < craters; ++n) hitSurface();
  const long after = residentBytes();
  std::printf("resident memory over %d craters on %dx%d, %s: %+.2f MB (%.1f MB -> %.1f MB)\n", craters, w, h,
              groundLife >= 1000 ? "one ground" : "a fresh ground every 100", double(after - before) / 1048576.0,
              double(before) / 1048576.0, double(after) / 1048576.0);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nApplyDamage per crater (r=%d), medians:\n", kRadius);
  for (auto [w, h] : {std::pair{2048, 512}, std::pair{4096, 1024}}) {
    const auto fast = gTimesUs.find(key("fast", w, h));
    const auto reference = gTimesUs.find(key("reference", w, h));
    if (fast == gTimesUs.end() || reference == gTimesUs.end()) continue;
    const double f = median(fast->second), s = median(reference->second);
    std::printf(
        "  %4dx%-5d fast %8.1f us   reference %10.1f us   ratio %7.1fx   "
        "(then the physics step that rebuilds the collider %7.1f us)\n",
        w, h, f, s, s / f, median(gPhysicsUs[key("fast", w, h)]));
  }
  reportMemory(1 << 30);
  reportMemory(kCratersPerGround);
  return 0;
}
