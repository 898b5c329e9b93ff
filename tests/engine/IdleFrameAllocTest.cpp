// An idle frame allocates nothing: this binary counts every operator new.

#include <gtest/gtest.h>

#include "core/YieldWaitSecondsScript.h"
#include "platform/engine/Engine.h"
#include "tests/support/AllocationCounter.h"

namespace {

// Loads an engine with objects whose routines stay suspended, whose delayed call lies beyond the
// run, and whose transforms move each frame, then checks that running on allocates nothing.
// Creation and the first frames may allocate, so the count is read only after them.
class Busy : public engine::Component {
 public:
  bool flag = false;
  void Start() override {
    StartCoroutine(Scaled());
    StartCoroutine(Real());
    StartCoroutine(Until());
    Invoke(&Busy::Later, 100.0f);
  }
  void Update() override { transform().SetLocalPosition(transform().localPosition() + engine::Vector3{0, 0, 0.01f}); }
  void Later() {}
  engine::Routine Scaled() {
    for (;;) co_await YieldWaitSecondsScript::waitForSeconds5;
  }
  engine::Routine Real() {
    for (;;) co_await YieldWaitSecondsScript::waitForSecondsRealtime3;
  }
  engine::Routine Until() { co_await engine::WaitUntil{[this] { return flag; }}; }
};

TEST(Engine, IdleFrameAllocatesNothing) {
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  for (int i = 0; i < 50; ++i) {
    engine::GameObject& go = e.CreateGameObject("busy");
    go.AddComponent<Busy>();
    // Half the children are inactive, so both states are covered.
    e.CreateGameObject("child", &go.transform()).SetActive(i % 2 == 0);
  }
  // Lets Start launch the routines and the delayed call before the baseline is taken.
  for (int i = 0; i < 3; ++i) e.RunFrame();
  long before = testing_support::Allocations();
  for (int i = 0; i < 600; ++i) e.RunFrame();  // ten seconds: every wait comes round at least once
  EXPECT_EQ(testing_support::Allocations() - before, 0);
}

}  // namespace
