#include "platform/core/scheduler.h"

namespace hf {

namespace {
// Frame times are sums of 1/60; a call due "now" must not slip a frame on rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

void Scheduler::At(double due, std::shared_ptr<LifeToken> owner, std::function<void()> fn) {
  heap_.push(Entry{due, nextSeq_++, std::move(owner), std::move(fn)});
}

void Scheduler::RunDue(double now) {
  const uint64_t limit = nextSeq_;
  std::vector<Entry> later;  // made during this pass; kept for the next
  while (!heap_.empty() && heap_.top().due <= now + kDueSlack) {
    Entry e = heap_.top();
    heap_.pop();
    if (e.seq >= limit) {
      later.push_back(std::move(e));
      continue;
    }
    if (e.owner && !e.owner->alive) continue;
    e.fn();
  }
  for (auto& e : later) heap_.push(std::move(e));
}

void Scheduler::Clear() { heap_ = {}; }

}  // namespace hf
