// The runtime's own cost of one frame: 1,000 active components that each do a little work.
#include <benchmark/benchmark.h>

#include "bench_once.h"
#include "platform/core/runtime.h"

namespace {

class Busy : public hf::Component {
 public:
  float acc = 0;
  void OnFrame() override { acc += hf::Time::DeltaTime() * 0.5f; }
};

void BM_FrameWith1000Components(benchmark::State& state) {
  hf::Runtime rt;
  for (int i = 0; i < 1000; ++i) {
    hf::GameObject* o = rt.CreateObject("busy");
    o->AddComponent<Busy>();
  }
  rt.Frame(1.0f / 60.0f);  // starts everything
  for (auto _ : state) rt.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Components)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(hf::bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
