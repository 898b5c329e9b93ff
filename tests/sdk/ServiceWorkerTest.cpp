// Simulated latency on the engine clock: a completion runs on its worker's thread and reaches
// the main thread in the frame its latency fixes, the same frame on every run.

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/ServiceWorker.h"
#include "platform/sdk/Services.h"
#include "tests/support/ServicesFixture.h"

namespace {

// Frames of a quarter second keep the arithmetic exact.
constexpr double kFrame = 0.25;

struct LatencyCase {
  double latency;
  int64_t frame;  // the frame whose action queue runs the callback
  friend std::ostream& operator<<(std::ostream& o, const LatencyCase& c) { return o << "latency " << c.latency; }
};

class WorkerLatency : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(WorkerLatency, CallbackRunsInTheFrameTheLatencyFixes) {
  testing_support::Harness h(kFrame);
  testing_support::ServicesFixture s(h);
  sdk::ServiceWorker worker("test");
  s.services().AddWorker(worker);
  auto mainId = std::this_thread::get_id();
  std::thread::id ranOn;
  int64_t deliveredIn = -1;
  engine::Engine& e = h.engine();
  worker.Schedule(GetParam().latency, [&] {
    ranOn = std::this_thread::get_id();
    e.mainThread().Push([&] { deliveredIn = e.time().frameCount; });
  });
  h.RunFrames(12);
  EXPECT_EQ(deliveredIn, GetParam().frame);
  EXPECT_NE(ranOn, mainId);
  EXPECT_EQ(worker.pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkerLatency,
                         ::testing::Values(LatencyCase{0, 1}, LatencyCase{0.25, 1}, LatencyCase{0.26, 2},
                                           LatencyCase{0.5, 2}, LatencyCase{1.9, 8}));

TEST(ServiceWorker, LatencyRunsInRealTimeEvenWhileTheGameIsFrozen) {
  testing_support::Harness h(kFrame);
  testing_support::ServicesFixture s(h);
  sdk::ServiceWorker worker("test");
  s.services().AddWorker(worker);
  h.time().timeScale = 0;
  bool done = false;
  worker.Schedule(1.0, [&] { h.engine().mainThread().Push([&] { done = true; }); });
  h.RunFrames(4);
  EXPECT_TRUE(done);
}

// Three workers, completions scheduled from the main thread and from the completions
// themselves: the order in which the main thread sees them is the same on every run.
std::vector<std::pair<int64_t, int>> OneRun() {
  testing_support::Harness h(1.0 / 60.0);
  testing_support::ServicesFixture s(h);
  sdk::ServiceWorker a("a"), b("b"), c("c");
  sdk::ServiceWorker* ws[] = {&a, &b, &c};
  for (auto* w : ws) s.services().AddWorker(*w);
  std::vector<std::pair<int64_t, int>> seen;
  engine::Engine& e = h.engine();
  for (int i = 0; i < 60; ++i) {
    sdk::ServiceWorker* w = ws[i % 3];
    double latency = 0.013 * ((i * 7) % 11);
    w->Schedule(latency, [&e, &seen, w, i] {
      e.mainThread().Push([&e, &seen, i] { seen.emplace_back(e.time().frameCount, i); });
      // A chained completion, as a fetch that activates.
      w->Schedule(0.02, [&e, &seen, i] { e.mainThread().Push([&e, &seen, i] { seen.emplace_back(e.time().frameCount, 100 + i); }); });
    });
    if (i % 10 == 9) h.RunFrames(1);
  }
  h.RunFrames(60);
  return seen;
}

TEST(ServiceWorker, RunsAreRepeatableToTheFrame) {
  auto first = OneRun();
  ASSERT_EQ(first.size(), 120u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(OneRun(), first);
}

TEST(ServiceWorker, StoppingWithPendingCompletionsDropsThem) {
  std::atomic<int> ran{0};
  {
    sdk::ServiceWorker w("w");
    w.Schedule(10, [&] { ++ran; });
    w.AdvanceTo(1);
    EXPECT_EQ(w.pending(), 1u);
  }
  EXPECT_EQ(ran.load(), 0);
}

TEST(ServiceWorker, AFailingCompletionDoesNotStopTheWorker) {
  sdk::ServiceWorker w("w");
  std::atomic<int> ran{0};
  w.Schedule(0, [] { throw std::runtime_error("boom"); });
  w.Schedule(0, [&] { ++ran; });
  w.AdvanceTo(0.1);
  EXPECT_EQ(ran.load(), 1);
}

// Two engines in one process, each with its own services: a completion posts to the queue of
// the engine that scheduled it (what the game's main-thread dispatcher relies on), also when
// the other engine ran last.
TEST(WorkerContext, ACompletionWorksForTheEngineThatScheduledIt) {
  testing_support::Harness ha(kFrame);
  testing_support::ServicesFixture sa(ha);
  testing_support::Harness hb(kFrame);
  testing_support::ServicesFixture sb(hb);
  sdk::ServiceWorker wa("a"), wb("b");
  sa.services().AddWorker(wa);
  sb.services().AddWorker(wb);
  std::vector<std::string> ranIn;
  auto post = [&ranIn](const char* tag) {
    return [&ranIn, tag] {
      engine::Engine* e = engine::Engine::Current();
      ASSERT_NE(e, nullptr) << tag;
      e->mainThread().Push([&ranIn, tag, e] { ranIn.push_back(std::string(tag) + (e == engine::Engine::Current() ? "" : "!")); });
    };
  };
  ha.engine().RunFrame();  // a is current while its completions are scheduled
  wa.Schedule(0.5, post("a1"));
  wa.Schedule(0.5, [&wa, post] { wa.Schedule(0.25, post("a2")); });  // scheduled from a completion
  hb.engine().RunFrame();
  wb.Schedule(0.5, post("b1"));
  std::vector<std::string> seenA, seenB;
  for (int i = 0; i < 8; ++i) {
    ha.engine().RunFrame();
    seenA.insert(seenA.end(), ranIn.begin(), ranIn.end());
    ranIn.clear();
    hb.engine().RunFrame();
    seenB.insert(seenB.end(), ranIn.begin(), ranIn.end());
    ranIn.clear();
  }
  EXPECT_EQ(seenA, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(seenB, (std::vector<std::string>{"b1"}));
  sa.services().RemoveWorker(wa);
  sb.services().RemoveWorker(wb);
}

}  // namespace
