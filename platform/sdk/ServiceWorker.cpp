#include "platform/sdk/ServiceWorker.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace sdk {

ServiceWorker::ServiceWorker(std::string name) : name_(std::move(name)) {
  heap_.reserve(16);
  thread_ = std::thread([this] { Run(); });
}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard<std::mutex> l(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceWorker::Schedule(double delaySeconds, std::function<void()> completion) {
  std::lock_guard<std::mutex> l(mutex_);
  // A completion works for the engine that asked for it, so what it posts to the main thread
  // reaches that engine's queue even when several engines share the process.
  heap_.push_back({target_ + std::max(0.0, delaySeconds), seq_++, std::move(completion), engine::Engine::CurrentAnchor()});
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

void ServiceWorker::AdvanceTo(double now) {
  std::unique_lock<std::mutex> l(mutex_);
  if (now > target_) target_ = now;
  // Nothing due: no hand-off, so an idle frame costs one lock and allocates nothing.
  if (!DueLocked()) return;
  uint64_t ticket = ++request_;
  wake_.notify_one();
  done_.wait(l, [&] { return served_ >= ticket || stop_; });
}

double ServiceWorker::now() const {
  std::lock_guard<std::mutex> l(mutex_);
  return target_;
}

size_t ServiceWorker::pending() const {
  std::lock_guard<std::mutex> l(mutex_);
  return heap_.size();
}

void ServiceWorker::Run() {
  std::unique_lock<std::mutex> l(mutex_);
  for (;;) {
    wake_.wait(l, [&] { return stop_ || served_ < request_; });
    if (stop_) break;
    uint64_t ticket = request_;
    // Completions scheduled by a completion and already due run in this same pass.
    while (DueLocked()) {
      std::pop_heap(heap_.begin(), heap_.end(), Later);
      Item item = std::move(heap_.back());
      heap_.pop_back();
      l.unlock();
      try {
        engine::Engine::WorkFor scope(std::move(item.context));
        item.fn();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s worker: a completion failed: %s\n", name_.c_str(), e.what());
      } catch (...) {
        std::fprintf(stderr, "%s worker: a completion failed\n", name_.c_str());
      }
      item.fn = nullptr;  // release what it captured before reporting the pass done
      l.lock();
    }
    served_ = ticket;
    done_.notify_all();
  }
  served_ = request_;
  done_.notify_all();
}

}  // namespace sdk
