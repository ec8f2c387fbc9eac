// Work spread over the kept threads: every part runs once, the call returns only when all have,
// and callers on several threads at once (the battle tests run battles side by side) each get
// all of their own parts done.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/parallel.h"

namespace hf {
namespace {

TEST(Parallel, EveryPartRunsOnceAndIsDoneWhenTheCallReturns) {
  Parallel::Start();
  EXPECT_GE(Parallel::Lanes(), 1);
  EXPECT_LE(Parallel::Lanes(), 4);
  for (int parts : {0, 1, 2, 5, 69, 300}) {
    std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
    Parallel::For(parts, [&](int k) {
      // Long enough parts that more than one thread takes some.
      volatile int spin = 0;
      for (int i = 0; i < 2000; ++i) spin = spin + i;
      runs[static_cast<size_t>(k)].fetch_add(1);
    });
    for (int k = 0; k < parts; ++k)
      ASSERT_EQ(runs[static_cast<size_t>(k)].load(), 1) << parts << " parts, part " << k;
  }
}

TEST(Parallel, CallersOnSeveralThreadsEachGetAllTheirParts) {
  constexpr int kCallers = 6, kCalls = 40, kParts = 17;
  std::vector<std::thread> callers;
  std::atomic<int> wrong{0};
  for (int c = 0; c < kCallers; ++c)
    callers.emplace_back([&wrong] {
      for (int call = 0; call < kCalls; ++call) {
        std::vector<int> runs(kParts, 0);  // each part writes only its own entry
        Parallel::For(kParts, [&](int k) { ++runs[static_cast<size_t>(k)]; });
        for (int n : runs) wrong += n != 1;
      }
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace hf
