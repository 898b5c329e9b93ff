#pragma once
// The analytics layer's way back to the main thread, and its view of the running engine (the
// one whose frame runs, see engine::Engine::Current). A callback from a service's own thread
// goes through Enqueue and touches game state only once the frame loop drains the queue.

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
  // Any thread. Goes to the queue of the engine that the calling code works for (on a service
  // worker: the engine that scheduled the completion); dropped once that engine is gone.
  static void Enqueue(std::function<void()> action) {
    if (engine::Engine* e = engine::Engine::Current()) e->mainThread().Push(std::move(action));
  }

  // Main thread: the running engine and what it provides; null when absent.
  static engine::Engine* Current() { return engine::Engine::Current(); }
  static sdk::Services* services();
  static storage::SettingsStore* prefs();
  static device::Device* phone();
};

}  // namespace BrivexMediation
