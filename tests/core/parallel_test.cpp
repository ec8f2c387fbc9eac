// Work spread over the kept threads: every part runs once, the call returns only when all have,
// and callers on several threads at once (the battle tests run battles side by side) each get
// all of their own parts done; a process made by fork() while the pool is busy gets a pool of
// its own instead of one with no threads behind it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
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

// The pool's threads are busy on another caller's parts (so its lock and condition variable are
// in use) when this thread forks. The child has only the forking thread; its For must still run
// every part and return, not wait for the parent's threads. The child runs only that, and a
// deadline turns a hang into a failure.
TEST(Parallel, AForkedChildMakesAPoolOfItsOwn) {
  Parallel::Start();
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0};
  std::thread busy([&] {
    while (!stop.load()) {
      Parallel::For(64, [](int) {
        volatile int spin = 0;
        for (int i = 0; i < 20000; ++i) spin = spin + i;
      });
      calls.fetch_add(1);
    }
  });
  while (calls.load() < 3) std::this_thread::yield();

  // A few forks at different moments of the busy caller's work, each child checked in turn.
  std::vector<pid_t> children;
  for (int fork = 0; fork < 20; ++fork) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int sum = 0;
      for (int round = 0; round < 20; ++round) {
        std::vector<int> runs(33, 0);
        Parallel::For(33, [&](int k) { ++runs[static_cast<size_t>(k)]; });
        for (int n : runs) sum += n;
      }
      ::_exit(sum == 20 * 33 && Parallel::Lanes() >= 1 ? 0 : 1);
    }
    children.push_back(pid);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  stop = true;
  busy.join();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (pid_t pid : children) {
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "a forked child hung in Parallel::For";
      continue;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
}

}  // namespace
}  // namespace hf
