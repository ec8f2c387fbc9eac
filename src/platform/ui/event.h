#pragma once
// An event: a list of bound actions, called in the order they were bound. Invoking works on a
// copy of the list, so an action may bind, clear or invoke again without upsetting the call.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace hf {

class Event {
 public:
  void AddListener(std::function<void()> f) {
    if (f) listeners_.push_back(std::move(f));
  }
  void Invoke() const {
    const auto copy = listeners_;
    for (const auto& f : copy) f();
  }
  void Clear() { listeners_.clear(); }
  void RemoveAllListeners() { Clear(); }
  size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

template <class T>
class EventOf {
 public:
  void AddListener(std::function<void(T)> f) {
    if (f) listeners_.push_back(std::move(f));
  }
  void Invoke(T value) const {
    const auto copy = listeners_;
    for (const auto& f : copy) f(value);
  }
  void Clear() { listeners_.clear(); }
  void RemoveAllListeners() { Clear(); }
  size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

 private:
  std::vector<std::function<void(T)>> listeners_;
};

}  // namespace hf
