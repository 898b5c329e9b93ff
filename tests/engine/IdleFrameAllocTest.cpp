// An idle frame allocates nothing: this binary counts every operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/YieldWaitSecondsScript.h"
#include "platform/engine/Engine.h"

static std::atomic<long> g_allocs{0};
void* operator new(size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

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
    e.CreateGameObject("child", &go.transform()).SetActive(i % 2 == 0);
  }
  for (int i = 0; i < 3; ++i) e.RunFrame();
  long before = g_allocs.load();
  for (int i = 0; i < 600; ++i) e.RunFrame();  // ten seconds: every wait comes round at least once
  EXPECT_EQ(g_allocs.load() - before, 0);
}

}  // namespace
