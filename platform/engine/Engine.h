#pragma once
// The engine: objects, scenes, time, routines, delayed calls, the main-thread action queue
// and the frame loop. One Engine per run (tests make one per case); everything on it is
// touched from the main thread only, except MainThreadQueue::Push. Several engines may run
// in one process, each with its own state (see Current and PerEngine.h).
//
// Frame order (RunFrame), fixed:
//   1. advance the clock; systems' OnFrameBegin (input sampling, service workers)
//   2. fixed steps in scaled time (none while timeScale is 0): components' FixedUpdate, then
//      systems' OnFixedStep (physics and its contact notifications)
//   3. Start of components enabled since the last frame
//   4. Update
//   5. routines whose wait is over, then delayed calls that are due;
//      then systems' OnAfterUpdate (animation, tweens)
//   6. LateUpdate; then systems' OnAfterLateUpdate
//   7. drain the main-thread action queue
//   8. destroy what was marked, apply requested scene loads
//   9. systems' OnFrameEnd (drawing, in a window)
//
// While the application is paused (in the background, or covered by a full-screen ad or a
// system dialog) a frame only advances the clock, runs the systems that work on while the
// game is away (RunsWhilePaused: the outside services' hand-off), and drains the main-thread
// action queue, through which the resume arrives. Scaled and unscaled time, physics,
// components, routines, delayed calls, destruction and scene loads all wait for the resume.

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

class Engine;

// One value kept for an engine by a layer above it (see PerEngine.h).
class StateSlot {
 public:
  virtual ~StateSlot() = default;
};

// The values kept under their keys, each made on first use. Main thread only.
class StateStore {
 public:
  StateSlot* Find(const void* key) const {
    auto it = slots_.find(key);
    return it == slots_.end() ? nullptr : it->second.get();
  }
  StateSlot& Add(const void* key, std::unique_ptr<StateSlot> slot) { return *(slots_[key] = std::move(slot)); }
  void Clear() { slots_.clear(); }
  // The current engine's store; without one, a store of this thread's own that no engine shares.
  static StateStore& OfCurrentEngine();

 private:
  std::unordered_map<const void*, std::unique_ptr<StateSlot>> slots_;
};

// A part of the engine that runs at fixed points of the frame (see the order above).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnFrameBegin() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnAfterUpdate() {}
  virtual void OnAfterLateUpdate() {}
  virtual void OnFrameEnd() {}
  // True for a system that keeps running while the application is paused.
  virtual bool RunsWhilePaused() const { return false; }
};

enum class LoadSceneMode { Single, Additive };

struct Scene {
  int handle = 0;
  int buildIndex = -1;
  std::string name;
  bool isLoaded = false;
};

using SceneBuilder = std::function<void(Engine&, const Scene&)>;

// A template: a builder function that creates an object hierarchy and returns its root.
struct Prefab {
  std::string name;
  std::function<GameObject&(Engine&)> build;
  explicit operator bool() const { return bool(build); }
};

class Engine {
 public:
  static constexpr int kPersistentScene = 1;  // handle of the scene that survives every load

  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<WallClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the current engine ---
  // The engine that the code on this thread works for, so that a static name of the game's
  // (a manager's `instance`, a service's run flag) reaches its own engine's value: the one
  // whose frame, construction, pause or teardown runs here (the last one to have done so
  // stays current between frames; a new engine becomes current when it is made; after a
  // teardown the engine current before it is again, or, for an engine that was itself
  // current, the one current when it was made), or, on a service worker, the one that
  // scheduled the completion. Null when none.
  static Engine* Current();
  // The current engine, for work handed to another thread: it reads null once the engine is gone.
  using Anchor = std::shared_ptr<const std::atomic<Engine*>>;
  static Anchor CurrentAnchor();
  // Makes the engine behind `anchor` current on this thread for the scope's life.
  class WorkFor {
   public:
    explicit WorkFor(Anchor anchor);
    ~WorkFor();
    WorkFor(const WorkFor&) = delete;
    WorkFor& operator=(const WorkFor&) = delete;

   private:
    Anchor previous_;
  };
  // This engine's values of the static names above; they are born with the engine.
  StateStore& states() { return states_; }

  // --- frame loop ---
  void RunFrame();
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Clock& clock() { return *clock_; }
  Log& log() { return log_; }
  Screen& screen() { return screen_; }
  MainThreadQueue& mainThread() { return queue_; }
  RoutineScheduler& routines() { return routines_; }

  // --- objects ---
  // New object in the scene being built, or else the active scene, or under `parent`.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
  // Marks for destruction at the end of the frame, or after `delay` scaled seconds.
  void Destroy(GameObject* obj, float delay = 0);
  void Destroy(Component* c, float delay = 0);
  void DontDestroyOnLoad(GameObject& obj);
  // First active object of that name.
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && !o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& o : objects_)
      if (o && !o->destroyRequested() && (includeInactive || o->activeInHierarchy())) o->GetComponents<T>(out);
  }
  size_t ObjectCount() const;
  // Objects made since the engine started: a caller that remembers what it found among them
  // knows it need not look again while this stands still.
  uint64_t objectsMade() const { return objectsMade_; }

  // Groups object creation so that Awake and OnEnable run only once the whole group exists,
  // as when a scene or a template is built. Nestable.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // --- scenes ---
  void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
  // Applied at the end of the frame, in the order requested.
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  const Scene& GetActiveScene() const;
  const std::vector<Scene>& loadedScenes() const { return scenes_; }
  bool IsSceneLoaded(int buildIndex) const;
  int sceneCountInBuildSettings() const { return int(registered_.size()); }
  // Called after each scene has been built and woken.
  std::vector<std::function<void(const Scene&)>> sceneLoaded;

  // --- application ---
  // Main thread. Sends OnApplicationPause(paused) to every live component; while paused the
  // frame loop holds the game still (see the frame order above).
  void SetApplicationPause(bool paused);
  bool isPaused() const { return paused_; }
  // Sends OnApplicationQuit and marks the run as over; the loop's owner stops.
  void Quit();
  bool quitRequested() const { return quit_; }

  // --- systems and services ---
  // Systems run in the order they were added; one added during a frame joins the frame loop
  // from its next step on.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *p;
    systems_.push_back(std::move(p));
    return ref;
  }
  // Agents, ray casts and widgets look their system up at every frame: the first answer for a
  // class is kept in a slot numbered for that class, so later lookups cast nothing (systems are
  // never removed; one added later cannot be an earlier answer, since the first match wins).
  template <class T>
  T* GetSystem() const {
    const uint32_t slot = detail::SystemSlot<T>();
    if (slot < kSystemSlots)
      if (void* known = systemSlots_[slot].load(std::memory_order_acquire)) return static_cast<T*>(known);
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (slot < kSystemSlots) systemSlots_[slot].store(t, std::memory_order_release);
        return t;
      }
    return nullptr;
  }
  // Services owned elsewhere (the settings store, the device) that components look up by type.
  template <class T>
  void Provide(T* service) {
    services_[std::type_index(typeid(T))] = service;
  }
  template <class T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- errors ---
  // An exception that escapes a callback, a routine or a queued action is logged and counted;
  // the frame goes on, as in a shipped game. Tests assert that the count stays 0.
  void ReportError(std::string_view where, std::string_view what);
  int errorCount() const { return errorCount_; }
  const std::string& lastError() const { return lastError_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct Invocation {
    uint64_t seq;  // increases in the order made, so invokes_ is sorted by it
    Ref<Component> owner;
    const Component* ownerKey;  // the index's key, also once the owner is gone
    void (Component::*method)();
    double due;
    float repeat;  // < 0: once
    int64_t frame;
    bool cancelled;
  };
  struct PendingDestroy {
    Ref<Object> target;
    bool isComponent;
    double due;
  };
  struct SceneRequest {
    int buildIndex;
    LoadSceneMode mode;
  };

  GameObject& InstantiateImpl(const Prefab& prefab, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
  // lifecycle
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& go);
  void OnParentChanged(GameObject& go);
  void OnEnabledChanged(Component& c);
  void UpdateActivation(GameObject& go, bool parentActive);
  void Settle(GameObject& go);
  void MakeLive(Component& c);
  void MakeDead(Component& c);
  void DestroyNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void ForgetComponent(Component& c);
  void LeaveCallbackLists(Component& c);
  void SetSceneRecursive(GameObject& go, int handle);
  bool ParentActive(const GameObject& go) const;
  template <class F>
  void Guard(const char* where, F&& f);
  template <void (Component::*Callback)()>
  void RunPass(int list, const char* where);

  Invocation* FindInvocation(uint64_t seq);
  void RunPausedFrame();
  void RunStarts();
  void RunInvokes();
  void ProcessDestroys();
  void ApplySceneLoads();
  void Compact();

  void MakeCurrent();

  static constexpr size_t kNoHole = ~size_t(0);
  std::shared_ptr<std::atomic<Engine*>> anchor_;
  Anchor madeUnder_;  // the engine current when this one was made; current again after it
  StateStore states_;
  std::unique_ptr<Clock> clock_;
  Time time_;
  Log log_;
  Screen screen_;
  MainThreadQueue queue_;
  RoutineScheduler routines_;
  double fixedAccumulator_ = 0;

  std::vector<std::unique_ptr<GameObject>> objects_;
  size_t objectsFirstHole_ = kNoHole;  // lowest emptied slot of objects_, closed up at the end of the frame
  // The live components whose class overrides FixedUpdate, Update and LateUpdate (indexed as
  // Component::listIndex_), in the order they became live. A component that stops leaves a null
  // behind, closed up when no pass is running.
  // Each slot says whether its component has started, so a pass reads the list and calls, and
  // touches no component that it does not call. A slot is live exactly while it is not null.
  struct CallbackSlot {
    Component* component;
    bool started;
  };
  std::vector<CallbackSlot> callbackLists_[3];
  size_t listFirstHole_[3] = {kNoHole, kNoHole, kNoHole};
  int iterating_ = 0;
  std::vector<Ref<Component>> startQueue_, startRunning_;
  std::vector<Invocation> invokes_;
  uint64_t nextInvokeSeq_ = 1;
  double earliestInvokeDue_ = 0;  // no pending call is due before this time: a frame skips the list
  // The pending delayed calls of each component (by seq), so that cancelling, asking and
  // destroying cost what the component has pending, not what all have.
  std::unordered_map<const Component*, std::vector<uint64_t>> invokesByOwner_;
  std::vector<PendingDestroy> destroys_, destroysDue_;
  int constructionDepth_ = 0;
  std::vector<Ref<GameObject>> constructed_;

  struct Registered {
    std::string name;
    SceneBuilder builder;
  };
  std::unordered_map<int, Registered> registered_;
  std::vector<Scene> scenes_;  // [0] is the persistent scene
  int activeScene_ = 0;        // index into scenes_
  int buildingScene_ = 0;      // handle of the scene being built, 0 when none
  int nextSceneHandle_ = 2;
  std::vector<SceneRequest> sceneRequests_;

  bool paused_ = false;
  bool quit_ = false;
  uint64_t objectsMade_ = 0;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  static constexpr uint32_t kSystemSlots = 64;  // classes past these are found by a search each time
  mutable std::array<std::atomic<void*>, kSystemSlots> systemSlots_{};
  std::unordered_map<std::type_index, void*> services_;
  int errorCount_ = 0;
  std::string lastError_;
};

}  // namespace engine
