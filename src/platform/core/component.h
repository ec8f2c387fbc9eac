#pragma once
// Component: a behaviour attached to an object, driven by the runtime's hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"

namespace hf {

class GameObject;
class Transform;
class Collider;
class Runtime;
class Routine;
struct Contact;
struct RoutineSlot;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Runtime& runtime() const;
  const std::shared_ptr<LifeToken>& lifeToken() const;

  // Hooks. A kind's hook replaces its base's. The base's per-step and per-frame hooks do nothing
  // but note that the component has no such hook of its own; the runtime calls it no more (most
  // components, the interface's widgets among them, have none).
  virtual void OnCreate() {}
  virtual void OnStart() {}
  virtual void OnPhysicsStep() { idleHooks_ |= kIdlePhysicsStep; }
  virtual void OnFrame() { idleHooks_ |= kIdleFrame; }
  virtual void OnLateFrame() { idleHooks_ |= kIdleLateFrame; }
  virtual void OnContact(const Contact&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnDestroyed() {}

  bool started() const { return started_; }
  // A disabled component gets no OnStart/OnFrame/OnLateFrame/OnPhysicsStep.
  bool enabled = true;
  // Keeps its per-frame hooks running while the runtime is paused (a pause menu, say); every
  // other component stands still then.
  bool runsWhilePaused = false;
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Calls `fn` after `delaySeconds` of game time, unless this object is removed first.
  void Invoke(std::function<void()> fn, float delaySeconds);
  template <class C>
  void Invoke(void (C::*method)(), float delaySeconds) {
    C* self = static_cast<C*>(this);
    Invoke([self, method] { (self->*method)(); }, delaySeconds);
  }

  // Routines: started at once (they run to their first wait), resumed on the game-loop thread.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  int runningRoutineCount() const;

 private:
  friend class GameObject;
  friend class Runtime;
  enum IdleHook : std::uint8_t { kIdlePhysicsStep = 1, kIdleFrame = 2, kIdleLateFrame = 4 };
  GameObject* owner_ = nullptr;
  std::uint8_t idleHooks_ = 0;  // IdleHook bits: hooks this component's kind leaves to the base
  bool started_ = false;
  bool created_ = false;
  std::vector<std::shared_ptr<RoutineSlot>> routines_;
};

}  // namespace hf
