// One frame of the engine loop: idle components, waiting routines. The "allocs" counter is
// the number of heap allocations per frame, which must stay 0 for an idle frame.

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

}  // namespace

BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);
