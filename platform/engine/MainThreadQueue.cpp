/*
 * Collects actions in one vector under a lock and runs them from another, so no lock is held while
 * they execute.
 */
#include "platform/engine/MainThreadQueue.h"

#include <exception>

namespace engine {

void MainThreadQueue::Push(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) return;
    // Emptying pending_ here lets an action call Push without deadlock or disturbing the loop
    // below.
    running_.swap(pending_);
  }
  for (auto& a : running_) {
    try {
      a();
    } catch (const std::exception& e) {
      if (onError) onError(e.what());
    }
  }
  running_.clear();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

}  // namespace engine
