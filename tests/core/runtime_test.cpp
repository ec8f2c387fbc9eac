/*
 * Drives a Runtime by hand, frame by frame with chosen frame lengths, and checks when hooks,
 * delayed calls, routines, removals and scene loads take effect. Small components append to a
 * shared trace or keep their own marks, and the tests compare these with the expected order, count
 * or time. Much of it rests on one rule: destroying an object or requesting a scene is only
 * carried out when the frame ends, so a test has to run a frame before it looks for the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/runtime.h"

using namespace hf;

namespace {

// Shared by every recording component and service here; the order of entries is the evidence, so
// hooks append to it and the fixture empties it before each test.
std::vector<std::string> g_trace;

// Records every hook it receives.
class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void OnCreate() override { g_trace.push_back(id_ + ".create"); }
  void OnStart() override { g_trace.push_back(id_ + ".start"); }
  void OnPhysicsStep() override { g_trace.push_back(id_ + ".physics"); }
  void OnFrame() override { g_trace.push_back(id_ + ".frame"); }
  void OnLateFrame() override { g_trace.push_back(id_ + ".late"); }
  void OnDestroyed() override { g_trace.push_back(id_ + ".destroyed"); }
  std::string id_;
};

// Marks two points of the frame that no component hook shows: its very beginning, and the world's
// step, which follows the components' own physics hooks.
class StepService : public RuntimeService {
 public:
  explicit StepService(Runtime&) {}
  void FrameBegin() override { g_trace.push_back("input"); }
  void FixedStep(float) override { g_trace.push_back("world-step"); }
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace.clear(); }
  Runtime rt;
  // Deliberately out of step with the 0.02 s physics step: six frames cover five steps, so some
  // frames have no step at all.
  static constexpr float kDt = 1.0f / 60.0f;
};

}  // namespace

TEST_F(RuntimeTest, FrameRunsItsStepsInOrder) {
  rt.Service<StepService>();
  GameObject* o = rt.CreateObject("o");
  auto* r = o->AddComponent<Recorder>("a");
  // A delay of zero does not mean at once: the call still waits for its place in the frame, after
  // the frame hooks and before the late ones.
  r->Invoke([] { g_trace.push_back("due-call"); }, 0.0f);
  // Two frames of 0.02 s: each has exactly one physics step.
  rt.Frame(0.02f);
  // The create entry comes from AddComponent, before the frame begins; the start entry belongs to
  // the frame itself and follows the input.
  std::vector<std::string> want{"a.create",   "input",   "a.start",  "a.physics",
                                "world-step", "a.frame", "due-call", "a.late"};
  EXPECT_EQ(g_trace, want);
}

TEST_F(RuntimeTest, PhysicsStepsFollowTheFixedStepNotTheFrame) {
  GameObject* o = rt.CreateObject("o");
  o->AddComponent<Recorder>("a");
  rt.RunFrames(60, kDt);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.physics"), 50);  // 1 s / 0.02 s
}

// Kinds with only some hooks of their own, and a kind that takes its hooks from its base: each
// hook it has runs every frame, whichever others it leaves to Component.
class LateOnly : public Component {
 public:
  void OnLateFrame() override { g_trace.push_back("late-only.late"); }
};
class StepOnly : public Component {
 public:
  void OnPhysicsStep() override { g_trace.push_back("step-only.physics"); }
};
class InheritsHooks : public Recorder {
 public:
  InheritsHooks() : Recorder("inherited") {}
};

TEST_F(RuntimeTest, EveryHookAKindHasRunsEachFrameWhateverItLeavesToTheBase) {
  GameObject* o = rt.CreateObject("o");
  o->AddComponent<LateOnly>();
  o->AddComponent<StepOnly>();
  o->AddComponent<InheritsHooks>();
  // Has no hooks of its own, yet it must still be marked as started.
  auto* plain = o->AddComponent<Component>();
  rt.RunFrames(30, 0.02f);
  auto count = [](const char* what) { return std::count(g_trace.begin(), g_trace.end(), what); };
  EXPECT_EQ(count("late-only.late"), 30);
  EXPECT_EQ(count("step-only.physics"), 30);
  EXPECT_EQ(count("inherited.physics"), 30);
  EXPECT_EQ(count("inherited.frame"), 30);
  EXPECT_EQ(count("inherited.late"), 30);
  // A hidden object's hooks stop and come back with it, the ones left to the base staying off.
  o->SetActive(false);
  rt.RunFrames(5, 0.02f);
  o->SetActive(true);
  rt.RunFrames(5, 0.02f);
  // 30 frames before hiding and 5 after; the 5 hidden ones add nothing.
  EXPECT_EQ(count("late-only.late"), 35);
  EXPECT_EQ(count("inherited.frame"), 35);
  EXPECT_TRUE(plain->started());
}

TEST_F(RuntimeTest, StartRunsOnceBeforeTheFirstFrameAndWaitsForActivation) {
  GameObject* o = rt.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Recorder>("a");
  rt.Frame(kDt);
  // Create runs even on a hidden object, as soon as the component is added; only start and the
  // frame hooks wait for activation.
  EXPECT_EQ(g_trace, std::vector<std::string>{"a.create"});
  o->SetActive(true);
  rt.Frame(kDt);
  rt.Frame(kDt);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.start"), 1);
  EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.frame"), 2);
}

TEST_F(RuntimeTest, RemovalHappensAtTheEndOfTheFrameWithChildren) {
  GameObject* parent = rt.CreateObject("parent");
  GameObject* child = rt.CreateObject("child", &parent->transform());
  child->AddComponent<Recorder>("child");
  // Taken before the removal, since the plain pointers dangle once the frame has ended; a Ref
  // turns false instead.
  Ref<GameObject> pref(parent), cref(child);
  struct Killer : Component {
    GameObject* target = nullptr;
    bool stillThere = false;
    void OnFrame() override {
      // The target pointer is not cleared, so this component may live through only one frame with
      // it: a second would pass on a pointer to a freed object.
      Destroy(target);
      stillThere = static_cast<bool>(Ref<GameObject>(target));
    }
  };
  auto* k = rt.CreateObject("k")->AddComponent<Killer>();
  k->target = parent;
  rt.Frame(kDt);
  EXPECT_TRUE(k->stillThere) << "a removed object still works until the end of the frame";
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref);
  EXPECT_EQ(g_trace.back(), "child.destroyed");
}

TEST_F(RuntimeTest, DelayedRemovalAndDroppedCalls) {
  GameObject* o = rt.CreateObject("o");
  auto* r = o->AddComponent<Recorder>("a");
  int calls = 0;
  r->Invoke([&] { ++calls; }, 1.0f);
  rt.Destroy(o, 0.5f);
  Ref<GameObject> ref(o);
  // 29 frames are 0.483 s, just short of the 0.5 s delay; two more make 0.517 s and the object is
  // gone. The last 60 carry the clock past 1 s, when the dropped call would have been due.
  rt.RunFrames(29, kDt);
  EXPECT_TRUE(ref);
  rt.RunFrames(2, kDt);
  EXPECT_FALSE(ref);
  rt.RunFrames(60, kDt);
  EXPECT_EQ(calls, 0) << "a call of a removed object is dropped";
}

TEST_F(RuntimeTest, InvokeRunsAtItsTime) {
  auto* r = rt.CreateObject("o")->AddComponent<Recorder>("a");
  double firedAt = -1;
  r->Invoke([&] { firedAt = rt.clock().time; }, 5.0f);
  rt.RunFrames(400, kDt);
  // The call falls due on frame 300. One frame late would read about 5.017, far outside the
  // tolerance.
  EXPECT_NEAR(firedAt, 5.0, 1e-6);
}

namespace {
class Waiter : public Component {
 public:
  std::vector<double> marks;
  bool stopInside = false;
  // Marks the game time at its start and after each wait, so the number of marks tells how far it
  // got. The coroutine works on this component's members and must not be resumed after the
  // component is gone.
  Routine Run() {
    marks.push_back(Time::Now());
    co_await Wait(0.5f);
    marks.push_back(Time::Now());
    // The routine ends itself while it is running: the code goes on to the next wait and is never
    // resumed from there, so the third mark is missing.
    if (stopInside) StopAllRoutines();
    co_await Wait(0.5f);
    marks.push_back(Time::Now());
  }
};
}  // namespace

TEST_F(RuntimeTest, RoutinesWaitInGameTime) {
  auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
  w->StartRoutine(w->Run());
  EXPECT_EQ(w->marks.size(), 1u) << "a routine runs to its first wait at once";
  rt.RunFrames(120, kDt);
  ASSERT_EQ(w->marks.size(), 3u);
  EXPECT_NEAR(w->marks[1] - w->marks[0], 0.5, 1e-6);
  EXPECT_NEAR(w->marks[2] - w->marks[1], 0.5, 1e-6);
}

TEST_F(RuntimeTest, StopAllEndsRoutinesEvenFromInside) {
  auto* a = rt.CreateObject("a")->AddComponent<Waiter>();
  a->StartRoutine(a->Run());
  // Ten frames are 0.167 s, so the routine is stopped in the middle of its first 0.5 s wait.
  rt.RunFrames(10, kDt);
  a->StopAllRoutines();
  rt.RunFrames(120, kDt);
  EXPECT_EQ(a->marks.size(), 1u);

  auto* b = rt.CreateObject("b")->AddComponent<Waiter>();
  b->stopInside = true;
  b->StartRoutine(b->Run());
  rt.RunFrames(120, kDt);
  EXPECT_EQ(b->marks.size(), 2u);
  EXPECT_EQ(b->runningRoutineCount(), 0);
}

TEST_F(RuntimeTest, RoutinesGoWithTheirObject) {
  GameObject* o = rt.CreateObject("o");
  auto* w = o->AddComponent<Waiter>();
  w->StartRoutine(w->Run());
  // The routine is suspended in its first wait at this point. After the next frame w dangles, so
  // nothing may be read from it below.
  rt.Destroy(o);
  rt.RunFrames(120, kDt);  // must not resume into a freed component (the sanitizers watch this)
  SUCCEED();
}

namespace {
class Single : public Component {
 public:
  // Static, so it outlives the fixture's runtime and carries over between tests; the test that
  // uses it resets it at both ends.
  static inline Ref<Single> instance;
  bool kept = false;
  void OnCreate() override {
    ClaimSingleton(instance, this);
    // Read during creation, so kept has to be set before this hook runs.
    if (kept) DontDestroyOnLoad(gameObject());
  }
};

// Requests a load in the middle of its frame, then goes on.
class Loader : public Component {
 public:
  bool afterLoad = false;
  int sceneSeenAfterRequest = -1;
  void OnFrame() override {
    LoadScene(1);
    afterLoad = true;
    sceneSeenAfterRequest = Runtime::Current().currentScene();
  }
};
}  // namespace

TEST_F(RuntimeTest, SceneLoadHappensAtTheEndOfTheFrameAndTheCallerGoesOn) {
  rt.RegisterScene(0, "zero", [](Runtime& r) { r.CreateObject("loader")->AddComponent<Loader>(); });
  rt.RegisterScene(1, "one", [](Runtime& r) { r.CreateObject("in-one"); });
  // Builds the scene at once, without waiting for a frame to end, so the loader can be found on
  // the next line.
  rt.LoadSceneNow(0);
  Ref<Loader> loader(rt.Find("loader")->GetComponent<Loader>());
  rt.Frame(kDt);
  EXPECT_FALSE(loader);
  EXPECT_EQ(rt.currentScene(), 1);
  EXPECT_NE(rt.Find("in-one"), nullptr);
}

TEST_F(RuntimeTest, SingletonHandOverAndKeepAcrossLoads) {
  Single::instance.reset();
  rt.RegisterScene(0, "menu", [](Runtime& r) {
    auto* s = r.CreateObject("single")->AddComponent<Single>();
    (void)s;
  });
  // Scene 0 builds a kept singleton the first time; a second copy removes itself.
  rt.RegisterScene(1, "kept", [](Runtime& r) {
    GameObject* o = r.CreateObject("kept-single");
    // Holds back OnCreate until the scope closes. Without it AddComponent would run the hook
    // straight away, before kept is set below, and the object would not survive the next load.
    Runtime::BuildScope scope(r);
    auto* s = o->AddComponent<Single>();
    s->kept = true;
  });
  rt.LoadSceneNow(1);
  Single* first = Single::instance.get();
  ASSERT_NE(first, nullptr);
  rt.LoadSceneNow(1);  // a new copy comes with the scene and removes itself
  // The surplus copy is removed when this frame ends; only then does the count below come to one,
  // the first object kept across the load.
  rt.Frame(kDt);
  EXPECT_EQ(Single::instance.get(), first);
  EXPECT_EQ(rt.FindWithTag("Untagged").size(), 1u);

  // A destroyed predecessor counts as absent: the next one takes over.
  rt.Destroy(first->gameObject());
  // The reference only empties once the removal has been carried out, so the frame must come
  // before the next scene claims the place.
  rt.Frame(kDt);
  EXPECT_FALSE(Single::instance);
  rt.LoadSceneNow(0);
  EXPECT_TRUE(Single::instance);
  EXPECT_EQ(Single::instance->gameObject()->name, "single");
  Single::instance.reset();
}

TEST_F(RuntimeTest, TemplateCopiesRunCreateOncePlaced) {
  struct Probe : Component {
    Vec3 seen;
    // Keeps the position seen at creation, which shows that a copy is placed before its hook runs:
    // the first one must see (3, 4, 0), not the origin.
    void OnCreate() override { seen = transform()->position(); }
  };
  TemplateRef t = MakeTemplate("probe", [](Runtime& r) {
    GameObject* root = r.CreateObject("probe");
    root->AddComponent<Probe>();
    r.CreateObject("child", &root->transform());
    return root;
  });
  GameObject* a = rt.Instantiate(t, {3, 4, 0});
  GameObject* b = rt.Instantiate(t, {-1, 0, 0}, Quat::Euler(0, 180, 0));
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetComponent<Probe>()->seen, (Vec3{3, 4, 0}));
  EXPECT_EQ(b->transform().childCount(), 1);
  EXPECT_NEAR(b->transform().eulerAngles().y, 180, 1e-3);
}

TEST_F(RuntimeTest, ActiveHierarchyIsDepthFirstAndSkipsHidden) {
  GameObject* root = rt.CreateObject("root");
  GameObject* a = rt.CreateObject("a", &root->transform());
  rt.CreateObject("a1", &a->transform());
  GameObject* b = rt.CreateObject("b", &root->transform());
  b->SetActive(false);
  rt.CreateObject("c", &root->transform());
  std::vector<std::string> names;
  for (Transform* t : Runtime::ActiveHierarchy(&root->transform())) names.push_back(t->gameObject()->name);
  // Going level by level would put c before a1.
  EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "a1", "c"}));
}

TEST(Layers, NamesNumbersAndMasks) {
  EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("Ground")), "Ground");
  // An unknown name gives -1, which must not be used as a shift count for a mask.
  EXPECT_EQ(Layers::NameToLayer("NoSuchLayer"), -1);
  EXPECT_EQ(Layers::GetMask({"Player", "Enemy"}),
            (1u << Layers::NameToLayer("Player")) | (1u << Layers::NameToLayer("Enemy")));
}

TEST(RandomSource, RangesAndRepeatability) {
  RandomSource a(42), b(42);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    // Whole numbers leave out the upper bound, so this draws -1, 0 or 1; the float range below may
    // reach its upper end. Both sources must make the same calls in the same order to stay equal.
    int v = a.Range(-1, 2);
    EXPECT_EQ(v, b.Range(-1, 2));
    EXPECT_GE(v, -1);
    EXPECT_LT(v, 2);
    sawLo |= v == -1;
    sawHi |= v == 1;
    float f = a.Range(3.0f, 7.0f);
    EXPECT_EQ(f, b.Range(3.0f, 7.0f));
    EXPECT_GE(f, 3.0f);
    EXPECT_LE(f, 7.0f);
  }
  EXPECT_TRUE(sawLo && sawHi);
  // An empty range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST_F(RuntimeTest, DebugLinesAreCopiedIntoTheEventLog) {
  // Switched on before anything is logged, as the checks below read the captured entries.
  rt.logs().SetCapture(true);
  Debug::Log("第0回合");
  Events::Emit("shot", {{"tank", 0}});
  auto logs = rt.logs().CapturedOfType("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["text"], "第0回合");
  auto shots = rt.logs().CapturedOfType("shot");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]["tank"], 0);
  // The caller passed only the tank; the frame and time are added by the log.
  EXPECT_TRUE(shots[0].contains("frame"));
  EXPECT_TRUE(shots[0].contains("t"));
}
