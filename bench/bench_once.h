#pragma once
// Counts the benchmarks ask for, as written for a measurement, or one of each when HF_BENCH_ONCE
// is set: the test command runs every benchmark that way (with --benchmark_min_time=0), in
// seconds, so a benchmark that no longer builds or runs fails the suite.
#include <cstdlib>

namespace hf::bench {

inline bool Once() {
  static const bool once = std::getenv("HF_BENCH_ONCE") != nullptr;
  return once;
}

// Iterations or repetitions: `n` for a measurement, 1 for the run that only checks it works.
inline int Count(int n) { return Once() ? 1 : n; }

}  // namespace hf::bench
