// The engine's object model, lifecycle, routines, delayed calls, scenes and action queue.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "core/YieldWaitSecondsScript.h"
#include "game/flow/DontDestroyObjectsHandler.h"
#include "platform/engine/Engine.h"
#include "tests/support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// Writes every callback it receives to a shared journal as "name.Callback".
class Recorder : public Component {
 public:
  // Keeps a reference, not a copy, so the journal must live until the last callback. Tests declare
  // it before the Harness because locals are destroyed in reverse order.
  explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Updates are counted in any case but journaled only on request, so lifecycle tests can run
    // frames without filling the journal.
    ++updates;
    if (logUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }
  int updates = 0;
  bool logUpdates = false;

 private:
  void Note(const char* what) { journal_.push_back(gameObject().name + "." + what); }
  std::vector<std::string>& journal_;
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  // The space is added only once s holds text, so an empty journal joins to an empty string.
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

// One row of the lifecycle table: act runs on a settled parent and child, and expected is the
// entire journal it must cause, so a surplus callback fails the row just as a missing one does.
struct LifecycleCase {
  const char* name;
  std::function<void(Engine&, GameObject& parent, GameObject& child)> act;
  const char* expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksArriveInOrder) {
  std::vector<std::string> journal;  // outlives the engine, which reports its teardown
  Harness h;
  Engine& e = h.engine();
  // Holds Awake back until both objects exist and carry their Recorder.
  e.BeginConstruction();
  GameObject& parent = e.CreateGameObject("P");
  GameObject& child = e.CreateGameObject("C", &parent.transform());
  parent.AddComponent<Recorder>(journal);
  child.AddComponent<Recorder>(journal);
  e.EndConstruction();
  // One frame gets Awake, OnEnable and Start over with; clearing the journal afterwards leaves
  // only what act brings about.
  h.RunFrames(1);
  journal.clear();
  GetParam().act(e, parent, child);
  EXPECT_EQ(Join(journal), GetParam().expected);
  EXPECT_EQ(e.errorCount(), 0) << e.lastError();
}

// The rows fix the order within a hierarchy: disabling, enabling, pausing and quitting report the
// parent first, while destruction finishes the child before it touches the parent.
INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"DeactivateParent", [](Engine&, GameObject& p, GameObject&) { p.SetActive(false); },
                      "P.OnDisable C.OnDisable"},
        LifecycleCase{"ReactivateParent",
                      [](Engine&, GameObject& p, GameObject&) {
                        p.SetActive(false);
                        p.SetActive(true);
                      },
                      "P.OnDisable C.OnDisable P.OnEnable C.OnEnable"},
        LifecycleCase{"ChildOffThenParentCycles",
                      [](Engine&, GameObject& p, GameObject& c) {
                        // The child's own flag is now off, so the parent's cycle must pass it by:
                        // C appears once, for this call, and not again when P returns.
                        c.SetActive(false);
                        p.SetActive(false);
                        p.SetActive(true);
                      },
                      "C.OnDisable P.OnDisable P.OnEnable"},
        LifecycleCase{"ChildOnWhileParentOff",
                      [](Engine&, GameObject& p, GameObject& c) {
                        p.SetActive(false);
                        // The child is already inactive through its parent, so switching its own
                        // flag off and on changes nothing effective and must report nothing.
                        c.SetActive(false);
                        c.SetActive(true);
                      },
                      "P.OnDisable C.OnDisable"},
        LifecycleCase{"DisableComponentOnly",
                      [](Engine&, GameObject& p, GameObject&) { p.GetComponent<Recorder>()->SetEnabled(false); },
                      "P.OnDisable"},
        LifecycleCase{"DestroyParentTakesChild",
                      [](Engine& e, GameObject& p, GameObject&) {
                        e.Destroy(&p);
                        // Destroy only marks the object; the callbacks come when a frame ends.
                        // Recorder leaves logUpdates false, so this frame adds no Update entries.
                        e.RunFrame();
                      },
                      "C.OnDisable C.OnDestroy P.OnDisable P.OnDestroy"},
        LifecycleCase{"ReparentUnderInactive",
                      [](Engine& e, GameObject&, GameObject& c) {
                        // This object has no Recorder, so the journal shows only the child, which
                        // turns inactive by moving under an inactive parent.
                        GameObject& off = e.CreateGameObject("Off");
                        off.SetActive(false);
                        c.transform().SetParent(&off.transform());
                      },
                      "C.OnDisable"},
        LifecycleCase{"PauseResumeQuit",
                      [](Engine& e, GameObject&, GameObject&) {
                        e.SetApplicationPause(true);
                        e.SetApplicationPause(false);
                        e.Quit();
                      },
                      "P.Pause C.Pause P.Resume C.Resume P.Quit C.Quit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, AwakeWaitsForFirstActivationAndStartRunsOnceBeforeFirstUpdate) {
  std::vector<std::string> journal;  // outlives the engine, which reports its teardown
  Harness h;
  Engine& e = h.engine();
  GameObject& go = e.CreateGameObject("A");
  go.SetActive(false);
  auto& r = go.AddComponent<Recorder>(journal);
  r.logUpdates = true;
  h.RunFrames(2);
  EXPECT_EQ(Join(journal), "");  // inactive: not even Awake
  go.SetActive(true);
  EXPECT_EQ(Join(journal), "A.Awake A.OnEnable");
  h.RunFrames(2);
  go.SetActive(false);
  go.SetActive(true);
  h.RunFrames(1);
  // Three active frames give three Update entries but a single Start: the second activation
  // repeats OnEnable and goes straight on to Update.
  EXPECT_EQ(Join(journal), "A.Awake A.OnEnable A.Start A.Update A.Update A.OnDisable A.OnEnable A.Update");
}

TEST(Engine, ComponentDisabledBeforeStartStartsWhenEnabled) {
  std::vector<std::string> journal;  // outlives the engine, which reports its teardown
  Harness h;
  GameObject& go = h.engine().CreateGameObject("A");
  auto& r = go.AddComponent<Recorder>(journal);
  // Adding the component to an active object has already run Awake and OnEnable, but Start waits
  // for a frame. Disabling it now keeps Start pending through the three frames that follow.
  r.SetEnabled(false);
  h.RunFrames(3);
  EXPECT_EQ(r.updates, 0);
  r.SetEnabled(true);
  h.RunFrames(1);
  EXPECT_EQ(Join(journal), "A.Awake A.OnEnable A.OnDisable A.OnEnable A.Start");
  EXPECT_EQ(r.updates, 1);
}

TEST(Engine, ConstructionDefersAwakeUntilTheGroupExists) {
  // A component's Awake may look up a sibling added after it, as in a built scene.
  struct Seeker : Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = gameObject().transform().Find("Sibling") != nullptr; }
  };
  Harness h;
  Engine& e = h.engine();
  e.BeginConstruction();
  GameObject& root = e.CreateGameObject("Root");
  auto& s = root.AddComponent<Seeker>();
  // Created after the Seeker on purpose. Without the construction bracket, Awake would run inside
  // AddComponent and the lookup would find no sibling.
  e.CreateGameObject("Sibling", &root.transform());
  e.EndConstruction();
  EXPECT_TRUE(s.sawSibling);
}

// ------------------------------------------------------------------ routines

class RoutineOwner : public Component {
 public:
  std::vector<double> marks;  // unscaled time at each step
  int steps = 0;
  // Waits before it counts, so steps equals the number of frames run since the start, up to n.
  // RoutineStops relies on this to tell a stopped routine from a running one.
  Routine Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame;
      ++steps;
    }
  }
  Routine WaitScaled(WaitForSeconds w) {
    co_await w;
    marks.push_back(time().unscaledTime);
  }
  Routine WaitReal(WaitForSecondsRealtime w) {
    co_await w;
    marks.push_back(time().unscaledTime);
  }
  // The marks show the nesting: 1 before the inner routine, 2 from inside it after its wait, 3
  // only when it has finished.
  Routine Outer() {
    marks.push_back(1);
    co_await Inner();
    marks.push_back(3);
  }
  Routine Inner() {
    co_await YieldWaitSecondsScript::waitForSeconds0_1;
    marks.push_back(2);
  }
  // Takes a pointer so that a test can change the flag while the routine is suspended; the flag
  // must live until the routine ends.
  Routine Until(const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    marks.push_back(time().unscaledTime);
  }
  Routine Throws() {
    co_await NextFrame;
    // Thrown after the first wait, so it surfaces while a frame resumes the routine and not inside
    // the caller's StartCoroutine.
    throw std::runtime_error("boom");
  }
};

// One wait and the real time it should take. For scaled waits that is seconds divided by
// timeScale, for example 1.0 / 0.25 = 4.0; realtime waits ignore the scale. A negative
// expectedReal marks a wait that must never end, as at scale 0.
struct WaitCase {
  const char* name;
  bool realtime;
  float seconds;
  float timeScale;
  double expectedReal;  // real seconds until the routine resumes
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeAfterTheRightRealTime) {
  const WaitCase& c = GetParam();
  Harness h;
  GameObject& go = h.engine().CreateGameObject("R");
  auto& r = go.AddComponent<RoutineOwner>();
  h.time().timeScale = c.timeScale;
  double start = h.time().unscaledTime;
  if (c.realtime)
    r.StartCoroutine(r.WaitReal(WaitForSecondsRealtime{c.seconds}));
  else
    r.StartCoroutine(r.WaitScaled(WaitForSeconds{c.seconds}));
  // Runs well past the expected moment, for example 4.0 * 1.5 + 0.1 = 6.1 seconds, so a late
  // resume still leaves a mark and fails on its time. Waits that must never end get ten seconds to
  // prove it.
  h.RunSeconds(c.expectedReal > 0 ? c.expectedReal * 1.5 + 0.1 : 10.0);
  if (c.expectedReal < 0) {
    EXPECT_TRUE(r.marks.empty()) << "resumed while time stood still";
    return;
  }
  ASSERT_EQ(r.marks.size(), 1u);
  // Routines resume only on frames, so the mark may be off by one frame of 1/60 s; the extra 1e-6
  // absorbs rounding.
  EXPECT_NEAR(r.marks[0] - start, c.expectedReal, 1.0 / 60.0 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Engine, RoutineWaits,
                         ::testing::Values(WaitCase{"ScaledAtOne", false, 1.0f, 1.0f, 1.0},
                                           WaitCase{"ScaledAtQuarterTakesFourTimes", false, 1.0f, 0.25f, 4.0},
                                           WaitCase{"ScaledFrozenAtZero", false, 0.5f, 0.0f, -1},
                                           WaitCase{"RealtimeIgnoresQuarter", true, 1.0f, 0.25f, 1.0},
                                           WaitCase{"RealtimeIgnoresZero", true, 3.0f, 0.0f, 3.0},
                                           WaitCase{"ZeroWaitIsNextFrame", false, 0.0f, 1.0f, 1.0 / 60.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, RoutineRunsAtOnceUpToItsFirstWaitAndNestedRoutinesFinishFirst) {
  Harness h;
  auto& r = h.engine().CreateGameObject("R").AddComponent<RoutineOwner>();
  // Runs Outer inside this call: it marks 1 and enters Inner, which suspends before its own mark.
  r.StartCoroutine(r.Outer());
  EXPECT_EQ(r.marks, (std::vector<double>{1}));
  h.RunSeconds(0.2);
  EXPECT_EQ(r.marks, (std::vector<double>{1, 2, 3}));
  // Zero shows that both the outer and the nested routine have been let go, not just that the
  // marks were written.
  EXPECT_EQ(h.engine().routines().RunningCount(), 0u);
}

TEST(Engine, WaitUntilIsRetestedEachFrame) {
  Harness h;
  auto& r = h.engine().CreateGameObject("R").AddComponent<RoutineOwner>();
  bool flag = true;  // already true: still waits for the next frame
  r.StartCoroutine(r.Until(&flag));
  EXPECT_TRUE(r.marks.empty());
  h.RunFrames(1);
  EXPECT_EQ(r.marks.size(), 1u);
  // The second routine starts with a false predicate. Ten frames must leave the count at 1, and a
  // single frame after the flag turns true must be enough.
  flag = false;
  r.StartCoroutine(r.Until(&flag));
  h.RunFrames(10);
  EXPECT_EQ(r.marks.size(), 1u);
  flag = true;
  h.RunFrames(1);
  EXPECT_EQ(r.marks.size(), 2u);
}

// One way to end a routine. stop receives the object that owns it, which is the child in the
// test's small hierarchy.
struct StopCase {
  const char* name;
  std::function<void(Engine&, GameObject&)> stop;
};
class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, RoutineEndsWithItsObject) {
  Harness h;
  GameObject& parent = h.engine().CreateGameObject("Parent");
  // Placed under a parent so that one row can deactivate it indirectly, without touching its own
  // flag.
  GameObject& go = h.engine().CreateGameObject("R", &parent.transform());
  auto& r = go.AddComponent<RoutineOwner>();
  r.StartCoroutine(r.Ticks(100));
  h.RunFrames(3);
  EXPECT_EQ(r.steps, 3);
  // Taken before stop runs, because the Destroyed row leaves r and go dangling. Both may be used
  // below only while this handle is still set.
  Ref<RoutineOwner> alive(&r);
  GetParam().stop(h.engine(), go);
  h.RunFrames(5);
  if (alive) {
    EXPECT_EQ(r.steps, 3);
    // The rows switch off different objects, so both are turned on to make the owner active again
    // whichever row ran.
    go.SetActive(true);
    parent.SetActive(true);
    h.RunFrames(5);
    EXPECT_EQ(r.steps, 3) << "a stopped routine must not come back on reactivation";
  }
  EXPECT_EQ(h.engine().routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, RoutineStops,
    ::testing::Values(StopCase{"Deactivated", [](Engine&, GameObject& go) { go.SetActive(false); }},
                      StopCase{"ParentDeactivated",
                               [](Engine&, GameObject& go) { go.transform().parent()->gameObject().SetActive(false); }},
                      StopCase{"Destroyed", [](Engine& e, GameObject& go) { e.Destroy(&go); }},
                      StopCase{"StopAll", [](Engine&, GameObject& go) { go.GetComponent<RoutineOwner>()->StopAllCoroutines(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, RoutineStartOnInactiveObjectIsRefused) {
  Harness h;
  GameObject& go = h.engine().CreateGameObject("Off");
  auto& r = go.AddComponent<RoutineOwner>();
  go.SetActive(false);
  // The refusal shows in two ways: the returned value tests false, and the log gets a line about
  // the inactive object.
  EXPECT_FALSE(r.StartCoroutine(r.Ticks(3)));
  EXPECT_TRUE(h.LogContains("inactive"));
}

TEST(Engine, ExceptionInRoutineIsReportedAndTheFrameGoesOn) {
  Harness h;
  auto& r = h.engine().CreateGameObject("R").AddComponent<RoutineOwner>();
  r.StartCoroutine(r.Throws());
  // The throw comes in the first of these frames. The other two show that the engine keeps running
  // and that the error is counted once, not again each frame.
  h.RunFrames(3);
  EXPECT_EQ(h.engine().errorCount(), 1);
  EXPECT_NE(h.engine().lastError().find("boom"), std::string::npos);
}

// ------------------------------------------------------------------ delayed calls, refs, destroy

class Invoker : public Component {
 public:
  int calls = 0;
  std::vector<double> at;
  void Fire() {
    ++calls;
    at.push_back(time().time);
  }
};

TEST(Engine, InvokeRunsOnceAfterItsScaledDelay) {
  Harness h;
  auto& c = h.engine().CreateGameObject("I").AddComponent<Invoker>();
  // At half speed the 1.0 delay takes 2 real seconds: after 1.9 only 0.95 scaled seconds have
  // passed, after 2.1 it is 1.05. The last two seconds check that the call does not repeat.
  h.time().timeScale = 0.5f;
  c.Invoke(&Invoker::Fire, 1.0f);
  EXPECT_TRUE(c.IsInvoking(&Invoker::Fire));
  h.RunSeconds(1.9);
  EXPECT_EQ(c.calls, 0);
  h.RunSeconds(0.2);
  EXPECT_EQ(c.calls, 1);
  h.RunSeconds(2);
  EXPECT_EQ(c.calls, 1);
  EXPECT_FALSE(c.IsInvoking(&Invoker::Fire));
}

TEST(Engine, CancelInvokeAndRepeating) {
  Harness h;
  auto& c = h.engine().CreateGameObject("I").AddComponent<Invoker>();
  c.InvokeRepeating(&Invoker::Fire, 0.5f, 0.25f);
  // Stops between the call due at 1.0 and the next at 1.25, so cancelling has a pending call to
  // remove.
  h.RunSeconds(1.01);
  EXPECT_EQ(c.calls, 3);  // 0.5, 0.75, 1.0
  c.CancelInvoke(&Invoker::Fire);
  h.RunSeconds(1);
  EXPECT_EQ(c.calls, 3);
}

TEST(Engine, RefToDestroyedObjectIsNullAndItsDelayedCallNeverRuns) {
  Harness h;
  Engine& e = h.engine();
  GameObject& go = e.CreateGameObject("Doomed");
  auto& c = go.AddComponent<Invoker>();
  Ref<GameObject> objRef(&go);
  // Watched apart from the object's own handle, because destroying an object must also empty the
  // handles to its components.
  Ref<Invoker> compRef(&c);
  c.Invoke(&Invoker::Fire, 0.5f);
  e.Destroy(&go);
  EXPECT_TRUE(objRef) << "destruction waits for the end of the frame";
  h.RunFrames(1);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(compRef.get(), nullptr);
  h.RunSeconds(1);  // would crash under the sanitizer if the call ran
  // A new object may reuse the slot; the old handle must stay null.
  GameObject& other = e.CreateGameObject("Other");
  EXPECT_FALSE(objRef);
  EXPECT_TRUE(Ref<GameObject>(&other));
}

TEST(Engine, DestroyWithDelayWaitsScaledTime) {
  Harness h;
  Engine& e = h.engine();
  Ref<GameObject> r(&e.CreateGameObject("Later"));
  e.Destroy(r.get(), 1.0f);
  // Three seconds at scale 0 count nothing toward the 1.0 delay. Once the scale is back at 1, the
  // full second still has to pass.
  h.time().timeScale = 0.0f;
  h.RunSeconds(3);
  EXPECT_TRUE(r);
  h.time().timeScale = 1.0f;
  h.RunSeconds(1.05);
  EXPECT_FALSE(r);
}

TEST(Engine, DestroyingAComponentLeavesTheObject) {
  std::vector<std::string> journal;  // outlives the engine, which reports its teardown
  Harness h;
  GameObject& go = h.engine().CreateGameObject("A");
  auto& rec = go.AddComponent<Recorder>(journal);
  // Destroyed before its first frame, yet Start is expected in the journal: removal waits for the
  // end of the frame, and the component still starts within it. Do not use rec after the frame has
  // run.
  h.engine().Destroy(&rec);
  h.RunFrames(1);
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(Join(journal), "A.Awake A.OnEnable A.Start A.OnDisable A.OnDestroy");
}

// ------------------------------------------------------------------ scenes

struct SceneCase {
  // Pairs a load mode with its effect on the first scene. The object marked to be kept survives in
  // both modes, so only the fate of Local tells them apart.
  const char* name;
  LoadSceneMode mode;
  bool firstSurvives;
};
class SceneLoads : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneLoads, LoadKeepsWhatItShould) {
  std::vector<std::string> journal;  // outlives the engine, which reports its teardown
  Harness h;
  Engine& e = h.engine();
  // Registration only stores this builder; it runs when a load of scene 0 is applied. It captures
  // journal by reference, so the journal must live as long as the engine.
  e.RegisterScene(0, "First", [&](Engine& en, const Scene&) {
    en.CreateGameObject("Local").AddComponent<Recorder>(journal);
    GameObject& kept = en.CreateGameObject("Kept");
    kept.AddComponent<DontDestroyObjectsHandler>();
    // Has no handler of its own, so it can outlast a Single load only through its parent.
    en.CreateGameObject("KeptChild", &kept.transform());
  });
  e.RegisterScene(1, "Second", [&](Engine& en, const Scene&) { en.CreateGameObject("Fresh"); });
  std::vector<std::string> loads;
  // Collects the names in the order the loads complete, which also shows that each load is
  // announced once.
  e.sceneLoaded.push_back([&](const Scene& s) { loads.push_back(s.name); });
  e.LoadScene(0);
  EXPECT_EQ(e.Find("Local"), nullptr) << "a load is applied at the end of the frame";
  h.RunFrames(2);  // Start of the handler runs in the frame after the load
  ASSERT_NE(e.Find("Local"), nullptr);
  e.LoadScene(1, GetParam().mode);
  h.RunFrames(1);
  EXPECT_NE(e.Find("Fresh"), nullptr);
  EXPECT_NE(e.Find("Kept"), nullptr);
  EXPECT_NE(e.Find("KeptChild"), nullptr);
  EXPECT_EQ(e.Find("Local") != nullptr, GetParam().firstSurvives);
  EXPECT_EQ(loads, (std::vector<std::string>{"First", "Second"}));
  // An additive load leaves Local alive, so its journal has no teardown entries and this
  // comparison fits only the Single row.
  if (!GetParam().firstSurvives) {
    EXPECT_EQ(Join(journal), "Local.Awake Local.OnEnable Local.Start Local.OnDisable Local.OnDestroy");
  }
  // An additive load brings in the second scene without making it the active one.
  EXPECT_EQ(e.GetActiveScene().name, GetParam().firstSurvives ? "First" : "Second");
  EXPECT_EQ(e.IsSceneLoaded(0), GetParam().firstSurvives);
}

INSTANTIATE_TEST_SUITE_P(Engine, SceneLoads,
                         ::testing::Values(SceneCase{"Single", LoadSceneMode::Single, false},
                                           SceneCase{"Additive", LoadSceneMode::Additive, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, UnregisteredSceneIsAnErrorAndNothingChanges) {
  Harness h;
  h.engine().CreateGameObject("Stay");
  // No scene has this number. The request must leave existing objects alone and name the number in
  // the log.
  h.engine().LoadScene(42);
  h.RunFrames(1);
  EXPECT_NE(h.engine().Find("Stay"), nullptr);
  EXPECT_TRUE(h.LogContains("42"));
}

// ------------------------------------------------------------------ action queue and frame order

TEST(Engine, ActionQueueFromManyThreadsRunsEachOnceInOrderOnTheMainThread) {
  Harness h;
  constexpr int kThreads = 6, kPerThread = 500;
  // Needs no lock: the worker threads only push, and the map is written by the actions when the
  // main thread drains them. The offMain counter checks that this holds.
  std::map<int, std::vector<int>> seen;
  std::atomic<int> offMain{0};
  auto mainId = std::this_thread::get_id();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i)
        h.engine().mainThread().Push([&, t, i] {
          if (std::this_thread::get_id() != mainId) ++offMain;
          seen[t].push_back(i);
        });
    });
  // Drain while the threads are still pushing.
  while (h.engine().mainThread().Pending() == 0) std::this_thread::yield();
  h.RunFrames(1);
  for (auto& th : threads) th.join();
  // After the joins no push can still arrive, so one more frame empties whatever the first drain
  // missed.
  h.RunFrames(1);
  EXPECT_EQ(offMain.load(), 0);
  ASSERT_EQ(seen.size(), size_t(kThreads));
  // Order is promised within a thread, not between threads, so each thread's numbers are compared
  // separately. Equal size and equal values together rule out lost, repeated and swapped actions.
  for (auto& [t, v] : seen) {
    ASSERT_EQ(v.size(), size_t(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(v[size_t(i)], i) << "thread " << t;
  }
}

TEST(Engine, FrameRunsItsStepsInTheDocumentedOrder) {
  struct Steps : Component {
    std::vector<std::string>* out;
    void Start() override { out->push_back("Start"); }
    void FixedUpdate() override { out->push_back("Fixed"); }
    void Update() override {
      out->push_back("Update");
      // Pushed during Update but expected last in the journal, which shows that the queue is
      // drained after LateUpdate in the same frame.
      engine().mainThread().Push([this] { out->push_back("Queue"); });
      // Each Update starts a new routine that resumes a frame later, so the first frame has no
      // Routine entry and the second has the one left by the first.
      StartCoroutine(Later());
    }
    void LateUpdate() override { out->push_back("Late"); }
    Routine Later() {
      co_await NextFrame;
      out->push_back("Routine");
    }
  };
  std::vector<std::string> out;
  Harness h;
  auto& s = h.engine().CreateGameObject("S").AddComponent<Steps>();
  // Set after AddComponent, which is early enough because none of the overridden callbacks runs
  // before the first frame.
  s.out = &out;
  h.RunFrames(1);  // 1/60 s: less than one physics step, and nothing has started yet
  EXPECT_EQ(Join(out), "Start Update Late Queue");
  out.clear();
  // The two frames add up to 1/30 s, by which time one physics step has come due; it runs ahead of
  // Update.
  h.RunFrames(1);
  EXPECT_EQ(Join(out), "Fixed Update Routine Late Queue");
}

TEST(Engine, TransformWorldPoseFollowsParents) {
  Harness h;
  Engine& e = h.engine();
  GameObject& p = e.CreateGameObject("P");
  GameObject& c = e.CreateGameObject("C", &p.transform());
  p.transform().SetPosition({1, 0, 0});
  // A quarter turn about y takes local +z to world +x. The child at local (0, 0, 1) therefore lies
  // at (1, 0, 0) + (1, 0, 0) = (2, 0, 0).
  p.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  c.transform().SetLocalPosition({0, 0, 1});
  Vector3 w = c.transform().position();
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.z, 0, 1e-5);
  EXPECT_NEAR(c.transform().forward().x, 1, 1e-5);
  // The second argument keeps the world pose, so x must still be 2 although the parent's offset
  // and rotation no longer apply.
  c.transform().SetParent(nullptr, true);
  EXPECT_NEAR(c.transform().position().x, 2, 1e-5);
  // Round trip through a quaternion. A pitch of 30 stays clear of 90 degrees, where the angles
  // would no longer be unique.
  Vector3 e2 = Quaternion::Euler(30, 45, 10).eulerAngles();
  EXPECT_NEAR(e2.x, 30, 1e-3);
  EXPECT_NEAR(e2.y, 45, 1e-3);
  EXPECT_NEAR(e2.z, 10, 1e-3);
}

}  // namespace

namespace {

// Awaited temporaries inside loops and branches: the compiler must destroy each exactly once.
class LoopWaiter : public Component {
 public:
  int passes = 0;
  bool ready = true;
  // Even passes wait with WaitUntil and odd ones with WaitWhile. ready stays true, so each wait
  // ends at its first test and ten frames are enough for the six passes.
  Routine Loop() {
    for (int i = 0; i < 6; ++i) {
      if (i % 2 == 0) {
        co_await WaitUntil{[this, i] { return ready && i >= 0; }};
      } else {
        // Enough captures that the predicate's storage lives on the heap.
        const int* a = &i;
        // Both pointers stay valid across the suspension: i lives in the coroutine's frame, and
        // ready belongs to the component.
        const bool* b = &ready;
        co_await WaitWhile{[this, a, b, i] { return !ready && *a == i && b; }};
      }
      ++passes;
    }
  }
};

TEST(Engine, AwaitedPredicatesInLoopsAndBranchesAreSafe) {
  Harness h;
  auto& w = h.engine().CreateGameObject("W").AddComponent<LoopWaiter>();
  w.StartCoroutine(w.Loop());
  h.RunFrames(10);
  EXPECT_EQ(w.passes, 6);
  EXPECT_EQ(h.engine().routines().RunningCount(), 0u);
}

}  // namespace

namespace {

// A paused application (background, a full-screen ad, a system dialog) holds the game still:
// no clock, update, routine, delayed call or scene load moves; the action queue still drains
// (the resume arrives through it) and so do the systems that work on while paused.
class PausedClockOwner : public Component {
 public:
  int updates = 0, invoked = 0, steps = 0;
  void Update() override { ++updates; }
  void Hit() { ++invoked; }
  // Uses a realtime wait because time scale cannot hold it back; only a clock that truly stands
  // still during the pause will.
  Routine Real() {
    co_await WaitForSecondsRealtime{0.5f};
    ++steps;
  }
};

class CountingSystem final : public EngineSystem {
 public:
  explicit CountingSystem(bool whilePaused) : whilePaused_(whilePaused) {}
  void OnFrameBegin() override { ++frames; }
  // The engine's answer to whether this system gets its OnFrameBegin during a pause. The test adds
  // one system of each kind to compare them.
  bool RunsWhilePaused() const override { return whilePaused_; }
  int frames = 0;

 private:
  bool whilePaused_;
};

TEST(EnginePause, HoldsTheGameStillUntilTheResumeArrivesThroughTheQueue) {
  Harness h;
  Engine& e = h.engine();
  auto& away = e.AddSystem<CountingSystem>(true);
  auto& game = e.AddSystem<CountingSystem>(false);
  int loads = 0;
  e.RegisterScene(5, "Next", [](Engine&, const Scene&) {});
  e.sceneLoaded.push_back([&](const Scene&) { ++loads; });
  auto& c = e.CreateGameObject("C").AddComponent<PausedClockOwner>();
  h.RunFrames(2);
  // Both this delay and the routine's 0.5 s are shorter than the 3 s pause, so either would fire
  // during it if any time leaked through.
  c.Invoke(&PausedClockOwner::Hit, 0.25f);
  c.StartCoroutine(c.Real());

  e.SetApplicationPause(true);
  // Requested during the pause, so it must stay pending, neither applied nor dropped, until a
  // frame runs after the resume.
  e.LoadScene(5, LoadSceneMode::Additive);
  double time = h.time().time, unscaled = h.time().unscaledTime;
  int updates = c.updates, away0 = away.frames, game0 = game.frames;
  h.RunSeconds(3);
  EXPECT_DOUBLE_EQ(h.time().time, time);
  EXPECT_DOUBLE_EQ(h.time().unscaledTime, unscaled);
  EXPECT_EQ(c.updates, updates);
  EXPECT_EQ(c.invoked, 0);
  EXPECT_EQ(c.steps, 0);
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(game.frames, game0);
  // Three seconds at 60 frames each give 180 calls for the system that works on, while the other
  // one's count has not moved.
  EXPECT_EQ(away.frames, away0 + 180);

  // Another thread's resume: applied on the main thread at the next drain.
  std::thread([&e] { e.mainThread().Push([&e] { e.SetApplicationPause(false); }); }).join();
  h.RunFrames(1);
  EXPECT_FALSE(e.isPaused());
  EXPECT_EQ(loads, 0) << "the frame of the resume was still a paused one";
  h.RunFrames(1);
  EXPECT_EQ(loads, 1);
  // Longer than the 0.25 and 0.5 s waits begun before the pause, so both must now complete, once
  // each.
  h.RunSeconds(0.6);
  EXPECT_EQ(c.invoked, 1);
  EXPECT_EQ(c.steps, 1);
  EXPECT_NEAR(h.time().unscaledTime - unscaled, 0.6 + 1 / 60.0, 1e-6);  // the resume frame stood still
}

}  // namespace

namespace {

// A shared base, so that one lookup can match two different systems and the order of adding
// decides; Counter stands outside this family.
struct Stepper : engine::EngineSystem {};
struct FirstStepper : Stepper {};
struct SecondStepper : Stepper {};
struct Counter : engine::EngineSystem {};

// A lookup keeps its first answer, so the answer must be the one a search would give: the
// first system of the class, null until one is added, and each engine's own.
TEST(EngineSystems, ALookupAnswersTheFirstMatchOfItsOwnEngineAndSeesSystemsAddedLater) {
  Harness h;
  engine::Engine& a = h.engine();
  EXPECT_EQ(a.GetSystem<Counter>(), nullptr);
  auto& first = a.AddSystem<FirstStepper>();
  EXPECT_EQ(a.GetSystem<Stepper>(), &first);
  EXPECT_EQ(a.GetSystem<Counter>(), nullptr);
  auto& counter = a.AddSystem<Counter>();
  EXPECT_EQ(a.GetSystem<Counter>(), &counter) << "a system added after a lookup that missed is found";
  auto& second = a.AddSystem<SecondStepper>();
  EXPECT_EQ(a.GetSystem<Stepper>(), &first) << "the first match stays the answer";
  EXPECT_EQ(a.GetSystem<SecondStepper>(), &second);

  // If answers were kept per class instead of per engine, the lookup below would return the first
  // engine's counter.
  engine::Engine b(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  EXPECT_EQ(b.GetSystem<Counter>(), nullptr) << "another engine has none of these";
  auto& theirs = b.AddSystem<Counter>();
  EXPECT_EQ(b.GetSystem<Counter>(), &theirs);
  EXPECT_EQ(a.GetSystem<Counter>(), &counter);
}

}  // namespace
