#pragma once
// A multicast event: listeners subscribe and unsubscribe by the id that Add returns. Invoking
// while a listener unsubscribes itself (or another) is safe: removed listeners are skipped.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  int Add(Handler h) {
    listeners_.emplace_back(++lastId_, std::move(h));
    return lastId_;
  }
  void Remove(int id) {
    for (auto& l : listeners_)
      if (l.first == id) l.second = nullptr;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& l : listeners_) l.second = nullptr;
    if (depth_ == 0) Compact();
  }
  bool HasListeners() const {
    for (auto& l : listeners_)
      if (l.second) return true;
    return false;
  }
  void Invoke(Args... args) {
    ++depth_;
    size_t n = listeners_.size();  // listeners added now wait for the next invocation
    for (size_t i = 0; i < n; ++i)
      if (listeners_[i].second) listeners_[i].second(args...);
    if (--depth_ == 0) Compact();
  }

 private:
  void Compact() {
    std::erase_if(listeners_, [](const auto& l) { return !l.second; });
  }
  std::vector<std::pair<int, Handler>> listeners_;
  int lastId_ = 0;
  int depth_ = 0;
};

}  // namespace engine
