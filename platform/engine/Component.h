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

#include <string>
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
  Transform& transform() const;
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

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;        // OnEnable has run and OnDisable has not (active and enabled)
  bool startQueued_ = false;
  int updateIndex_ = -1;     // position in the engine's update list while live
};

}  // namespace engine

// The template members above are defined in GameObject.h.
