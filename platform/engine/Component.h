#pragma once
// A behaviour attached to a GameObject. Subclasses override the lifecycle callbacks; the
// engine calls them on the main thread:
//   Awake        once, the first time the object is active (after the whole scene or
//                template it belongs to has been built)
//   OnEnable     each time the component becomes active and enabled
//   Start        once, before its first Update, in the frame after it was enabled
//   FixedUpdate  each physics step (scaled time)
//   Update, LateUpdate  each frame while active and enabled
//   OnDisable    each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy    once, when destroyed, if it was ever awake
// plus the application notifications and the physics contacts.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider;
struct Collision;
struct Time;
class Component;

// The per-frame callbacks the frame loop visits a component for. A component sits in the
// loop's list of a callback only if its class overrides it, so idle components and the
// transforms cost a frame nothing.
enum FrameCallbacks : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameCallbacks = 7 };

namespace detail {
// A small number for every class that a component lookup names or that a component is made
// of, so that GetComponent compares numbers instead of casting.
uint32_t NextClassIndex();
template <class T>
uint32_t ClassIndex() {
  static const uint32_t index = NextClassIndex();
  return index;
}

// The same for the classes that an engine system lookup names.
uint32_t NextSystemSlot();
template <class T>
uint32_t SystemSlot() {
  static const uint32_t slot = NextSystemSlot();
  return slot;
}

// What the engine knows of one component class: its number, the frame callbacks it overrides,
// and, learned at the first lookup that asks, which other classes it derives from. Fixed-size
// bit sets, so a lookup never allocates (classes beyond the limit are answered by a cast).
struct ComponentClass {
  static constexpr uint32_t kMaxKnown = 1024;
  uint32_t index = 0;
  uint8_t callbacks = kAllFrameCallbacks;
  uint64_t asked[kMaxKnown / 64] = {};
  uint64_t derives[kMaxKnown / 64] = {};
};

// The mask of a class: a callback counts as overridden when `&T::X` no longer names the base's
// member. A member that cannot be named from here (private, or overloaded) counts as
// overridden, which only costs a visit.
template <class T>
constexpr uint8_t FrameCallbacksOf() {
  uint8_t m = 0;
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdate;
  } else {
    m |= kFixedUpdate;
  }
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
  } else {
    m |= kUpdate;
  }
  if constexpr (requires { &T::LateUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdate;
  } else {
    m |= kLateUpdate;
  }
  return m;
}

template <class T>
ComponentClass& ClassOf() {
  static ComponentClass c{ClassIndex<T>(), FrameCallbacksOf<T>()};
  return c;
}
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  // Called by the animation layer for an animation event named `handler`. Returns true when
  // this component handles that name.
  virtual bool OnAnimationEvent(const std::string& /*handler*/, const std::string& /*argument*/) { return false; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return *transform_; }
  Engine& engine() const;
  Time& time() const;
  const std::string& name() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Timed routines (see Routine.h). Refused, with a log line, while the object is inactive.
  RoutineId StartCoroutine(Routine r);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Delayed call of one of this component's methods, in scaled seconds.
  template <class T>
  void Invoke(void (T::*method)(), float delaySeconds) {
    InvokeImpl(static_cast<void (Component::*)()>(method), delaySeconds, -1.0f);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delaySeconds, float repeatSeconds) {
    InvokeImpl(static_cast<void (Component::*)()>(method), delaySeconds, repeatSeconds);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokeImpl(static_cast<void (Component::*)()>(method), false);
  }
  void CancelInvoke() { CancelInvokeImpl(nullptr, true); }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingImpl(static_cast<void (Component::*)()>(method));
  }

 private:
  friend class Engine;
  friend class GameObject;
  void InvokeImpl(void (Component::*m)(), float delay, float repeat);
  void CancelInvokeImpl(void (Component::*m)(), bool all);
  bool IsInvokingImpl(void (Component::*m)()) const;

  // The component as a T, or null: by the class number where the class is known.
  template <class T>
  static T* As(Component* c);
  // Whether this component's class derives from the class numbered `index`; `test` casts,
  // once per pair of classes.
  bool Derives(uint32_t index, bool (*test)(Component*));

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, kept here since nearly every callback asks
  detail::ComponentClass* class_ = nullptr;  // null for a component not added through AddComponent
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;        // OnEnable has run and OnDisable has not (active and enabled)
  bool startQueued_ = false;
  int listIndex_[3] = {-1, -1, -1};  // position in the engine's FixedUpdate, Update, LateUpdate lists while live
};

inline bool Component::Derives(uint32_t index, bool (*test)(Component*)) {
  detail::ComponentClass* k = class_;
  if (!k || index >= detail::ComponentClass::kMaxKnown) return test(this);
  const uint64_t bit = uint64_t(1) << (index & 63);
  const uint32_t word = index >> 6;
  if (!(k->asked[word] & bit)) {
    k->asked[word] |= bit;
    if (test(this)) k->derives[word] |= bit;
  }
  return (k->derives[word] & bit) != 0;
}

template <class T>
T* Component::As(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else {
    const uint32_t want = detail::ClassIndex<T>();
    if constexpr (std::is_base_of_v<Component, T>)
      if (c->class_ && c->class_->index == want) return static_cast<T*>(c);
    if (!c->Derives(want, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; })) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(c);
    else
      return dynamic_cast<T*>(c);  // an interface beside Component: only a cast finds it
  }
}

}  // namespace engine

// The template members above are defined in GameObject.h.
