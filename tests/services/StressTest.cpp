// Service callbacks from several threads during 10,000 frames: the start-up flows of the real
// simulated services plus four busy workers whose completions record on their own threads,
// schedule onto each other and post to the main thread, while the main thread reports events.
// Game state is only touched by the actions the frame loop drains. Built on its own so the
// ThreadSanitizer preset can run just this.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "services/analytics/AnalyticsManager.h"
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

struct Tally {
  int64_t delivered = 0;
  uint64_t checksum = 0;
  std::array<double, 4> lastDue{};
  int outOfOrder = 0;
};

Tally RunFramesOfCallbacks(int frames) {
  sdk::ServicesConfig c;
  c.consentShowLatencySeconds = 0.5;
  services_test::ServicesWorld w(c);
  std::array<std::unique_ptr<sdk::ServiceWorker>, 4> workers;
  for (size_t i = 0; i < workers.size(); ++i) {
    workers[i] = std::make_unique<sdk::ServiceWorker>("stress" + std::to_string(i));
    w.services.services().AddWorker(*workers[i]);
  }
  w.Start();
  Tally tally;  // main thread only
  sdk::EventLog& log = w.events();
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int64_t scheduled = 0;
  for (int f = 0; f < frames; ++f) {
    for (size_t i = 0; i < workers.size(); ++i) {
      sdk::ServiceWorker* wk = workers[i].get();
      sdk::ServiceWorker* other = workers[(i + 1) % workers.size()].get();
      double latency = ((next() >> 16) % 40) / 240.0;
      int64_t id = scheduled++;
      bool chain = (next() >> 16) % 8 == 0;
      if (chain) ++scheduled;
      double due = wk->now() + latency;
      wk->Schedule(latency, [&log, &tally, wk, other, id, chain, i, due] {
        log.Append("admob", "OnAdLoaded", sdk::EventArgs().Int("id", id));  // the kit records on its thread
        if (chain) {
          other->Schedule(0.01, [&tally, id] {
            MainThreadDispatcher::Enqueue([&tally, id] {
              ++tally.delivered;
              tally.checksum = tally.checksum * 31 + uint64_t(id) * 7;
            });
          });
        }
        MainThreadDispatcher::Enqueue([&tally, id, i, due] {
          ++tally.delivered;
          tally.checksum = tally.checksum * 31 + uint64_t(id);
          if (due < tally.lastDue[i]) ++tally.outOfOrder;
          tally.lastDue[i] = due;
        });
      });
    }
    if (f % 10 == 0) AnalyticsManager::SendActions("normal", std::to_string(f), {"StressAction"});
    if (f % 100 == 0) {
      EXPECT_GT(log.Count("appmetrica"), 0u);
    }
    w.h.RunFrames(1);
  }
  w.h.RunSeconds(1);
  size_t pending = 0;
  for (auto& wk : workers) pending += wk->pending();
  EXPECT_EQ(pending, 0u);
  EXPECT_EQ(tally.delivered, scheduled);
  EXPECT_EQ(tally.outOfOrder, 0);
  EXPECT_TRUE(SDKManager::AllSDKInitialized);
  EXPECT_TRUE(w.consent->IsInitialized());
  EXPECT_EQ(w.h.engine().errorCount(), 0);
  for (auto& wk : workers) w.services.services().RemoveWorker(*wk);
  return tally;
}

TEST(ServicesStress, CallbacksFromSeveralThreadsReachTheGameInOrderAndRepeatably) {
  Tally a = RunFramesOfCallbacks(10000);
  Tally b = RunFramesOfCallbacks(1000);
  Tally c = RunFramesOfCallbacks(1000);
  EXPECT_EQ(b.checksum, c.checksum);  // the same frames, the same order
  EXPECT_GT(a.delivered, 40000);
}

}  // namespace
