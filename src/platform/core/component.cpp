/*
 * Gives a component access to its owner's services and runs its routines, which are coroutines
 * held in shared slots. StartRoutine wraps the coroutine in a slot and resumes it up to its first
 * wait; Wait then hands the scheduler a callback that holds the slot and resumes it later. Resume
 * destroys the coroutine once it has finished or was stopped.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/routine.h"
#include "platform/core/runtime.h"

namespace hf {

Component::~Component() { StopAllRoutines(); }

Transform* Component::transform() const { return &owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }
const std::shared_ptr<LifeToken>& Component::lifeToken() const { return owner_->lifeToken(); }

bool Component::isActiveAndEnabled() const { return enabled && owner_->activeInHierarchy(); }

void Component::Invoke(std::function<void()> fn, float delaySeconds) {
  Runtime& rt = runtime();
  rt.scheduler().At(rt.clock().time + delaySeconds, lifeToken(), std::move(fn));
}

void Component::StartRoutine(Routine routine) {
  // From here the slot, not the Routine, must destroy the coroutine.
  Routine::Handle h = routine.release();
  if (!h) return;
  // Finished routines are forgotten here, so the list stays short.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineSlot>& s) { return s->done() && !s->running; }),
                  routines_.end());
  auto slot = std::make_shared<RoutineSlot>();
  slot->handle = h;
  slot->owner = this;
  slot->self = slot;
  h.promise().slot = slot.get();
  // Listed before the first resume, so that a routine which calls StopAllRoutines in its opening
  // stretch is found too.
  routines_.push_back(slot);
  slot->Resume();
}

void Component::StopAllRoutines() {
  for (auto& s : routines_) {
    s->stopped = true;
    // A coroutine cannot be destroyed while it executes. One that stops itself is only marked
    // here, and Resume destroys it when control comes back.
    if (!s->running) s->Destroy();
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineSlot>& s) { return !s->running; }),
                  routines_.end());
}

int Component::runningRoutineCount() const {
  int n = 0;
  for (auto& s : routines_)
    if (!s->stopped && !s->done()) ++n;
  return n;
}

// ---------------------------------------------------------------- routines

void RoutineSlot::Resume() {
  if (stopped || done()) return;
  running = true;
  handle.resume();
  running = false;
  if (stopped || handle.done()) Destroy();
}

void RoutineSlot::Destroy() {
  if (handle) {
    Routine::Handle h = handle;
    // Cleared before the destroy, so a second Destroy, even one reached from the coroutine's own
    // locals, finds nothing to do.
    handle = {};
    h.destroy();
  }
}

void Wait::await_suspend(Routine::Handle h) {
  RoutineSlot* slot = h.promise().slot;
  Component* owner = slot->owner;
  Runtime& rt = owner->runtime();
  // The pending resumption keeps the slot alive; it is dropped with the owner's object.
  std::shared_ptr<RoutineSlot> keep = slot->self.lock();
  rt.scheduler().At(rt.clock().time + seconds, owner->lifeToken(), [keep] {
    if (keep) keep->Resume();
  });
}

}  // namespace hf
