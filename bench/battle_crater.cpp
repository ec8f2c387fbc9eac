// A crater on the real battle ground, end to end: the grassland picture (4400 x 1000 pixels) as
// the battle shows it, seven tank-sized bodies resting on it, and each crater timed from
// ApplyDamage through the physics step that follows (the collider's shapes are brought up to date
// at the start of that step), with the world left to settle between craters as between a
// battle's shots. Two paths in the same run, on the same crater sequence:
//   local  — the game's own: only the changed chains and fill tiles are made again;
//   whole  — the ground's shapes made again from nothing after every crater (its collider is
//            emptied first), as a ground that rebuilds everything would.
// Printed after the table: medians per stage (ApplyDamage, shapes, step) and the ratio of the two
// paths' end-to-end medians, plus a plain step with nothing changed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "art/ground_art.h"
#include "bench_once.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "terrain/destructible_sprite.h"

namespace {

using namespace hf;
using Clock = std::chrono::steady_clock;

constexpr int kRadius = 45;  // a shell's crater
constexpr float kGroundY = -3;
constexpr int kCraters = 60;  // per ground; a fresh ground after that
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 50;  // one second; a resting body sleeps after half of that

double Us(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}
double Median(const std::vector<double>& v) { return Quantile(v, 0.5); }

struct Battle {
  Runtime rt;
  GameObject* ground = nullptr;
  DestructibleSprite* ds = nullptr;
  PolygonCollider2D* poly = nullptr;
  std::mt19937 rng{2024};

  Battle() {
    const GroundArt::Look& g = GroundArt::Get(0);
    ground = rt.CreateObject("Ground");
    ground->tag = "Ground";
    ground->transform().SetPosition(Vec3{0, kGroundY, 0});
    ground->AddComponent<SpriteRenderer>()->sprite =
        Sprite::Create(GroundArt::PaintGround(0), Rect{0, 0, GroundArt::kWidth, GroundArt::kHeight},
                       Vec2{0.5f, 0.5f}, GroundArt::kPixelsPerUnit);
    poly = ground->AddComponent<PolygonCollider2D>();
    poly->SetPathCount(1);
    poly->SetPath(0, g.outline);
    poly->SetMaterial(PhysicsMaterial{0.9f, 0});
    ds = ground->AddComponent<DestructibleSprite>();
    for (int k = 0; k < 7; ++k) {
      const float x = -18.0f + 6.0f * static_cast<float>(k);
      GameObject* t = rt.CreateObject("Tank");
      t->transform().SetPosition(Vec3{x, kGroundY + GroundArt::SurfaceY(0, x) + 0.4f, 0});
      auto* rb = t->AddComponent<Rigidbody2D>();
      rb->SetMass(4);
      rb->SetAngularDamping(2);
      auto* box = t->AddComponent<BoxCollider2D>();
      box->SetSize(Vec2{0.96f, 0.46f});
      box->SetMaterial(PhysicsMaterial{0.9f, 0});
    }
    rt.RunFrames(1, 1.0f / 60.0f);
    // The first crater also brings the picture in line with the tidied bits; keep it out.
    ds->ApplyDamage({1e4f, 1e4f}, 1);
    rt.RunFrames(hf::bench::Count(150), kStep);  // settle
  }

  // A point on the surface as it is now, away from the tanks.
  Vec2 Target() {
    const BinaryImage& b = ds->binaryImageView();
    for (;;) {
      const int c = 200 + static_cast<int>(rng() % static_cast<unsigned>(b.x - 400));
      int r = b.y - 1;
      while (r > 0 && !b.Get(c, r)) --r;
      if (r <= kRadius) continue;
      return {static_cast<float>(c) / 100.0f - GroundArt::kHalfWidth + 0.005f,
              static_cast<float>(r) / 100.0f - GroundArt::kHalfHeight + kGroundY};
    }
  }
};

struct Times {
  std::vector<double> damage, shapes, step, total;
  long chainsMade = 0, chainsKept = 0, tilesMade = 0, fillMade = 0;
};
Times gLocal, gWhole;
std::vector<double> gPlain;

void Run(benchmark::State& state, bool whole) {
  auto battle = std::make_unique<Battle>();
  Times& out = whole ? gWhole : gLocal;
  int n = 0;
  for (auto _ : state) {
    if (n++ % kCraters == 0 && n > 1) {
      state.PauseTiming();
      battle = std::make_unique<Battle>();
      state.ResumeTiming();
    }
    Battle& b = *battle;
    PhysicsWorld& world = b.rt.Service<PhysicsWorld>();
    state.PauseTiming();
    const Vec2 at = b.Target();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    if (whole) {
      b.poly->SetPathCount(0);
      world.Sync();
    }
    b.ds->ApplyDamage(at, kRadius);
    const auto t1 = Clock::now();
    world.Sync();
    const auto t2 = Clock::now();
    world.FixedStep(kStep);
    const auto t3 = Clock::now();
    const auto& st = b.poly->staticBuildStats();
    out.chainsMade += st.chainsMade;
    out.chainsKept += st.chainsKept;
    out.tilesMade += st.tilesMade;
    out.fillMade += st.fillPieces;
    out.damage.push_back(Us(t0, t1));
    out.shapes.push_back(Us(t1, t2));
    out.step.push_back(Us(t2, t3));
    out.total.push_back(Us(t0, t3));
    // A battle's shots come seconds apart: what the crater woke settles (and falls asleep) before
    // the next one, as it would in play.
    state.PauseTiming();
    for (int k = 0; k < kSettleSteps; ++k) world.FixedStep(kStep);
    if (!whole) {
      for (int k = 0; k < 3; ++k) {
        const auto p0 = Clock::now();
        world.FixedStep(kStep);
        gPlain.push_back(Us(p0, Clock::now()));
      }
    }
    state.ResumeTiming();
  }
}

void BM_CraterOnBattleGroundLocal(benchmark::State& state) { Run(state, false); }
void BM_CraterOnBattleGroundWhole(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_CraterOnBattleGroundLocal)->Iterations(hf::bench::Count(360))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraterOnBattleGroundWhole)->Iterations(hf::bench::Count(360))->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nCrater (r=%d) on the 4400x1000 battle ground with 7 resting tanks, medians in us:\n", kRadius);
  for (auto [name, t] : {std::pair{"local", &gLocal}, std::pair{"whole", &gWhole}}) {
    if (t->total.empty()) continue;
    const double n = static_cast<double>(t->total.size());
    std::printf(
        "  %-5s ApplyDamage %7.1f   shapes %7.1f   step %7.1f   end to end %7.1f"
        "   (per crater: chains made %.1f, kept %.1f; fill tiles made %.1f, pieces %.1f)\n",
        name, Median(t->damage), Median(t->shapes), Median(t->step), Median(t->total), t->chainsMade / n,
        t->chainsKept / n, t->tilesMade / n, t->fillMade / n);
  }
  // On a busy machine the fastest tenth shows the work itself better than the median.
  for (auto [name, t] : {std::pair{"local", &gLocal}, std::pair{"whole", &gWhole}})
    if (!t->total.empty())
      std::printf("  %-5s 10th percentile: ApplyDamage %7.1f   shapes %7.1f   step %7.1f   end to end %7.1f\n",
                  name, Quantile(t->damage, 0.1), Quantile(t->shapes, 0.1), Quantile(t->step, 0.1),
                  Quantile(t->total, 0.1));
  if (!gLocal.total.empty() && !gWhole.total.empty())
    std::printf("  whole / local end to end: %.1fx\n", Median(gWhole.total) / Median(gLocal.total));
  if (!gPlain.empty()) std::printf("  plain step, nothing changed: %.1f us\n", Median(gPlain));
  return 0;
}
