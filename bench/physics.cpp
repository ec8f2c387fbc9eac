// Replacing the paths of a static ground collider (about 2,000 points in 20 paths) with four
// bodies resting on it: what one crater costs the physics.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_once.h"
#include "platform/core/runtime.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace {

using hf::Vec2;

// 20 hills side by side, each a closed outline of 100 points along a wavy top. `shift` slides
// the top's sample points along the same curve: every path changes, the ground under the
// bodies stays where it was.
std::vector<std::vector<Vec2>> Hills(float shift) {
  std::vector<std::vector<Vec2>> paths;
  for (int h = 0; h < 20; ++h) {
    const float x0 = -50.0f + 5.0f * h;
    std::vector<Vec2> p;
    for (int i = 0; i <= 96; ++i) {
      const float u = (i == 0 || i == 96) ? static_cast<float>(i) : static_cast<float>(i) + shift;
      const float x = x0 + 4.8f * u / 96.0f;
      p.push_back({x, 0.05f * std::sin(0.7f * x)});
    }
    p.push_back({x0 + 4.8f, -3});
    p.push_back({x0 + 2.4f, -4});
    p.push_back({x0, -3});
    paths.push_back(std::move(p));
  }
  return paths;
}

struct Scene {
  hf::Runtime rt;
  hf::PolygonCollider2D* ground = nullptr;
  std::vector<std::vector<Vec2>> sets[2] = {Hills(0), Hills(0.5f)};
  std::vector<hf::Rigidbody2D*> bodies;

  Scene() {
    hf::GameObject* g = rt.CreateObject("Ground");
    ground = g->AddComponent<hf::PolygonCollider2D>();
    Set(0);
    for (float x : {-37.5f, -12.5f, 12.5f, 37.5f}) {
      hf::GameObject* b = rt.CreateObject("Tank");
      b->transform().SetPosition({x, 0.6f, 0});
      bodies.push_back(b->AddComponent<hf::Rigidbody2D>());
      b->AddComponent<hf::BoxCollider2D>()->SetSize({1.5f, 0.8f});
    }
    rt.RunFrames(150, 0.02f);  // settle and fall asleep
  }
  void Set(int k) {
    ground->SetPathCount(static_cast<int>(sets[k].size()));
    for (size_t i = 0; i < sets[k].size(); ++i) ground->SetPath(static_cast<int>(i), sets[k][i]);
  }
};

// Largest move of a resting body since `before`.
float Drift(const Scene& s, const std::vector<float>& before) {
  float d = 0;
  for (size_t i = 0; i < s.bodies.size(); ++i)
    d = std::max(d, std::fabs(s.bodies[i]->gameObject()->transform().position().y - before[i]));
  return d;
}

std::vector<float> Heights(const Scene& s) {
  std::vector<float> h;
  for (auto* b : s.bodies) h.push_back(b->gameObject()->transform().position().y);
  return h;
}

// What a crater does: the tracer hands back all 20 paths, one of them changed. Timed: setting the
// paths and bringing the Box2D shapes up to date; the physics step between craters is not timed.
void BM_CraterReplacesGroundPaths(benchmark::State& state) {
  Scene s;
  auto& world = s.rt.Service<hf::PhysicsWorld>();
  const auto before = Heights(s);
  std::vector<std::vector<Vec2>> paths = s.sets[0];
  int k = 1;
  for (auto _ : state) {
    paths[7] = s.sets[k][7];
    s.ground->SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) s.ground->SetPath(static_cast<int>(i), paths[i]);
    world.Sync();
    state.PauseTiming();
    s.rt.Frame(0.02f);
    state.ResumeTiming();
    k ^= 1;
  }
  state.counters["max_drift_mm"] = 1000 * Drift(s, before);
}
BENCHMARK(BM_CraterReplacesGroundPaths)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(hf::bench::Count(9))
    ->ReportAggregatesOnly(true);

// Every one of the 20 paths replaced by a different one: 2,000 chain edges out, 2,000 in.
void BM_AllGroundPathsChange(benchmark::State& state) {
  Scene s;
  auto& world = s.rt.Service<hf::PhysicsWorld>();
  const auto before = Heights(s);
  int k = 1;
  for (auto _ : state) {
    s.Set(k);
    world.Sync();
    state.PauseTiming();
    s.rt.Frame(0.02f);
    state.ResumeTiming();
    k ^= 1;
  }
  state.counters["max_drift_mm"] = 1000 * Drift(s, before);
}
BENCHMARK(BM_AllGroundPathsChange)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(hf::bench::Count(9))
    ->ReportAggregatesOnly(true);

// The physics step right after a change of every path (Box2D pairs up the 2,000 new edges).
void BM_StepAfterAllGroundPathsChange(benchmark::State& state) {
  Scene s;
  auto& world = s.rt.Service<hf::PhysicsWorld>();
  int k = 1;
  for (auto _ : state) {
    state.PauseTiming();
    s.Set(k);
    world.Sync();
    state.ResumeTiming();
    s.rt.Frame(0.02f);
    k ^= 1;
  }
}
BENCHMARK(BM_StepAfterAllGroundPathsChange)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(hf::bench::Count(9))
    ->ReportAggregatesOnly(true);

}  // namespace
