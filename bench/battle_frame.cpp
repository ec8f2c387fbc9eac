// The real battle scene, as the game builds it: a 7-tank battle drawn by the software renderer at
// 1280 x 720 with every layer (sky, hills, clouds, the ground, tanks, bars, the interface), and
// the first frame of a battle (the frame that starts its ground and tanks). Goals: a drawn frame
// within 5 ms, a first frame within 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "battle/game.h"
#include "bench_once.h"
#include "frontend/data_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/render/display.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"

namespace hf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBattleScene = 1;

// A runtime with the game's scenes and the services the app gives them (input not polled, sound
// silent), its settings on `tanks` tanks.
struct Session {
  Runtime rt;
  explicit Session(int tanks, int map = 0) {
    rt.logs().SetCapture(false);
    rt.Service<InputSystem>().SetPollSdl(false);
    AudioSystem::SetSilent(true);
    rt.Service<AudioSystem>();
    RegisterScenes(rt);
    Runtime::BuildScope scope(rt);
    auto* dm = rt.CreateObject("DataManager")->AddComponent<DataManager>();
    dm->playerNum = tanks;
    dm->mapNum = map;
  }
};

// The scene load and the first frame after it, each timed on its own (manual time: the frame).
// The run's first battle on each map (its ground painted, its bits tidied, in fresh memory) is
// reported on its own too: a later battle on the same map reuses that work or that memory.
// Registered first, so that it is the run's first. The argument is the map: 0 a painted ground,
// 3 a spline-shaped one (baked at its first frame).
void BM_BattleFirstFrame(benchmark::State& state) {
  static bool firstOfRun[8] = {true, true, true, true, true, true, true, true};
  const int map = static_cast<int>(state.range(0));
  Session g(7, map);
  double loadMs = 0;
  for (auto _ : state) {
    // The battle before ends as the results screen ends it: its controller, kept across loads,
    // goes, so the new battle's own controller takes over and shows its ground.
    state.PauseTiming();
    if (Game::instance) g.rt.Destroy(Game::instance->gameObject());
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    g.rt.LoadSceneNow(kBattleScene);
    const auto t1 = std::chrono::steady_clock::now();
    g.rt.Frame(kDt);
    const auto t2 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    loadMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    if (firstOfRun[map]) {
      firstOfRun[map] = false;
      state.counters["run_first_load_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
      state.counters["run_first_frame_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
  }
  state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattleFirstFrame)
    ->Arg(0)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Count(20))
    ->Repetitions(bench::Count(3))
    ->ReportAggregatesOnly(true);

void BM_DrawBattleScene(benchmark::State& state) {
  Session g(7);
  auto display = Display::Open({.offscreen = true, .width = 1280, .height = 720});
  if (!display) {
    state.SkipWithError("no offscreen display");
    return;
  }
  g.rt.Service<UiSystem>().AttachTo(*display);
  g.rt.LoadSceneNow(kBattleScene);
  g.rt.RunFrames(bench::Count(150), kDt);  // the tanks fall onto the ground and the first turn starts
  display->DrawFrame(g.rt);                // first drawing: GPU copies and text textures are made
  if (const char* shot = std::getenv("HF_BENCH_SCREENSHOT")) display->SaveScreenshot(shot);
  for (auto _ : state) {
    display->DrawFrame(g.rt);
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = display->lastDrawCount();
}
BENCHMARK(BM_DrawBattleScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace hf
