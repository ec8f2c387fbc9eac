#pragma once
// Routines: C++20 coroutines that wait across frames with `co_await Wait(seconds)`.
//
//   Routine Component::Action() { ...; co_await Wait(2.0f); ...; }
//   StartRoutine(Action());
#include <coroutine>
#include <exception>
#include <memory>

namespace hf {

class Component;
struct RoutineSlot;

class Routine {
 public:
  struct promise_type {
    RoutineSlot* slot = nullptr;
    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

// One running routine, owned by its component.
struct RoutineSlot {
  Routine::Handle handle;
  Component* owner = nullptr;
  bool stopped = false;
  bool running = false;  // inside resume(): must not be destroyed from within
  std::weak_ptr<RoutineSlot> self;
  bool done() const { return !handle || handle.done(); }
  // Resumes once; destroys the frame when it finished or was stopped meanwhile.
  void Resume();
  void Destroy();
};

// Suspends the routine for `seconds` of game time. Wait(0) resumes at the next due-call pass.
struct Wait {
  float seconds;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

}  // namespace hf
