#pragma once
// The main-thread action queue: any thread may push; the frame loop drains it after
// LateUpdate and runs the actions in the order they were pushed. It is the one lock that
// the game's own code meets.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  void Push(std::function<void()> action);
  // Runs every action pushed before the call; actions pushed while draining wait for the next.
  void Drain();
  size_t Pending() const;
  // Receives the message of an exception that escaped an action; the others still run.
  std::function<void(const char*)> onError;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine
