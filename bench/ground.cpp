// Spline-shaped battle grounds. First, building a new ground at a battle's start, whole: the map
// maker's five points, the bake (outline, edges), the painted picture, the bit image and its
// tidying, the first trace and the collider handed to the physics. Then the painting alone against
// its reference form. Then craters on such a
// ground against craters on a bitmap ground of the same size (a destructible sprite over the very
// same picture), radius 45 at the same random points of the surface, one after the other (each
// first every other time); the physics step that follows, rebuilding the changed chains of both,
// is timed apart (half of it is quoted). The spline ground splits off lumps, as in a battle, and
// checks for them at every crater; the bitmap ground does not, as the battle's bitmap grounds do
// not. A crater that does break off a lump is timed apart, and both grounds then start afresh. After the table: medians and the
// median of the crater-by-crater ratio. A new ground is also quoted in the parts a battle does in
// separate frames: at the scene's load (outline, picture, bits), its first frame (trace), and the
// collider's first build with the step that follows. The picture is painted and its bits tidied on several
// threads (the "lanes" counter): a new ground is quoted both in wall time and in the CPU time of
// every thread of the process, and the fast painting's ratio to the reference is per wall time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "art/spline_ground_art.h"
#include "bench_once.h"
#include "platform/core/game_object.h"
#include "platform/core/parallel.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/render/shape_picture.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape_controller.h"
#include "platform/render/sprite_shape_renderer.h"
#include "reference/shape_picture_reference.h"
#include "scenes/spline_grounds.h"
#include "terrain/destructible_sprite_shape.h"

namespace {

using namespace hf;
using Clock = std::chrono::steady_clock;

constexpr int kRadius = 45;
constexpr int kMap = 3;

std::map<std::string, std::vector<double>> gMs;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// CPU time of every thread of the process, in milliseconds.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The parts of a new ground's start, in the frames a battle does them in, when asked for.
struct StartParts {
  double load = 0, firstFrame = 0, step = 0;
};

// The battle's map-3 ground, as the scene builds it, started.
DestructibleSpriteShape* newSplineGround(Runtime& rt, uint64_t seed, StartParts* parts = nullptr) {
  rt.random().Seed(seed);
  GameObject* o = nullptr;
  const auto t0 = Clock::now();
  {
    Runtime::BuildScope scope(rt);
    o = SplineGrounds::Build(rt, kMap);
  }  // at the scene's load: map maker, bake, picture, bits
  const auto t1 = Clock::now();
  // The first frame: the first trace, the picture shown. Of no length, so that no physics step
  // falls due in it and the collider is built (and timed) at the step below every time.
  rt.Frame(0);
  const auto t2 = Clock::now();
  // The collider's chains, built at the next physics step (in a battle, at the first ray cast
  // or step of its first frame). A step, not a bare rebuild: Box2D keeps every new shape in a
  // list of moved ones until a step takes them, and taking shapes out of that list costs its
  // length, so rebuilds without steps grow slower and slower.
  rt.Service<PhysicsWorld>().FixedStep(0.02f);
  if (parts) {
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    *parts = StartParts{ms(t0, t1), ms(t1, t2), ms(t2, Clock::now())};
  }
  return o->GetComponent<DestructibleSpriteShape>();
}

void BM_NewSplineGround(benchmark::State& state) {
  Runtime rt;
  SplineGroundArt::Profile(kMap);  // the look is made once per process, before any battle
  uint64_t seed = 1;
  std::vector<double>& ms = gMs["new ground"];
  std::vector<double>& cpu = gMs["new ground, CPU of all threads"];
  std::vector<double>& atLoad = gMs["new ground: at the scene's load"];
  std::vector<double>& atFirst = gMs["new ground: first frame"];
  std::vector<double>& atStep = gMs["new ground: collider and step"];
  GameObject* last = nullptr;
  for (auto _ : state) {
    // The last battle's ground is gone before the next one starts, as in a run of battles.
    state.PauseTiming();
    if (last) {
      rt.Destroy(last);
      rt.Frame(1.0f / 60);
    }
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const double c0 = processCpuMs();
    StartParts parts;
    DestructibleSpriteShape* g = newSplineGround(rt, seed++, &parts);
    ms.push_back(since(t0));
    cpu.push_back(processCpuMs() - c0);
    atLoad.push_back(parts.load);
    atFirst.push_back(parts.firstFrame);
    atStep.push_back(parts.step);
    state.PauseTiming();
    last = g->gameObject();
    state.counters["picture_px"] = double(g->tex->width()) * g->tex->height();
    state.counters["lanes"] = Parallel::Lanes();  // threads the picture is painted and tidied on
    state.ResumeTiming();
  }
  state.counters["median_ms"] = median(ms);
}

// The picture of a battle's spline ground painted from its baked shape, against the reference
// painting of the same shape, one after the other (each first every other time). The fast one
// paints into the run's kept picture, as a battle does; the reference into fresh memory.
void BM_PaintSplineGroundPicture(benchmark::State& state) {
  Runtime rt;
  DestructibleSpriteShape* g = newSplineGround(rt, 3);
  const SpriteShapeController* c = g->gameObject()->GetComponent<SpriteShapeController>();
  const BakedShape shape = c->bakedShape();
  const SpriteShapeProfilePtr look = c->profile;
  rt.Destroy(g->gameObject());
  rt.Frame(1.0f / 60);  // its picture is free again
  std::vector<double>& fast = gMs["paint picture"];
  std::vector<double>& slow = gMs["paint picture, reference"];
  std::vector<double>& ratio = gMs["paint picture, reference / fast"];
  int k = 0;
  for (auto _ : state) {
    double a = 0, b = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const auto t0 = Clock::now();
      if ((turn + k) % 2 == 0) {
        benchmark::DoNotOptimize(PaintShapePicture(shape, *look).get());
        a = since(t0);
      } else {
        benchmark::DoNotOptimize(ref::PaintShapePicture(shape, *look).get());
        b = since(t0);
      }
    }
    ++k;
    fast.push_back(a);
    slow.push_back(b);
    ratio.push_back(b / a);
  }
  state.counters["ratio_median"] = median(ratio);
}

// A point on the surface of a destructible ground: the top solid pixel of a random column.
Vec2 surfacePoint(const DestructibleSprite& d, Vec2 boxCentre, std::mt19937& rng) {
  const BinaryImage& b = d.binaryImageView();
  std::uniform_int_distribution<int> col(60, b.x - 60);
  for (;;) {
    const int c = col(rng);
    for (int r = b.y - 1; r >= 0; --r)
      if (b.Get(c, r))
        return Vec2{boxCentre.x + (static_cast<float>(c) + 0.5f) / 100 - d.xBounds,
                    boxCentre.y + (static_cast<float>(r) + 0.5f) / 100 - d.yBounds};
  }
}

// Both grounds side by side, one crater on each in turn at the same pixel, so a drift in the
// machine's speed touches both alike; the ratio is taken crater by crater.
struct Pair {
  DestructibleSprite* spline = nullptr;
  DestructibleSprite* bitmap = nullptr;
  Vec2 splineBox, bitmapBox;
};

Pair freshPair(Runtime& rt, uint64_t seed) {
  Pair p;
  DestructibleSpriteShape* shape = newSplineGround(rt, seed);
  p.spline = shape;
  p.splineBox = shape->gameObject()->GetComponent<SpriteShapeRenderer>()->bounds().center.xy();
  // The same picture as a plain sprite, 100 units to the right.
  p.bitmapBox = p.splineBox + Vec2{100, 0};
  GameObject* o = rt.CreateObject("BitmapGround");
  o->transform().SetPosition(Vec3{p.bitmapBox, 0});
  o->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(shape->tex->Copy());
  auto* d = o->AddComponent<DestructibleSprite>();
  rt.Frame(1.0f / 60);
  d->ApplyDamage(Vec2{1e4f, 1e4f}, 1);  // its first collider: the whole outline, as the shape has
  rt.Service<PhysicsWorld>().FixedStep(0.02f);
  p.bitmap = d;
  return p;
}

void BM_CratersSplineAgainstBitmap(benchmark::State& state) {
  Runtime rt;
  std::mt19937 rng(99);
  uint64_t seed = 7;
  Pair p = freshPair(rt, seed++);
  std::vector<double>& spline = gMs["crater, spline ground"];
  std::vector<double>& bitmap = gMs["crater, bitmap ground"];
  std::vector<double>& ratio = gMs["ratio"];
  std::vector<double>& physics = gMs["physics step, per ground"];
  std::vector<double>& lump = gMs["crater breaking off a lump"];
  auto pieces = [&rt] {
    int n = 0;
    for (const auto& o : rt.objects()) n += o->name == "DestructibleSpritePiece" && !o->destroyRequested();
    return n;
  };
  int k = 0;
  bool renew = false;
  for (auto _ : state) {
    state.PauseTiming();
    if (++k % 100 == 0 || renew) {
      for (const auto& o : rt.objects())
        if (o->name == "DestructibleSpritePiece") rt.Destroy(o.get());
      rt.Destroy(p.spline->gameObject());
      rt.Destroy(p.bitmap->gameObject());
      rt.Frame(1.0f / 60);
      p = freshPair(rt, seed++);
      renew = false;
    }
    const int piecesBefore = pieces();
    const Vec2 at = surfacePoint(*p.spline, p.splineBox, rng);
    state.ResumeTiming();
    // Each goes first every other time, so neither always meets a cold cache.
    double a = 0, b = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const auto t0 = Clock::now();
      if ((turn + k) % 2 == 0) {
        p.spline->ApplyDamage(at, kRadius);
        a = since(t0);
      } else {
        p.bitmap->ApplyDamage(at - p.splineBox + p.bitmapBox, kRadius);
        b = since(t0);
      }
    }
    state.PauseTiming();
    if (pieces() != piecesBefore) {
      // The spline ground let a lump fall, the bitmap ground (which keeps its lumps, as the
      // battle's bitmap grounds do) did not: timed apart, and the two start afresh, so that the
      // pairs always compare craters on the same solid.
      lump.push_back(a);
      renew = true;
    } else {
      spline.push_back(a);
      bitmap.push_back(b);
      ratio.push_back(a / b);
    }
    const auto p0 = Clock::now();
    rt.Service<PhysicsWorld>().FixedStep(0.02f);  // the chains both craters changed, rebuilt
    physics.push_back(since(p0) / 2);
    state.ResumeTiming();
  }
  state.counters["ratio_median"] = median(ratio);
}

BENCHMARK(BM_NewSplineGround)->Iterations(hf::bench::Count(15))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintSplineGroundPicture)->Iterations(hf::bench::Count(30))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CratersSplineAgainstBitmap)->Iterations(hf::bench::Count(300))->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [name, v] : gMs)
    std::printf("%-24s median %8.3f ms over %zu\n", name.c_str(), median(v), v.size());
  std::printf("crater on a spline ground / on a bitmap ground of the same size, median of the pairs: %.2f\n",
              median(gMs["ratio"]));
  return 0;
}
