#pragma once
// The runtime: owns every object, runs the frame, loads scenes, and hosts the services
// (physics, input, audio, ...) that plug into the frame at fixed points.
//
// One frame, in this order:
//   1. services: FrameBegin (input is read)
//   2. OnStart for components that have not started and whose object is active
//   3. as many fixed physics steps as are due, each: OnPhysicsStep, then services: FixedStep
//      (push transforms to bodies, step the world, pull bodies back, deliver contact events)
//   4. OnFrame
//   5. due delayed calls and routine resumptions
//   6. OnLateFrame
//   7. end-of-frame removals (OnDestroyed runs)
//   8. a requested scene load
// While the clock is paused a frame is only steps 1, 4 and 6 for the components that run while
// paused, then 7 and 8; no time passes.
// Drawing is done by the caller after Frame().
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scheduler.h"
#include "platform/core/screen.h"
#include "platform/core/step_timed_work.h"
#include "platform/core/template.h"
#include "platform/core/time.h"

namespace hf {

class Runtime;

// A subsystem that takes part in the frame. Created on first use through Runtime::Service<T>().
class RuntimeService {
 public:
  virtual ~RuntimeService() = default;
  virtual void FrameBegin() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void FrameEnd() {}  // after removals and any scene load
  // A scene is about to be built (the previous one is gone, its "scene" event written).
  virtual void SceneBuilding(int /*index*/) {}
  virtual void SceneLoaded(int /*index*/) {}
};

using SceneBuilder = std::function<void(Runtime&)>;

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime game code talks to (the most recently constructed one still alive).
  static Runtime& Current();
  static bool HasCurrent();

  // --- objects ---
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A fresh copy of the template at a world position and rotation; OnCreate runs once it is placed.
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation = {});
  GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation = {}) {
    return Instantiate(*t, position, rotation);
  }
  // Removal at the end of this frame, or after `delaySeconds` (then at the end of that frame).
  // Children go with their parent.
  void Destroy(GameObject* obj, float delaySeconds = 0);
  void DontDestroyOnLoad(GameObject* obj);
  GameObject* Find(std::string_view name) const;  // first active object with that name
  std::vector<GameObject*> FindWithTag(std::string_view tag) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // The object and its active descendants, depth first, the object first.
  static std::vector<Transform*> ActiveHierarchy(Transform* root);

  // While a scope is open, OnCreate of new components waits until the outermost scope closes,
  // so a tree built in one go sees its own references wired up.
  class BuildScope {
   public:
    explicit BuildScope(Runtime& rt);
    ~BuildScope();

   private:
    Runtime& rt_;
  };

  // --- scenes ---
  void RegisterScene(int index, std::string name, SceneBuilder build);
  bool HasScene(int index) const { return scenes_.count(index) != 0; }
  int SceneIndexByName(const std::string& name) const;  // -1 if unknown
  // Replaces the scene at the end of the current frame; the caller's later steps still run.
  void LoadScene(int index);
  // Replaces the scene now (start-up and tests, outside a frame).
  void LoadSceneNow(int index);
  int currentScene() const { return currentScene_; }
  bool sceneLoadPending() const { return pendingScene_ >= 0; }

  // --- frame ---
  // Runs one frame of `dt` seconds (headless: 1/60).
  void Frame(float dt);
  // Runs frames until `pred` holds or `maxFrames` pass; true if `pred` held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames, float dt = 1.0f / 60.0f);
  void RunFrames(int n, float dt = 1.0f / 60.0f);
  bool inFrame() const { return inFrame_; }

  Clock& clock() { return clock_; }
  // The part of a physics step that the frames so far have run up (a new scene starts at none).
  double physicsCarry() const { return physicsAccumulator_; }
  Scheduler& scheduler() { return scheduler_; }
  RandomSource& random() { return random_; }
  LogSinks& logs() { return logs_; }
  // Craters, each timed with the physics step after it (for the run summary).
  StepTimedWork& craterWork() { return craterWork_; }

  template <class S>
  S& Service() {
    const std::type_index key(typeid(S));
    auto it = services_.find(key);
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    serviceOrder_.push_back(s.get());
    services_.emplace(key, std::move(s));
    return ref;
  }
  template <class S>
  S* FindService() {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Called by GameObject when a component is attached.
  void ComponentAdded(Component* c);

 private:
  void RunStarts();
  // Calls a per-frame hook on every started, active component, in creation order, but those
  // whose kind has no such hook (`idle`: the hook's Component::IdleHook bit).
  void RunHook(void (Component::*hook)(), std::uint8_t idle, bool pausedOnly = false);
  // A frame while paused: input and the interface, and the components that run while paused.
  void PausedFrame();
  // The end of every frame, paused or not: removals, a pending scene load, the services' FrameEnd.
  void EndFrame();
  void RunRemovals();
  void UnloadScene();
  void BuildScene(int index);
  void FlushCreates();
  void RemoveNow(const std::vector<GameObject*>& roots);
  void MarkForRemoval(GameObject* obj);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingCreate_;
  std::vector<GameObject*> removals_;
  int buildDepth_ = 0;
  bool componentsDirty_ = false;

  struct Scene {
    std::string name;
    SceneBuilder build;
  };
  std::map<int, Scene> scenes_;
  int currentScene_ = -1;
  int pendingScene_ = -1;

  Clock clock_;
  double physicsAccumulator_ = 0;
  bool inFrame_ = false;
  Scheduler scheduler_;
  RandomSource random_;
  LogSinks logs_;
  StepTimedWork craterWork_;
  std::map<std::type_index, std::unique_ptr<RuntimeService>> services_;
  std::vector<RuntimeService*> serviceOrder_;
  Runtime* previous_ = nullptr;
};

// --- game-facing shorthands on the current runtime ---
GameObject* CreateObject(std::string name, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation = {});
void Destroy(GameObject* obj, float delaySeconds = 0);
void DontDestroyOnLoad(GameObject* obj);
void LoadScene(int index);

// The singleton rule: the first becomes `instance`; a newcomer that finds another live instance
// removes its own object at the end of the frame. Returns true when `self` is the instance.
template <class T>
bool ClaimSingleton(Ref<T>& instance, T* self) {
  if (!instance) {
    instance = Ref<T>(self);
    return true;
  }
  if (instance.get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  return true;
}

}  // namespace hf
