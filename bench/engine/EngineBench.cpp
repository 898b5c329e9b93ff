// The engine's hot paths: one frame of the loop with idle components and with waiting routines
// (the "allocs" counter is the number of heap allocations per frame, which must stay 0 for an
// idle frame), a frame that destroys an object among many with pending work, component lookups
// by class, and world poses read through a hierarchy.

#include <benchmark/benchmark.h>

#include "core/YieldWaitSecondsScript.h"
#include "platform/engine/Engine.h"
#include "tests/support/AllocationCounter.h"

namespace {

class Idle : public engine::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiter : public engine::Component {
 public:
  void Start() override { StartCoroutine(Wait()); }
  engine::Routine Wait() {
    for (;;) co_await YieldWaitSecondsScript::waitForSeconds6;
  }
};

template <class T>
void Frame(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  for (int i = 0; i < state.range(0); ++i) e.CreateGameObject("o").AddComponent<T>();
  for (int i = 0; i < 3; ++i) e.RunFrame();  // past Start
  long before = testing_support::Allocations();
  for (auto _ : state) e.RunFrame();
  state.counters["allocs"] =
      benchmark::Counter(double(testing_support::Allocations() - before), benchmark::Counter::kAvgIterations);
}

void BM_FrameIdleComponents(benchmark::State& s) { Frame<Idle>(s); }
void BM_FrameWaitingRoutines(benchmark::State& s) { Frame<Waiter>(s); }

// A routine and a delayed call pending, as an enemy waiting to shoot has.
class Pending : public engine::Component {
 public:
  void Start() override {
    StartCoroutine(Wait());
    Invoke(&Pending::Later, 1000.0f);
  }
  void Later() {}
  engine::Routine Wait() {
    for (;;) co_await YieldWaitSecondsScript::waitForSeconds6;
  }
};

// Each frame one object with pending work is made and another destroyed, among N that wait:
// the destruction should cost what the object has, whatever N is.
void BM_FrameDestroyingAmongPending(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  for (int i = 0; i < state.range(0); ++i) e.CreateGameObject("o").AddComponent<Pending>();
  std::vector<engine::GameObject*> spawned;
  for (int i = 0; i < 3; ++i) {
    spawned.push_back(&e.CreateGameObject("spawned"));
    spawned.back()->AddComponent<Pending>();
    e.RunFrame();
  }
  size_t next = 0;
  for (auto _ : state) {
    engine::GameObject& go = e.CreateGameObject("spawned");
    go.AddComponent<Pending>();
    e.Destroy(spawned[next]);
    spawned[next] = &go;
    next = (next + 1) % spawned.size();
    e.RunFrame();
  }
}

class Base : public engine::Component {};
class Derived final : public Base {};
class Other final : public engine::Component {};

// GetComponent of a base class, found on the last of six components (and missed on another).
void BM_GetComponentByBaseClass(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  engine::GameObject& go = e.CreateGameObject("o");
  for (int i = 0; i < 4; ++i) go.AddComponent<Other>();
  go.AddComponent<Derived>();
  engine::GameObject& without = e.CreateGameObject("p");
  for (int i = 0; i < 5; ++i) without.AddComponent<Other>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(go.GetComponent<Base>());
    benchmark::DoNotOptimize(without.GetComponent<Base>());
  }
}

// The world position of the leaf of a chain of 8, unchanged or after its root moved.
void BM_WorldPositionOfDeepChild(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  engine::Transform* t = &e.CreateGameObject("root").transform();
  engine::Transform* root = t;
  for (int i = 0; i < 7; ++i) {
    t = &e.CreateGameObject("link", t).transform();
    t->SetLocalPosition({0, 1, 0});
    t->SetLocalRotation(engine::Quaternion::Euler(0, 10, 0));
  }
  const bool moving = state.range(0) != 0;
  float x = 0;
  for (auto _ : state) {
    if (moving) root->SetLocalPosition({x += 0.01f, 0, 0});
    benchmark::DoNotOptimize(t->position());
  }
  state.SetLabel(moving ? "root moves each time" : "unchanged");
}

}  // namespace

BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWaitingRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDestroyingAmongPending)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetComponentByBaseClass);
BENCHMARK(BM_WorldPositionOfDeepChild)->Arg(0)->Arg(1);
