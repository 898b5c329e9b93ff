#pragma once
// The thread of one simulated service and its timeline of pending completions.
//
// A call schedules its completion `delaySeconds` after the worker's current time. The frame
// loop (ServicesSystem) hands every worker the engine's new time at the start of each frame
// and waits until the worker has run, on its own thread, every completion due by then; the
// completions post their results to the main-thread action queue. So on the virtual clock
// the frame in which a callback reaches the game is fixed by the clock, not by scheduling,
// while the callback itself still comes from the service's thread, as with the real kits.
// On the wall clock the same code runs in real time.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

namespace sdk {

class ServiceWorker {
 public:
  explicit ServiceWorker(std::string name);
  ~ServiceWorker();  // stops the thread; completions not yet due are dropped
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  // Any thread, including this worker's completions.
  void Schedule(double delaySeconds, std::function<void()> completion);
  // Main thread: the new time; returns once every completion due by `now` has run.
  void AdvanceTo(double now);

  double now() const;
  size_t pending() const;
  const std::string& name() const { return name_; }
  // True on this worker's own thread.
  bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Item {
    double due;
    uint64_t seq;
    std::function<void()> fn;
    engine::Engine::Anchor context;  // the engine it runs for: the one current when scheduled
  };
  static bool Later(const Item& a, const Item& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  void Run();
  bool DueLocked() const { return !heap_.empty() && heap_.front().due <= target_; }

  std::string name_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<Item> heap_;  // a min-heap by (due, seq)
  uint64_t seq_ = 0;
  double target_ = 0;   // the time handed by the frame loop
  uint64_t request_ = 0, served_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace sdk
