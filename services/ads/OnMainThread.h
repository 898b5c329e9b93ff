#pragma once
// Moves a network callback to the main thread: the action runs when the frame loop drains
// its queue, and only if the component is still alive then. The handle is resolved on the
// main thread only.

#include <utility>

#include "platform/engine/Object.h"
#include "services/analytics/MainThreadDispatcher.h"

namespace BrivexMediation {

template <class T, class F>
void OnMainThread(engine::Ref<T> target, F action) {
  MainThreadDispatcher::Enqueue([target, action = std::move(action)]() mutable {
    if (T* t = target.get()) action(*t);
  });
}

}  // namespace BrivexMediation
