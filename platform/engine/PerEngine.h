#pragma once
// A static name whose value each engine keeps for itself. The game reaches its managers and
// the services' run flags through static names (`GameManager::instance`,
// `SDKManager::AllSDKInitialized`); declared as PerEngine they read and write the current
// engine's copy (Engine::Current), so two engines in one process never see each other's
// values. A value is born with its engine, at its initial value, on first use, and goes with
// it: that is the one place where a run's state starts, so nothing needs resetting between
// runs. Main thread only, as the rest of an engine's state is.
//
//   static inline engine::PerEngine<bool> IsAdShowing{false};
//   if (!IsAdShowing) IsAdShowing = true;

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace engine {

namespace detail {
template <class T>
class StateOf final : public StateSlot {
 public:
  explicit StateOf(const T& initial) : value(initial) {}
  T value;
};

// The current engine's value under `key`, made from `initial` on first use.
template <class T>
T& CurrentValue(const void* key, const T& initial) {
  StateStore& store = StateStore::OfCurrentEngine();
  if (StateSlot* s = store.Find(key)) return static_cast<StateOf<T>*>(s)->value;
  return static_cast<StateOf<T>&>(store.Add(key, std::make_unique<StateOf<T>>(initial))).value;
}
}  // namespace detail

template <class T>
class PerEngine {
 public:
  constexpr PerEngine() = default;
  constexpr explicit PerEngine(T initial) : initial_(std::move(initial)) {}
  // The name is the key: a copy would be another name.
  PerEngine(const PerEngine&) = delete;
  PerEngine& operator=(const PerEngine& other) {
    value() = other.value();
    return *this;
  }

  T& value() const { return detail::CurrentValue(this, initial_); }
  operator T&() const { return value(); }
  T& operator=(T v) const { return value() = std::move(v); }
  // The value on a fresh engine.
  const T& initial() const { return initial_; }

 private:
  T initial_{};
};

// A manager's `instance`: a handle that reads null once its object is gone, one per engine.
template <class T>
class PerEngine<Ref<T>> {
 public:
  constexpr PerEngine() = default;
  PerEngine(const PerEngine&) = delete;
  PerEngine& operator=(const PerEngine&) = delete;

  Ref<T>& value() const { return detail::CurrentValue(this, kNull); }
  operator Ref<T>&() const { return value(); }
  T* get() const { return value().get(); }
  T* operator->() const { return value().get(); }
  T& operator*() const { return *value().get(); }
  explicit operator bool() const { return bool(value()); }
  void reset() const { value().reset(); }
  PerEngine& operator=(T* object) {
    value() = Ref<T>(object);
    return *this;
  }
  PerEngine& operator=(const Ref<T>& ref) {
    value() = ref;
    return *this;
  }

 private:
  static inline const Ref<T> kNull{};
};

}  // namespace engine
