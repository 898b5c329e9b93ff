/*
 * Runs a world of objects frame by frame: RunFrame advances the clock, then goes through fixed
 * steps, starts, updates, delayed work, late updates, queued actions, destruction, scene loads and
 * drawing. A component joins the callback lists in MakeLive, once its object has settled and is
 * active, and leaves them in MakeDead. A departure during a pass leaves a hole, and Compact closes
 * the holes later, so running loops keep their indices. Component callbacks started here run
 * inside Guard, so an exception is reported and the frame goes on.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

namespace engine {

template <class F>
void Engine::Guard(const char* where, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportError(where, e.what());
  } catch (...) {
    ReportError(where, "unknown exception");
  }
}

namespace {
// What Engine::Current reads: the engine this thread works for.
thread_local Engine::Anchor tCurrent;
}  // namespace

// Reads through the shared anchor instead of a raw pointer: the destructor stores null there, so a
// thread still holding the anchor of a dead engine gets null. The acquire load pairs with that
// release store.
Engine* Engine::Current() { return tCurrent ? tCurrent->load(std::memory_order_acquire) : nullptr; }
Engine::Anchor Engine::CurrentAnchor() { return tCurrent; }

// Switches this thread's engine for a scope. The former anchor is put back at the end, so scopes
// can nest.
Engine::WorkFor::WorkFor(Anchor anchor) : previous_(std::move(tCurrent)) { tCurrent = std::move(anchor); }
Engine::WorkFor::~WorkFor() { tCurrent = std::move(previous_); }

void Engine::MakeCurrent() {
  if (tCurrent != anchor_) tCurrent = anchor_;
}

// With no current engine, each thread gets a store of its own, which lasts as long as the thread
// and is not cleared by any engine's destructor.
StateStore& StateStore::OfCurrentEngine() {
  if (Engine* e = Engine::Current()) return e->states();
  thread_local StateStore detached;
  return detached;
}

Engine::Engine(std::unique_ptr<Clock> clock)
    : anchor_(std::make_shared<std::atomic<Engine*>>(this)),
      madeUnder_(tCurrent),
      clock_(std::move(clock)),
      routines_(time_) {
  // madeUnder_ has already captured the engine that was current, which the destructor may need to
  // restore.
  MakeCurrent();
  routines_.onError = [this](const char* what) { ReportError("routine", what); };
  queue_.onError = [this](const char* what) { ReportError("main-thread action", what); };
  // The persistent scene must stay at index 0: a single load cuts scenes_ back to this one entry,
  // and IsSceneLoaded starts after it.
  scenes_.push_back(Scene{kPersistentScene, -1, "DontDestroyOnLoad", true});
  // Objects made before any scene is loaded (tests, tools) live in an untitled scene that the
  // first single load replaces.
  scenes_.push_back(Scene{nextSceneHandle_++, -1, "Untitled", true});
  activeScene_ = 1;
}

Engine::~Engine() {
  Anchor before = tCurrent;
  MakeCurrent();  // the teardown's callbacks reach this engine's state
  // Tear down every object with its callbacks while the systems still exist.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* o = objects_[i].get(); o && !o->transform().parent()) DestroyNow(*o);
  objects_.clear();
  // The lookup slots are emptied before the systems are deleted, so no slot is left pointing at a
  // freed system.
  for (auto& slot : systemSlots_) slot.store(nullptr, std::memory_order_relaxed);
  systems_.clear();
  states_.Clear();
  // Last, since callbacks and destructors above may still ask for Current().
  anchor_->store(nullptr, std::memory_order_release);
  // Another engine that was current stays so; in place of this one, the one it was made under.
  tCurrent = before == anchor_ ? madeUnder_ : std::move(before);
}

// A std::runtime_error("no ammo") thrown in an Update leaves lastError_ as "Update: no ammo". The
// log's own switch is put back afterwards.
void Engine::ReportError(std::string_view where, std::string_view what) {
  ++errorCount_;
  lastError_ = std::string(where) + ": " + std::string(what);
  bool was = log_.enabled;
  log_.enabled = true;  // errors are never silenced
  log_.Error("exception in " + lastError_);
  log_.enabled = was;
}

// ---------------------------------------------------------------- frame loop

// One callback over its list. The list may grow during the pass (a component that becomes live
// joins it at the end, and runs in this pass once it has started); a component that stops
// leaves a null and is skipped from then on.
template <void (Component::*Callback)()>
void Engine::RunPass(int list, const char* where) {
  // A reference to the vector, not to an element: a callback may add components and reallocate the
  // storage, so each turn indexes afresh.
  std::vector<CallbackSlot>& items = callbackLists_[list];
  // While this is above zero Compact leaves the callback lists alone. It is a count, so the end of
  // a nested pass does not release the outer one.
  ++iterating_;
  for (size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i].component;
    if (c && items[i].started) Guard(where, [&] { (c->*Callback)(); });
  }
  --iterating_;
}

void Engine::RunFrame() {
  MakeCurrent();
  // 1. clock and input
  double real = clock_->NextFrameSeconds();
  // The seconds just taken from the clock are dropped, so they are not added to the engine's times
  // after the resume.
  if (paused_) {
    RunPausedFrame();
    return;
  }
  time_.frameCount += 1;
  time_.unscaledTime += real;
  // Only the deltas are capped. With a maximum of 0.1 and timeScale 2, a 0.5 s hitch adds 0.5 to
  // unscaledTime, but unscaledDeltaTime is 0.1 and time grows by 0.2.
  time_.unscaledDeltaTime = float(std::min<double>(real, time_.maximumDeltaTime));
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  // By index, so that a hook that adds a system does not invalidate the loop.
  for (size_t i = 0; i < systems_.size(); ++i) Guard("OnFrameBegin", [&] { systems_[i]->OnFrameBegin(); });

  // 2. fixed steps in scaled time
  if (time_.timeScale > 0) {
    fixedAccumulator_ += time_.deltaTime;
    int steps = 0;
    // The remainder carries over: with fixedDeltaTime 0.02, a deltaTime of 0.05 gives two steps
    // and leaves 0.01. The small tolerance keeps rounding error from putting off a step that is
    // due.
    while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && steps < 8) {
      fixedAccumulator_ -= time_.fixedDeltaTime;
      ++steps;
      RunPass<&Component::FixedUpdate>(0, "FixedUpdate");
      for (size_t i = 0; i < systems_.size(); ++i) Guard("OnFixedStep", [&] { systems_[i]->OnFixedStep(time_.fixedDeltaTime); });
    }
    if (steps == 8) fixedAccumulator_ = 0;  // drop the backlog after a long hitch
  }

  // 3. Start
  RunStarts();

  // 4. Update
  RunPass<&Component::Update>(1, "Update");

  // 5. routines, delayed calls, animation
  routines_.ResumeDue();
  RunInvokes();
  for (size_t i = 0; i < systems_.size(); ++i) Guard("OnAfterUpdate", [&] { systems_[i]->OnAfterUpdate(); });

  // 6. LateUpdate
  RunPass<&Component::LateUpdate>(2, "LateUpdate");
  for (size_t i = 0; i < systems_.size(); ++i) Guard("OnAfterLateUpdate", [&] { systems_[i]->OnAfterLateUpdate(); });

  // 7. main-thread actions
  queue_.Drain();
  // Paused by one of them: what is left of the frame waits for the resume.
  if (paused_) return;

  // 8. destruction and scene loads
  ProcessDestroys();
  // Due destruction has run by now, so a scene builder does not meet those objects. Compact
  // follows to close the holes that both steps leave.
  ApplySceneLoads();
  Compact();

  // 9. drawing
  for (size_t i = 0; i < systems_.size(); ++i) Guard("OnFrameEnd", [&] { systems_[i]->OnFrameEnd(); });
}

// The queue is still drained, so an action posted from elsewhere can lift the pause; the next
// RunFrame then runs in full.
void Engine::RunPausedFrame() {
  // The game is away: its clocks stand still, so nothing of it moves on resume either.
  time_.deltaTime = 0;
  time_.unscaledDeltaTime = 0;
  for (size_t i = 0; i < systems_.size(); ++i)
    if (systems_[i]->RunsWhilePaused()) Guard("OnFrameBegin", [&] { systems_[i]->OnFrameBegin(); });
  queue_.Drain();
}

void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  // Swapped out first, because a Start that makes another component live adds to startQueue_. That
  // one waits for the next frame, and the loop's vector does not change under it.
  startRunning_.swap(startQueue_);
  for (auto& r : startRunning_) {
    Component* c = r.get();
    if (!c) continue;
    // Cleared even if the component is no longer live, so that MakeLive can queue it again when it
    // is next enabled.
    c->startQueued_ = false;
    if (c->live_ && !c->started_) {
      // Set before the call, so a Start that throws is not tried again. Marking the slots lets the
      // component's Update run in this same frame.
      c->started_ = true;
      for (int list = 0; list < 3; ++list)
        if (c->listIndex_[list] >= 0) callbackLists_[list][size_t(c->listIndex_[list])].started = true;
      Guard("Start", [&] { c->Start(); });
    }
  }
  startRunning_.clear();
}

// Makes the delayed calls that are due, then clears out cancelled ones. earliestInvokeDue_ is
// never later than the first live due time, so a frame with nothing due returns at once. A call
// asked for in this frame waits for the next, even with zero delay.
void Engine::RunInvokes() {
  if (invokes_.empty() || time_.time + 1e-9 < earliestInvokeDue_) return;
  // Calls added by the methods run below lie past n and are left for a later frame.
  size_t n = invokes_.size();
  bool dirty = false;
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) {
      dirty = true;
      continue;
    }
    // Not yet due: its owner is not even looked at (a destroyed owner has cancelled it already).
    if (invokes_[i].frame >= time_.frameCount || time_.time + 1e-9 < invokes_[i].due) continue;
    Component* c = invokes_[i].owner.get();
    if (!c) {
      invokes_[i].cancelled = true;
      dirty = true;
      continue;
    }
    auto method = invokes_[i].method;
    if (invokes_[i].repeat >= 0) {
      // Counted from the due time, not from now, so lateness does not build up: due at 1.0,
      // repeating every 0.5 and run at 1.2, it is next due at 1.5. The floor keeps a zero repeat
      // moving forward.
      invokes_[i].due += std::max(invokes_[i].repeat, 1e-4f);
    } else {
      // Marked before the call, so IsInvoking is already false inside the method, and a method
      // that invokes itself again gets a new entry.
      invokes_[i].cancelled = true;
      dirty = true;
    }
    Guard("Invoke", [&] { (c->*method)(); });  // may append to invokes_
  }
  earliestInvokeDue_ = std::numeric_limits<double>::infinity();
  // dirty covers only the cancelled entries the loop met. One cancelled after its index was passed
  // may stay until a later pass.
  if (!dirty) {
    for (const Invocation& v : invokes_) earliestInvokeDue_ = std::min(earliestInvokeDue_, v.due);
    return;
  }
  // Closes up in place and in order; FindInvocation needs the entries sorted by seq.
  size_t w = 0;
  for (size_t r = 0; r < invokes_.size(); ++r) {
    Invocation& v = invokes_[r];
    if (!v.cancelled) {
      earliestInvokeDue_ = std::min(earliestInvokeDue_, v.due);
      if (w != r) invokes_[w] = v;
      ++w;
      continue;
    }
    // The owner's entry may be gone, erased by ForgetComponent, or belong to a new component at
    // the same address. Matching on seq leaves that component's calls alone.
    if (auto it = invokesByOwner_.find(v.ownerKey); it != invokesByOwner_.end()) {
      std::vector<uint64_t>& own = it->second;
      if (auto at = std::find(own.begin(), own.end(), v.seq); at != own.end()) own.erase(at);
      if (own.empty()) invokesByOwner_.erase(it);
    }
  }
  invokes_.resize(w);
}

// Binary search works because seq only grows and entries are appended in that order. Null means
// the call has been cleared; the pointer holds only until invokes_ next changes.
Engine::Invocation* Engine::FindInvocation(uint64_t seq) {
  auto at = std::lower_bound(invokes_.begin(), invokes_.end(), seq,
                             [](const Invocation& v, uint64_t s) { return v.seq < s; });
  return at != invokes_.end() && at->seq == seq ? &*at : nullptr;
}

void Engine::Compact() {
  // Only what lies past the first hole moves, so a frame that lost a recent object (a bullet,
  // an arrow) touches the tail of each list, not every component and object.
  if (iterating_ == 0)
    for (int list = 0; list < 3; ++list) {
      if (listFirstHole_[list] == kNoHole) continue;
      std::vector<CallbackSlot>& items = callbackLists_[list];
      // For A, hole, B, hole, C the first hole is 1: B moves to 1, C to 2 and the size becomes 3.
      // Each moved component must learn its new index, or LeaveCallbackLists would empty another's
      // slot.
      size_t w = listFirstHole_[list];
      for (size_t r = w; r < items.size(); ++r) {
        if (!items[r].component) continue;
        items[w] = items[r];
        items[w].component->listIndex_[list] = int(w);
        ++w;
      }
      items.resize(w);
      listFirstHole_[list] = kNoHole;
    }
  if (objectsFirstHole_ != kNoHole) {
    size_t w = objectsFirstHole_;
    for (size_t r = w; r < objects_.size(); ++r) {
      if (!objects_[r]) continue;
      objects_[w] = std::move(objects_[r]);
      // DestroyNow finds the slot to empty through this index.
      objects_[w]->registryIndex_ = w;
      ++w;
    }
    objects_.resize(w);
    objectsFirstHole_ = kNoHole;
  }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(*this, std::move(name));
  ++objectsMade_;
  GameObject& ref = *go;
  ref.registryIndex_ = objects_.size();
  // A scene being built takes precedence over the active one, and a parent's scene, below, over
  // both.
  ref.sceneHandle_ = buildingScene_ ? buildingScene_ : scenes_[size_t(activeScene_)].handle;
  objects_.push_back(std::move(go));
  if (parent) {
    ref.transform_->parent_ = parent;
    parent->children_.push_back(ref.transform_);
    ref.sceneHandle_ = parent->gameObject().sceneHandle_;
  }
  // During a construction the object waits, so that its Awake sees the whole group. Otherwise it
  // settles now, before the caller can add anything, and components attached later wake one by one
  // as they come.
  if (constructionDepth_ > 0)
    constructed_.push_back(Ref<GameObject>(&ref));
  else
    Settle(ref);
  return ref;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiateImpl(prefab, parent, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return InstantiateImpl(prefab, parent, &position, &rotation);
}

GameObject& Engine::InstantiateImpl(const Prefab& prefab, Transform* parent, const Vector3* position,
                                    const Quaternion* rotation) {
  // From here new objects are collected instead of woken, so Awake finds the parent, position and
  // rotation already set.
  BeginConstruction();
  GameObject* root = nullptr;
  try {
    root = &prefab.build(*this);
  } catch (...) {
    // Balances the count before the exception leaves; otherwise the depth would stay above zero
    // and later objects would not settle.
    EndConstruction();
    throw;
  }
  if (parent) root->transform().SetParent(parent, false);
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  EndConstruction();
  return *root;
}

void Engine::EndConstruction() {
  // Only the outermost end settles, so a prefab built inside another wakes together with it.
  if (--constructionDepth_ > 0) return;
  MakeCurrent();
  // Index loop: Awake may create more objects, which settle at once.
  for (size_t i = 0; i < constructed_.size(); ++i)
    if (GameObject* go = constructed_[i].get()) Settle(*go);
  constructed_.clear();
}

bool Engine::ParentActive(const GameObject& go) const {
  Transform* p = go.transform_->parent_;
  return p == nullptr || p->gameObject().activeInHierarchy_;
}

void Engine::Settle(GameObject& go) {
  if (go.settled_) return;
  // Climbs to the topmost unsettled ancestor first, so that a parent wakes before its children.
  if (Transform* p = go.transform_->parent_; p && !p->gameObject().settled_) {
    Settle(p->gameObject());  // settles this object too, through the children
    if (go.settled_) return;
  }
  UpdateActivation(go, ParentActive(go));
}

// Brings an object in line with its own switch and its parent's state, then does the same for its
// children. An object not yet settled goes through even if inactive, so that it gets marked as
// settled.
void Engine::UpdateActivation(GameObject& go, bool parentActive) {
  bool now = parentActive && go.activeSelf_;
  if (go.settled_ && now == go.activeInHierarchy_) return;
  bool wasSettled = go.settled_;
  go.settled_ = true;
  go.activeInHierarchy_ = now;
  if (now) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
      if (!go.activeInHierarchy_) return;  // a callback switched it off again
      Component* c = go.components_[i].get();
      if (c->destroyRequested()) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        Guard("Awake", [&] { c->Awake(); });
        // Returning also skips the children: the nested call that switched the object off has been
        // through them already.
        if (!go.activeInHierarchy_) return;
      }
      if (c->enabled_ && !c->live_) MakeLive(*c);
    }
  } else if (wasSettled) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
      Component* c = go.components_[i].get();
      if (c->live_) MakeDead(*c);
      // Deactivating the object stops the routines of disabled components too. Disabling just a
      // component goes through MakeDead alone and leaves its routines running.
      routines_.StopAll(c);
    }
  }
  auto& kids = go.transform_->children_;
  for (size_t i = 0; i < kids.size(); ++i) {
    GameObject& child = kids[i]->gameObject();
    if (constructionDepth_ > 0 && !child.settled_) continue;  // settles with its group
    // Read again instead of using `now`, since a callback above may have changed the object's
    // state.
    UpdateActivation(child, go.activeInHierarchy_);
  }
}

void Engine::MakeLive(Component& c) {
  // Set before OnEnable, so that a component disabling itself in there reaches MakeDead; the check
  // after the call then keeps it out of the lists.
  c.live_ = true;
  Guard("OnEnable", [&] { c.OnEnable(); });
  if (!c.live_) return;
  // Bit n of the mask stands for list n: a class that overrides only Update has mask 2 and joins
  // list 1. A component without a class record joins all three.
  const uint8_t callbacks = c.class_ ? c.class_->callbacks : uint8_t(kAllFrameCallbacks);
  for (int list = 0; list < 3; ++list)
    if ((callbacks & (1 << list)) && c.listIndex_[list] < 0) {
      c.listIndex_[list] = int(callbackLists_[list].size());
      // A component enabled again brings its started_ along and runs at once; a new one is skipped
      // until RunStarts marks its slot.
      callbackLists_[list].push_back(CallbackSlot{&c, c.started_});
    }
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(Ref<Component>(&c));
  }
}

void Engine::MakeDead(Component& c) {
  // Cleared before OnDisable, so that disabling again from inside the callback does not run it
  // twice.
  c.live_ = false;
  LeaveCallbackLists(c);
  Guard("OnDisable", [&] { c.OnDisable(); });
}

void Engine::OnComponentAttached(Component& c) {
  GameObject& go = c.gameObject();
  if (!go.settled_ || !go.activeInHierarchy_) return;  // wakes with its object
  c.awoken_ = true;
  Guard("Awake", [&] { c.Awake(); });
  // Tested afresh, since Awake may have deactivated the object, or disabled, enabled or destroyed
  // this component.
  if (go.activeInHierarchy_ && c.enabled_ && !c.live_ && !c.destroyRequested()) MakeLive(c);
}

void Engine::OnActiveChanged(GameObject& go) {
  if (!go.settled_) return;
  UpdateActivation(go, ParentActive(go));
}

void Engine::OnParentChanged(GameObject& go) {
  Transform* p = go.transform_->parent_;
  // An object detached from its parent joins the active scene, even if it was persistent before.
  SetSceneRecursive(go, p ? p->gameObject().sceneHandle_ : scenes_[size_t(activeScene_)].handle);
  if (!go.settled_) return;
  if (p && !p->gameObject().settled_) return;  // settles with the parent's group
  UpdateActivation(go, ParentActive(go));
}

void Engine::OnEnabledChanged(Component& c) {
  GameObject& go = c.gameObject();
  // A component not yet awake needs nothing here: the pass that wakes it reads enabled_
  // afterwards.
  if (!go.settled_ || !go.activeInHierarchy_ || !c.awoken_) return;
  if (c.enabled_ && !c.live_) MakeLive(c);
  if (!c.enabled_ && c.live_) MakeDead(c);
}

void Engine::SetSceneRecursive(GameObject& go, int handle) {
  go.sceneHandle_ = handle;
  for (Transform* t : go.transform_->children_) SetSceneRecursive(t->gameObject(), handle);
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  // Due in scaled time: a delay of 2 at timeScale 0.5 takes about 4 real seconds.
  destroys_.push_back(PendingDestroy{Ref<Object>(obj), false, time_.time + std::max(0.0f, delay)});
  // Flagged at once, so Find stops returning it although it lives until ProcessDestroys. A delayed
  // one can still be found.
  if (delay <= 0) obj->destroyRequested_ = true;
}

void Engine::Destroy(Component* c, float delay) {
  if (!c || c == &c->transform()) return;  // a Transform goes only with its object
  destroys_.push_back(PendingDestroy{Ref<Object>(c), true, time_.time + std::max(0.0f, delay)});
  // The flag keeps an activation pass from waking the component in the meantime.
  if (delay <= 0) c->destroyRequested_ = true;
}

void Engine::ProcessDestroys() {
  if (destroys_.empty()) return;
  // Destruction callbacks may ask for more destruction; those wait for the next frame.
  std::vector<PendingDestroy>& due = destroysDue_;
  due.clear();
  // One pass: what is due moves to `due`, in order, the rest closes up.
  size_t keep = 0;
  for (size_t i = 0; i < destroys_.size(); ++i) {
    if (!destroys_[i].target) continue;
    if (destroys_[i].due <= time_.time + 1e-9)
      due.push_back(destroys_[i]);
    else
      destroys_[keep++] = destroys_[i];
  }
  destroys_.resize(keep);
  for (auto& d : due) {
    Object* o = d.target.get();
    // An earlier entry may have deleted this one: a child of a destroyed parent, or an object
    // asked for twice.
    if (!o) continue;
    if (d.isComponent)
      DestroyComponentNow(*static_cast<Component*>(o));
    else
      DestroyNow(*static_cast<GameObject*>(o));
  }
}

// Takes a component out of the engine. The callbacks come first, so that routines and delayed
// calls they start are cleared as well.
void Engine::ForgetComponent(Component& c) {
  if (c.live_) MakeDead(c);
  if (c.awoken_) Guard("OnDestroy", [&] { c.OnDestroy(); });
  routines_.StopAll(&c);
  if (auto it = invokesByOwner_.find(&c); it != invokesByOwner_.end()) {
    // Marked, not erased, because RunInvokes may be walking invokes_ at this moment.
    for (uint64_t seq : it->second)
      if (Invocation* inv = FindInvocation(seq)) inv->cancelled = true;
    invokesByOwner_.erase(it);  // the cancelled calls are cleared by the next pass
  }
  // Needed again after MakeDead: an OnDestroy that enables the component puts it back in the
  // lists, which would then keep a pointer to freed memory.
  LeaveCallbackLists(c);
}

void Engine::LeaveCallbackLists(Component& c) {
  for (int list = 0; list < 3; ++list)
    if (int& at = c.listIndex_[list]; at >= 0) {
      callbackLists_[list][size_t(at)] = CallbackSlot{nullptr, false};
      listFirstHole_[list] = std::min(listFirstHole_[list], size_t(at));
      at = -1;
    }
}

void Engine::DestroyComponentNow(Component& c) {
  c.destroyRequested_ = true;
  ForgetComponent(c);
  auto& list = c.gameObject().components_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &c) {
      list.erase(list.begin() + long(i));  // deletes c
      break;
    }
}

void Engine::DestroyNow(GameObject& go) {
  go.destroyRequested_ = true;
  // Children first, so that a child never outlives its parent's OnDestroy by much and every
  // callback still finds its parents.
  while (!go.transform_->children_.empty()) DestroyNow(go.transform_->children_.back()->gameObject());
  for (auto& c : go.components_) ForgetComponent(*c);
  if (Transform* p = go.transform_->parent_) {
    // Unlinking shrinks the parent's children_, which is what brings the parent's own loop above
    // to an end.
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go.transform_), sib.end());
    go.transform_->parent_ = nullptr;
  }
  // Copied out, as go is gone after the reset. The slot is emptied, not erased, so loops over
  // objects_ further up the call keep their place.
  size_t idx = go.registryIndex_;
  objects_[idx].reset();  // deletes go
  objectsFirstHole_ = std::min(objectsFirstHole_, idx);
}

// Moves the whole tree, because a single load looks only at roots: marking just a child would not
// save it.
void Engine::DontDestroyOnLoad(GameObject& obj) {
  GameObject& root = obj.transform().root()->gameObject();
  SetSceneRecursive(root, kPersistentScene);
}

// Walks the objects in creation order and returns the first match; the null slots are those
// Compact has not closed yet.
GameObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o && o->activeInHierarchy() && !o->destroyRequested() && o->name == name) return o.get();
  return nullptr;
}

size_t Engine::ObjectCount() const {
  size_t n = 0;
  for (auto& o : objects_)
    if (o) ++n;
  return n;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  registered_[buildIndex] = Registered{std::move(name), std::move(builder)};
}

// Only queues the load, so the caller's objects live on through its callback. Unregistered indices
// are refused here, which lets ApplySceneLoads look up its entry without a check.
void Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (!registered_.count(buildIndex)) {
    log_.Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
    return;
  }
  sceneRequests_.push_back(SceneRequest{buildIndex, mode});
}

void Engine::LoadScene(std::string_view name, LoadSceneMode mode) {
  for (auto& [index, reg] : registered_)
    if (reg.name == name) return LoadScene(index, mode);
  log_.Error("Scene '" + std::string(name) + "' is not registered");
}

const Scene& Engine::GetActiveScene() const { return scenes_[size_t(activeScene_)]; }

bool Engine::IsSceneLoaded(int buildIndex) const {
  for (size_t i = 1; i < scenes_.size(); ++i)
    if (scenes_[i].buildIndex == buildIndex) return true;
  return false;
}

void Engine::ApplySceneLoads() {
  // A load asked for by a builder, an Awake or a sceneLoaded callback is served in this same loop.
  while (!sceneRequests_.empty()) {
    SceneRequest req = sceneRequests_.front();
    sceneRequests_.erase(sceneRequests_.begin());
    if (req.mode == LoadSceneMode::Single) {
      // The size is read each turn, so objects that an OnDestroy adds to a scene being unloaded
      // are reached too. Roots are enough, since DestroyNow takes the children.
      for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o && o->sceneHandle_ != kPersistentScene && !o->transform().parent()) DestroyNow(*o);
      }
      // Pending destruction of what just went away is moot.
      destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(), [](auto& d) { return !d.target; }),
                      destroys_.end());
      // activeScene_ may now point past the end until it is set below, so nothing that creates
      // objects may run in between.
      scenes_.resize(1);
    }
    const Registered& reg = registered_[req.buildIndex];
    Scene scene{nextSceneHandle_++, req.buildIndex, reg.name, true};
    scenes_.push_back(scene);
    if (req.mode == LoadSceneMode::Single) activeScene_ = int(scenes_.size() - 1);
    int previous = buildingScene_;
    // Gives the builder's objects this scene's handle even in an additive load, where another
    // scene stays active.
    buildingScene_ = scene.handle;
    BeginConstruction();
    // If the builder throws, what it had made stays: those objects still settle and sceneLoaded is
    // still called.
    Guard("scene builder", [&] { reg.builder(*this, scene); });
    buildingScene_ = previous;
    // After buildingScene_ is restored, so parentless objects made by an Awake go to the active
    // scene.
    EndConstruction();
    for (auto& cb : sceneLoaded) Guard("sceneLoaded", [&] { cb(scene); });
  }
}

// ---------------------------------------------------------------- application

void Engine::SetApplicationPause(bool paused) {
  MakeCurrent();
  // Set first, so callbacks that ask isPaused() get the new state. An unchanged value is not
  // filtered out: calling twice notifies twice.
  paused_ = paused;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->live_) Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
  }
}

void Engine::Quit() {
  if (quit_) return;
  MakeCurrent();
  // Set before the callbacks, so that a Quit from inside OnApplicationQuit returns at once.
  quit_ = true;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t k = 0; k < o->components_.size(); ++k) {
      Component* c = o->components_[k].get();
      if (c->live_) Guard("OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
  }
}

// ---------------------------------------------------------------- GameObject and Component

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {
  // The Transform is wired by hand, since AttachComponent would call into the engine while the
  // object is still being constructed.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->transform_ = t.get();
  t->class_ = &detail::ClassOf<Transform>();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  engine_->OnActiveChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.gameObject_ = this;
  ref.transform_ = transform_;
  components_.push_back(std::move(c));
  // Last, because the Awake it may trigger uses gameObject() and transform().
  engine_->OnComponentAttached(ref);
}

Component::~Component() = default;

// Numbers follow the order of first use, so they can differ between runs and must not be stored.
// Relaxed order is enough, as only uniqueness matters.
uint32_t detail::NextClassIndex() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

uint32_t detail::NextSystemSlot() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  gameObject_->engine().OnEnabledChanged(*this);
}

// True from just before OnEnable until just before OnDisable.
bool Component::isActiveAndEnabled() const { return live_; }
Engine& Component::engine() const { return gameObject_->engine(); }
Time& Component::time() const { return gameObject_->engine().time(); }
const std::string& Component::name() const { return gameObject_->name; }

RoutineId Component::StartCoroutine(Routine r) {
  // Refuses objects under construction as well. Awake may start routines, since both flags are set
  // before it runs.
  if (!gameObject_->activeInHierarchy() || !gameObject_->settled_) {
    engine().log().Warning("Coroutine couldn't be started because the game object '" + gameObject_->name +
                           "' is inactive");
    return {};
  }
  return engine().routines().Start(this, std::move(r));
}

void Component::StopCoroutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllCoroutines() { engine().routines().StopAll(this); }

void Component::InvokeImpl(void (Component::*m)(), float delay, float repeat) {
  Engine& e = engine();
  const uint64_t seq = e.nextInvokeSeq_++;
  const double due = e.time_.time + std::max(0.0f, delay);
  // The frame number holds the call back until the next frame; a negative repeat means it runs
  // once.
  e.invokes_.push_back(Engine::Invocation{seq, Ref<Component>(this), this, m, due, repeat, e.time_.frameCount, false});
  e.earliestInvokeDue_ = std::min(e.earliestInvokeDue_, due);
  e.invokesByOwner_[this].push_back(seq);
}

void Component::CancelInvokeImpl(void (Component::*m)(), bool all) {
  Engine& e = engine();
  auto it = e.invokesByOwner_.find(this);
  if (it == e.invokesByOwner_.end()) return;
  // Marks the calls and leaves their removal to RunInvokes, which may be the one running the
  // caller.
  for (uint64_t seq : it->second)
    if (Engine::Invocation* inv = e.FindInvocation(seq); inv && (all || inv->method == m)) inv->cancelled = true;
}

bool Component::IsInvokingImpl(void (Component::*m)()) const {
  Engine& e = gameObject_->engine();
  auto it = e.invokesByOwner_.find(this);
  if (it == e.invokesByOwner_.end()) return false;
  // Finished and cancelled calls stay listed until RunInvokes clears them, hence the test of the
  // flag.
  for (uint64_t seq : it->second)
    if (const Engine::Invocation* inv = e.FindInvocation(seq);
        inv && !inv->cancelled && inv->owner.get() == this && inv->method == m)
      return true;
  return false;
}

}  // namespace engine
