#pragma once
// Delayed calls in game time, each tied to the life of an object.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "platform/core/ref.h"

namespace hf {

class Scheduler {
 public:
  // Runs `fn` once game time reaches `due`, unless `owner` has died by then (nullptr: no owner).
  void At(double due, std::shared_ptr<LifeToken> owner, std::function<void()> fn);
  // Runs every call due at `now`, in due order (ties in the order they were made). Calls made
  // during this pass wait for the next one.
  void RunDue(double now);
  void Clear();
  size_t pending() const { return heap_.size(); }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    std::shared_ptr<LifeToken> owner;
    std::function<void()> fn;
  };
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
  uint64_t nextSeq_ = 0;
};

}  // namespace hf
