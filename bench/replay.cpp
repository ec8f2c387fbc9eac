// Re-simulating a recorded battle from its replay, as a resume does before it goes on live: a
// 7-tank autoplay battle of over three minutes (seed 18), recorded once, played back from
// its first frame to its last without drawing. Reported: the battle's frames, the seconds to play
// them and the same per five minutes of play (18000 frames). Goal: under 1 s for five minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/autoplay_pilot.h"
#include "app/battle_replay.h"
#include "app/replay_file.h"
#include "bench_once.h"
#include "frontend/scene_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"
#include "platform/input/input_system.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/ui_system.h"
#include "scenes/scenes.h"

namespace hf {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr long kFiveMinutes = 5 * 60 * 60;

// The services the app gives a run, in its order, and the game's scenes.
void Prepare(Runtime& rt) {
  rt.logs().SetCapture(false);
  rt.Service<InputSystem>().SetPollSdl(false);
  AudioSystem::SetSilent(true);
  rt.Service<AudioSystem>();
  rt.Service<UiSystem>();
  rt.Service<BattleReplay>();
  RegisterScenes(rt);
}

// The battle, played by the pilot and recorded; its replay's text.
const Replay& Recorded() {
  static const Replay replay = [] {
    SettingsStore::ConfigureInMemory();
    const auto folder = std::filesystem::temp_directory_path() / "hf-bench-replay";
    std::filesystem::remove_all(folder);
    std::string text;
    {
      Runtime rt;
      rt.random().Seed(18);
      Prepare(rt);
      rt.Service<BattleReplay>().RecordInto(folder);
      AutoplayPilot pilot(rt, 1, 18);
      Replay setup;
      setup.setup.map = 3;
      setup.setup.tanks = 7;
      BattleReplay::Start(rt, setup);
      rt.LoadSceneNow(kBattleScene);
      for (int f = 0; f < 40000 && rt.currentScene() == kBattleScene; ++f) rt.Frame(kDt);
    }
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(e.path(), std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);
    return *ParseReplay(text).replay;
  }();
  return replay;
}

void BM_ReplayBattle(benchmark::State& state) {
  const Replay& replay = Recorded();
  long frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    Runtime rt;
    Prepare(rt);
    BattleReplay& player = rt.Service<BattleReplay>();
    player.Play(replay);
    const auto t0 = std::chrono::steady_clock::now();
    BattleReplay::Start(rt, replay);
    rt.LoadSceneNow(kBattleScene);
    BattleReplay::AfterLoad(rt, replay);
    for (long f = 0; f < replay.saved; ++f) rt.Frame(kDt);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    frames = replay.saved;
    if (rt.currentScene() == kBattleScene) state.SkipWithError("the replayed battle did not end");
    state.SetIterationTime(seconds);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["s_per_5min"] = seconds * static_cast<double>(kFiveMinutes) / static_cast<double>(frames);
}
BENCHMARK(BM_ReplayBattle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Count(5));

}  // namespace
}  // namespace hf
