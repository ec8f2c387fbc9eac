#include "platform/core/parallel.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace hf::Parallel {

namespace {

constexpr int kMaxLanes = 4;

// One call of For. Workers hold it by a shared pointer: one that wakes late, after the call has
// returned and another begun, finds every part of this one taken and leaves it alone.
struct Job {
  const std::function<void(int)>* part = nullptr;
  int parts = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};

  // Takes parts until none is left.
  void Work() {
    for (int k = next.fetch_add(1); k < parts; k = next.fetch_add(1)) {
      (*part)(k);
      if (done.fetch_add(1) + 1 == parts) done.notify_all();
    }
  }
};

class Pool {
 public:
  Pool() {
    int want = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxLanes);
    // HF_THREADS=N works on at most N lanes: a check that the count of threads changes no result.
    if (const char* cap = std::getenv("HF_THREADS"); cap && std::atoi(cap) >= 1)
      want = std::min(want, std::atoi(cap));
    for (int i = 1; i < want; ++i) {
      try {
        threads_.emplace_back([this] { Serve(); });
      } catch (const std::system_error&) {
        break;  // no more threads to be had: work with those there are
      }
    }
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  int lanes() const { return static_cast<int>(threads_.size()) + 1; }

  void Run(int parts, const std::function<void(int)>& part) {
    auto job = std::make_shared<Job>();
    job->part = &part;
    job->parts = parts;
    {
      std::lock_guard<std::mutex> hold(lock_);
      job_ = job;
      ++generation_;
    }
    wake_.notify_all();
    job->Work();
    for (int d = job->done.load(); d < parts; d = job->done.load()) job->done.wait(d);
    std::lock_guard<std::mutex> hold(lock_);
    if (job_ == job) job_.reset();
  }

 private:
  void Serve() {
    unsigned seen = 0;
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        job = job_;
      }
      if (job) job->Work();
    }
  }

  std::vector<std::thread> threads_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::shared_ptr<Job> job_;
  unsigned generation_ = 0;
  bool stop_ = false;
};

// The pool of this process. A process made by fork() has only the thread that called it: the
// pool it inherits has no threads behind it, and its lock and condition variable are as some
// other thread left them. The child therefore forgets that pool (it cannot be taken down: its
// threads are not there to join) and makes a new one the first time it needs one.
std::mutex madeLock;        // held while the pool is made, and across a fork
Pool* pool = nullptr;       // made on first use
Pool* forgotten = nullptr;  // a pool inherited by fork(), kept only so it is still reachable

void BeforeFork() { madeLock.lock(); }
void AfterForkInParent() { madeLock.unlock(); }
void AfterForkInChild() {
  forgotten = pool;
  pool = nullptr;
  madeLock.unlock();  // the calling thread held it across the fork, and is the child's one thread
}

// Takes the pool down at the end of the run (its threads joined), in the process that made it.
struct PoolOwner {
  PoolOwner() { ::pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild); }
  ~PoolOwner() {
    std::lock_guard<std::mutex> hold(madeLock);
    delete pool;
    pool = nullptr;
  }
};

Pool& ThePool() {
  static PoolOwner owner;
  std::lock_guard<std::mutex> hold(madeLock);
  if (!pool) pool = new Pool;
  return *pool;
}

}  // namespace

int Lanes() { return ThePool().lanes(); }

void Start() { ThePool(); }

void For(int parts, const std::function<void(int)>& part) {
  if (parts <= 0) return;
  if (parts == 1 || ThePool().lanes() == 1) {
    for (int k = 0; k < parts; ++k) part(k);
    return;
  }
  ThePool().Run(parts, part);
}

}  // namespace hf::Parallel
