#pragma once
// The analytics layer's way back to the main thread, and its view of the run's engine. The
// services object initialises it when it is created; a callback from a service's own thread
// goes through Enqueue and touches game state only once the frame loop drains the queue.

#include <atomic>
#include <functional>

#include "platform/engine/Engine.h"

namespace sdk {
class Services;
}
namespace storage {
class SettingsStore;
}
namespace device {
class Device;
}

namespace BrivexMediation {

class MainThreadDispatcher {
 public:
  static void Initialize(engine::Engine& e) { engine_.store(&e); }
  // Forgets `e` if it is the current engine.
  static void Shutdown(engine::Engine& e) {
    engine::Engine* expected = &e;
    engine_.compare_exchange_strong(expected, nullptr);
  }
  // Any thread. Dropped when no engine is attached (the run is over).
  static void Enqueue(std::function<void()> action) {
    if (engine::Engine* e = engine_.load()) e->mainThread().Push(std::move(action));
  }

  // Main thread: the run's engine and what it provides; null when absent.
  static engine::Engine* Current() { return engine_.load(); }
  static sdk::Services* services();
  static storage::SettingsStore* prefs();
  static device::Device* phone();

 private:
  static inline std::atomic<engine::Engine*> engine_{nullptr};
};

}  // namespace BrivexMediation
