/*
 * Drives the game world frame by frame: it owns the objects, calls component hooks in a fixed
 * order, steps physics at a fixed rate and swaps scenes. A new component enters the frame lists at
 * once, but OnCreate may wait for an open build scope, and the frame hooks skip it until RunStarts
 * has called its OnStart. Removal goes through a queue: MarkForRemoval only records an object, and
 * RunRemovals frees it later, so raw pointers stay usable during the hooks of a frame. Frame and
 * PausedFrame both finish in EndFrame, where removals come before a requested scene load. The free
 * functions and Time at the end forward to the current runtime.
 */
#include "platform/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/core/routine.h"

namespace hf {

namespace {
// Head of a chain of live runtimes linked through previous_; destroying the newest makes the one
// before it current again.
Runtime* g_current = nullptr;
}

Runtime::Runtime() : previous_(g_current) { g_current = this; }

Runtime::~Runtime() {
  // Objects first: their components may still talk to services while they go.
  std::vector<GameObject*> all;
  // Roots are enough, because RemoveNow walks down to their descendants.
  for (auto& o : objects_)
    if (!o->transform().parent()) all.push_back(o.get());
  for (GameObject* o : all) MarkForRemoval(o);
  RunRemovals();
  objects_.clear();
  scheduler_.Clear();
  // Services go newest first, so one that was created while another was already there is destroyed
  // before it. Each leaves serviceOrder_ before its destructor runs.
  while (!serviceOrder_.empty()) {
    RuntimeService* s = serviceOrder_.back();
    serviceOrder_.pop_back();
    for (auto it = services_.begin(); it != services_.end(); ++it)
      if (it->second.get() == s) {
        services_.erase(it);
        break;
      }
  }
  if (g_current == this) g_current = previous_;
}

// Needs a live runtime; callers that may run without one ask HasCurrent first.
Runtime& Runtime::Current() {
  assert(g_current && "no runtime");
  return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject* o = objects_.back().get();
  if (parent) o->transform().SetParent(parent, false);
  return o;
}

Runtime::BuildScope::BuildScope(Runtime& rt) : rt_(rt) { ++rt_.buildDepth_; }

// Only the outermost scope flushes. An Instantiate inside a scene builder takes the depth from 1
// to 2 and back to 1, so its components wait until the whole scene is built.
Runtime::BuildScope::~BuildScope() {
  if (--rt_.buildDepth_ == 0) rt_.FlushCreates();
}

void Runtime::FlushCreates() {
  while (!pendingCreate_.empty()) {
    std::vector<Component*> batch;
    // The swap keeps the loop on a fixed list: an OnCreate that opens its own build scope fills
    // pendingCreate_ again and flushes it there, while the rest of this batch still waits.
    batch.swap(pendingCreate_);
    for (Component* c : batch) {
      if (c->created_) continue;
      c->created_ = true;
      c->OnCreate();
    }
  }
}

void Runtime::ComponentAdded(Component* c) {
  components_.push_back(c);
  pendingStart_.push_back(c);
  if (buildDepth_ > 0) {
    pendingCreate_.push_back(c);
  } else {
    c->created_ = true;
    c->OnCreate();
  }
}

GameObject* Runtime::Instantiate(const Template& t, Vec3 position, Quat rotation) {
  GameObject* root = nullptr;
  {
    // The inner block closes the scope only after the root is placed, so OnCreate sees the final
    // position and rotation.
    BuildScope scope(*this);
    root = t.build(*this);
    if (!root) return nullptr;
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  }
  return root;
}

void Runtime::MarkForRemoval(GameObject* obj) {
  // The flag makes repeated requests harmless: an object enters the queue once.
  if (!obj || obj->destroyRequested_) return;
  obj->destroyRequested_ = true;
  removals_.push_back(obj);
}

void Runtime::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds <= 0) {
    MarkForRemoval(obj);
    return;
  }
  Ref<GameObject> ref(obj);
  // The object may be removed by other means before the delay ends, so the call is tied to its
  // life token and holds a Ref, not a bare pointer. Game time stands still while paused, and so
  // does the delay.
  scheduler_.At(clock_.time + delaySeconds, obj->lifeToken(), [this, ref] {
    if (ref) MarkForRemoval(ref.get());
  });
}

void Runtime::DontDestroyOnLoad(GameObject* obj) {
  // The flag goes on the root because UnloadScene looks only at roots; the whole tree is kept with
  // it.
  if (obj) obj->transform().root()->gameObject()->keepAcrossLoads_ = true;
}

GameObject* Runtime::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->activeInHierarchy() && !o->destroyRequested_) return o.get();
  return nullptr;
}

std::vector<GameObject*> Runtime::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy() && !o->destroyRequested_) out.push_back(o.get());
  return out;
}

std::vector<Transform*> Runtime::ActiveHierarchy(Transform* root) {
  std::vector<Transform*> out;
  if (!root || !root->gameObject()->activeInHierarchy()) return out;
  std::vector<Transform*> stack{root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    out.push_back(t);
    const auto& ch = t->children();
    // Children are pushed last to first so that the first is popped first. A root with two
    // children, the first having a child of its own, gives root, first, grandchild, second.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
      if ((*it)->gameObject()->activeSelf()) stack.push_back(*it);
  }
  return out;
}

void Runtime::RemoveNow(const std::vector<GameObject*>& roots) {
  // Every marked object with all its descendants, parents before children.
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots) {
    std::vector<Transform*> stack{&r->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      GameObject* g = t->gameObject();
      // An object marked itself and also reached through a marked parent is taken once.
      if (!g->token_->alive) continue;
      g->token_->alive = false;  // Refs read absent from here on
      doomed.push_back(g);
      for (Transform* c : t->children()) stack.push_back(c);
    }
  }
  // All OnDestroyed hooks run before anything is detached or freed, so they can still walk the
  // hierarchy, though Refs to doomed objects already read absent.
  for (GameObject* g : doomed)
    for (auto& c : g->components_) c->OnDestroyed();
  for (GameObject* g : doomed) g->transform().SetParent(nullptr, false);
  // Children still attached here were added by an OnDestroyed after the walk above. They are not
  // doomed, so they are cut loose and must not keep a freed parent. The list is copied because
  // detaching changes it.
  for (GameObject* g : doomed)
    for (Transform* c : std::vector<Transform*>(g->transform().children())) c->SetParent(nullptr, false);
  componentsDirty_ = true;
  // Components leave the frame lists before they are freed.
  auto dead = [](Component* c) { return !c->gameObject()->lifeToken()->alive; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
  pendingCreate_.erase(std::remove_if(pendingCreate_.begin(), pendingCreate_.end(), dead), pendingCreate_.end());
  // The objects are freed in the order they were doomed, one after another. Freeing gives a
  // collider's shapes back to Box2D, and the order Box2D gets them back in shapes how it numbers
  // later ones and so what it does: it must not be left to how a standard library's erase and
  // remove_if go about it (libstdc++ and libc++ free such a tail in opposite orders).
  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;
  owned.reserve(doomed.size());
  for (auto& o : objects_)
    if (!o->token_->alive) owned.emplace(o.get(), std::move(o));
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  // The order comes from doomed, since the map has no dependable order of its own.
  for (GameObject* g : doomed)
    if (auto it = owned.find(g); it != owned.end()) it->second.reset();
}

void Runtime::RunRemovals() {
  // OnDestroyed may request more removals; keep going until none are left.
  while (!removals_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(removals_);
    RemoveNow(batch);
  }
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(int index, std::string name, SceneBuilder build) {
  scenes_[index] = Scene{std::move(name), std::move(build)};
}

int Runtime::SceneIndexByName(const std::string& name) const {
  // The map is sorted by index, so of two scenes with the same name the lowest index is returned.
  for (auto& [i, s] : scenes_)
    if (s.name == name) return i;
  return -1;
}

// Only notes the request for EndFrame; of several in one frame the last wins.
void Runtime::LoadScene(int index) { pendingScene_ = index; }

void Runtime::UnloadScene() {
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->keepAcrossLoads_) MarkForRemoval(o.get());
  RunRemovals();
}

void Runtime::BuildScene(int index) {
  auto it = scenes_.find(index);
  currentScene_ = index;
  // Game time is not reset, only its mark: a scene built at 90 s reads a scene time of 5 when the
  // clock reaches 95.
  clock_.sceneStartTime = clock_.time;
  // A new scene starts running, at its own pace.
  clock_.paused = false;
  clock_.framesPerDraw = 1;
  if (logs_.eventsWanted()) {
    nlohmann::json e = LogSinks::EventLine("scene", clock_.frameCount, 0.0);
    e["index"] = index;
    logs_.WriteEvent(std::move(e));
  }
  // Its physics steps start afresh: a battle runs the same steps whatever ran before it.
  physicsAccumulator_ = 0;
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->SceneBuilding(index);
  // An index that was never registered still becomes current and notifies the services, but builds
  // nothing.
  if (it != scenes_.end()) {
    BuildScope scope(*this);
    it->second.build(*this);
  }
  // Index loops: a service may be created by another's hook.
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->SceneLoaded(index);
}

void Runtime::LoadSceneNow(int index) {
  // Drops an earlier request, which would otherwise replace this scene at the end of the next
  // frame.
  pendingScene_ = -1;
  UnloadScene();
  BuildScene(index);
}

// ---------------------------------------------------------------- frame

void Runtime::RunStarts() {
  // Index loop: components created by an OnStart are started in the same pass.
  std::vector<Component*> waiting;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c->gameObject()->lifeToken()->alive || c->started_) continue;
    // Components that are inactive or not yet created are carried over and tried again each
    // unpaused frame, so one enabled later gets its OnStart then.
    if (!c->created_ || !c->isActiveAndEnabled()) {
      waiting.push_back(c);
      continue;
    }
    c->started_ = true;
    c->OnStart();
  }
  pendingStart_.swap(waiting);
}

void Runtime::RunHook(void (Component::*hook)(), std::uint8_t idle, bool pausedOnly) {
  // Components added by a hook wait for their OnStart, so only the ones present now are called.
  // The size is read again each time: a hook that replaces the scene at once shrinks the list.
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    if ((c->idleHooks_ & idle) != 0 || !c->started_) continue;
    if (c->isActiveAndEnabled() && (!pausedOnly || c->runsWhilePaused)) (c->*hook)();
  }
}

void Runtime::EndFrame() {
  RunRemovals();
  if (pendingScene_ >= 0) {
    int idx = pendingScene_;
    // Cleared before building, so a LoadScene made while the new scene is built survives until the
    // end of the next frame.
    pendingScene_ = -1;
    UnloadScene();
    BuildScene(idx);
  }
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FrameEnd();
  ++clock_.frameCount;
  inFrame_ = false;
}

// Starts, physics and the scheduler are left out, so delayed calls hold still and a component
// added during the pause gets no hooks until the clock runs again.
void Runtime::PausedFrame() {
  clock_.deltaTime = 0;
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FrameBegin();
  RunHook(&Component::OnFrame, Component::kIdleFrame, true);
  RunHook(&Component::OnLateFrame, Component::kIdleLateFrame, true);
  EndFrame();
}

void Runtime::Frame(float dt) {
  inFrame_ = true;
  // Read once per frame: pausing from a hook lets the current frame finish and takes effect on the
  // next.
  if (clock_.paused) {
    PausedFrame();
    return;
  }
  clock_.deltaTime = dt;
  clock_.time += dt;

  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FrameBegin();
  RunStarts();

  physicsAccumulator_ += dt;
  const double step = clock_.fixedDeltaTime;
  // Leftover time carries over. With a step of 0.02 and frames of 1/60, the first frame runs no
  // step and each of the next five runs one. The small slack stops rounding in the sums from
  // delaying a step that is due by a frame.
  while (physicsAccumulator_ + 1e-9 >= step) {
    physicsAccumulator_ -= step;
    craterWork_.StepBegan();
    RunHook(&Component::OnPhysicsStep, Component::kIdlePhysicsStep);
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep(static_cast<float>(step));
    craterWork_.StepEnded();
  }

  RunHook(&Component::OnFrame, Component::kIdleFrame);
  // Runs after OnFrame, so a call made there with no delay still happens in this frame.
  scheduler_.RunDue(clock_.time);
  RunHook(&Component::OnLateFrame, Component::kIdleLateFrame);
  EndFrame();
}

bool Runtime::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    Frame(dt);
  }
  // Checked once more after the last frame; with maxFrames of 0 this is the only check.
  return pred();
}

void Runtime::RunFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Frame(dt);
}

// ---------------------------------------------------------------- shorthands

GameObject* CreateObject(std::string name, Transform* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}
GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation) {
  return Runtime::Current().Instantiate(t, position, rotation);
}
void Destroy(GameObject* obj, float delaySeconds) { Runtime::Current().Destroy(obj, delaySeconds); }
void DontDestroyOnLoad(GameObject* obj) { Runtime::Current().DontDestroyOnLoad(obj); }
void LoadScene(int index) { Runtime::Current().LoadScene(index); }

// ---------------------------------------------------------------- time

float Time::DeltaTime() { return Runtime::Current().clock().deltaTime; }
float Time::FixedDeltaTime() { return Runtime::Current().clock().fixedDeltaTime; }
double Time::Now() { return Runtime::Current().clock().time; }
double Time::SceneTime() {
  auto& c = Runtime::Current().clock();
  return c.time - c.sceneStartTime;
}
long Time::FrameCount() { return Runtime::Current().clock().frameCount; }
void Time::SetTargetFrameRate(int fps) { Runtime::Current().clock().targetFrameRate = fps; }
int Time::TargetFrameRate() { return Runtime::Current().clock().targetFrameRate; }
void Time::SetPaused(bool paused) { Runtime::Current().clock().paused = paused; }
// Answers false without a runtime, just as FramesPerDraw answers 1, so both can be asked before
// one exists.
bool Time::IsPaused() { return Runtime::HasCurrent() && Runtime::Current().clock().paused; }
// Zero and negative values become 1.
void Time::SetFramesPerDraw(int frames) { Runtime::Current().clock().framesPerDraw = std::max(1, frames); }
int Time::FramesPerDraw() { return Runtime::HasCurrent() ? Runtime::Current().clock().framesPerDraw : 1; }

}  // namespace hf
