#pragma once
// A list of listeners of a widget's event (a click, a value change). AddListener returns an id
// that RemoveListener takes, so a screen can disconnect exactly what it connected. A listener
// that throws is reported to the engine and the others still run.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace ui {

using ListenerId = int;

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  ListenerId AddListener(Listener f) {
    listeners_.push_back({next_, std::move(f)});
    return next_++;
  }
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return int(listeners_.size()); }

  // Runs the listeners present when it starts; ones removed meanwhile are skipped.
  void Invoke(engine::Engine& engine, std::string_view where, Args... args) {
    if (listeners_.empty()) return;
    std::vector<std::pair<ListenerId, Listener>> snapshot = listeners_;
    for (auto& [id, f] : snapshot) {
      if (!Has(id)) continue;
      try {
        f(args...);
      } catch (const std::exception& e) {
        engine.ReportError(where, e.what());
      }
    }
  }

 private:
  bool Has(ListenerId id) const {
    for (auto& l : listeners_)
      if (l.first == id) return true;
    return false;
  }
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId next_ = 1;
};

}  // namespace ui
