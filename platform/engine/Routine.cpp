/*
 * Runs coroutines as chains of parent and child frames, of which the scheduler holds only the
 * root. Start and ResumeDue both call Resume, which continues the innermost frame and copies its
 * new wait into the entry, and then Finish, which destroys the chain once it is done or cancelled.
 * A child that ends passes control to its parent within the same resume. Finished entries stay in
 * the list with an empty root until Compact removes them, so entry pointers hold during a pass.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/Time.h"

namespace engine {

namespace {
// Callables still owned by a wait object. Routines live on the main thread only.
std::unordered_set<const void*>& LivePredicates() {
  static std::unordered_set<const void*> live;
  return live;
}
}  // namespace

std::function<bool()>* PredicateWait::Adopt(std::function<bool()>* f) {
  LivePredicates().insert(f);
  return f;
}

void PredicateWait::Release(std::function<bool()>* f) {
  // A pointer no longer in the registry was already taken or freed, so a repeated call deletes
  // nothing.
  if (f && LivePredicates().erase(f)) delete f;
}

std::function<bool()>* PredicateWait::Take() {
  std::function<bool()>* f = fn_;
  fn_ = nullptr;
  if (!f || !LivePredicates().erase(f)) return nullptr;
  return f;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // A finished child hands control straight back to the routine that awaited it.
  if (h.promise().continuation) return h.promise().continuation;
  // A root has no continuation, so control returns to the resume call in the scheduler. The frame
  // stays suspended at its end, which lets Finish read its error before destroying it.
  return std::noop_coroutine();
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& r) {
  return ChildAwaiter(r.release());
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle p) noexcept {
  parent = p;
  auto& pp = p.promise();
  pp.kind = WaitKind::Child;
  pp.stampPending = false;
  pp.child = child;
  child.promise().continuation = p;
  return child;  // run the child now, up to its first wait
}

void Routine::ChildAwaiter::await_resume() {
  if (parent) {
    // The link is cleared before the awaiter destroys the child's frame; otherwise Leaf would
    // follow it into freed memory. The parent is empty when the child needed no suspension.
    parent.promise().child = {};
    parent.promise().kind = WaitKind::None;
  }
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
Routine::Handle Leaf(Routine::Handle h) {
  while (h.promise().kind == WaitKind::Child && h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e && e->root) e->root.destroy();
}

RoutineId RoutineScheduler::Start(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = owner;
  e->root = h;
  Entry* raw = e.get();
  entries_.push_back(std::move(e));
  // Indexed before the first resume, so a StopAll made by the routine itself during that run finds
  // it. The returned id may name a routine that has already ended.
  byOwner_[owner].push_back(raw);
  RoutineId id{raw->id};
  Resume(*raw);
  Finish(*raw);
  return id;
}

void RoutineScheduler::Resume(Entry& e) {
  Routine::Handle leaf = Leaf(e.root);
  e.running = true;
  ++depth_;
  leaf.resume();
  --depth_;
  e.running = false;
  if (e.cancelled || e.root.done()) return;
  // The innermost frame is looked up again because the resume may have ended a child or begun a
  // new one.
  Routine::Handle now = Leaf(e.root);
  auto& p = now.promise();
  if (p.stampPending) {
    p.stampPending = false;
    // Waits count from the moment of suspension: 0.5 scaled seconds awaited at time 2.0 give a
    // target of 2.5.
    p.suspendFrame = time_.frameCount;
    if (p.kind == WaitKind::Scaled) p.target = time_.time + p.seconds;
    if (p.kind == WaitKind::Realtime) p.target = time_.unscaledTime + p.seconds;
  }
  e.kind = p.kind;
  e.suspendFrame = p.suspendFrame;
  e.target = p.target;
  e.predicate = p.predicate;
}

bool RoutineScheduler::Finish(Entry& e) {
  // A routine that stops itself is still executing, so its frame can't be destroyed here; the
  // caller of Resume calls Finish again once it has suspended.
  if (e.running || !e.root) return false;
  if (!e.cancelled && !e.root.done()) return false;
  if (!e.cancelled && e.root.promise().error && onError) {
    try {
      std::rethrow_exception(e.root.promise().error);
    } catch (const std::exception& ex) {
      onError(ex.what());
    } catch (...) {
      onError("unknown exception");
    }
  }
  // Destroying the root also destroys the awaiters in its frame, and through them any children
  // still waiting.
  e.root.destroy();
  e.root = {};
  needsCompact_ = true;
  // A routine whose owner was stopped as a whole has left the index already.
  if (auto it = byOwner_.find(e.owner); it != byOwner_.end()) {
    std::vector<Entry*>& own = it->second;
    if (auto at = std::find(own.begin(), own.end(), &e); at != own.end()) own.erase(at);
    if (own.empty()) byOwner_.erase(it);
  }
  return true;
}

void RoutineScheduler::Stop(RoutineId id) {
  // Ids only grow and Compact keeps the order, so a binary search works. An empty id of 0 matches
  // nothing, as ids start at 1.
  auto at = std::lower_bound(entries_.begin(), entries_.end(), id.value,
                             [](const std::unique_ptr<Entry>& e, uint64_t v) { return e->id < v; });
  if (at == entries_.end() || (*at)->id != id.value || !(*at)->root) return;
  (*at)->cancelled = true;
  Finish(**at);
}

void RoutineScheduler::StopAll(const Component* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // Taken out of the index first: finishing a routine may start or stop others.
  std::vector<Entry*> own = std::move(it->second);
  byOwner_.erase(it);
  for (Entry* e : own)
    if (e->root) {
      e->cancelled = true;
      Finish(*e);
    }
}

void RoutineScheduler::ResumeDue() {
  const double eps = 1e-9;
  // Routines started during this pass are appended and wait at least until the next frame.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // The entry is held by pointer because a resumed routine may start others and make the vector
    // reallocate, while the entry itself stays where it is.
    Entry* e = entries_[i].get();
    if (!e->root || e->cancelled) continue;
    // A routine that suspended in frame 7 is first considered in frame 8, even for a wait of zero
    // seconds.
    if (e->suspendFrame >= time_.frameCount) continue;
    bool due = false;
    switch (e->kind) {
      case WaitKind::None:
      case WaitKind::NextFrame: due = true; break;
      case WaitKind::Scaled: due = time_.time + eps >= e->target; break;
      case WaitKind::Realtime: due = time_.unscaledTime + eps >= e->target; break;
      case WaitKind::Until: due = (*e->predicate)(); break;
      case WaitKind::While: due = !(*e->predicate)(); break;
      case WaitKind::Child: due = false; break;
    }
    if (!due) continue;
    Resume(*e);
    Finish(*e);
  }
  // Removal waits until the loop is over, since it shifts the indices and frees entries that a
  // resume in progress may still use.
  if (needsCompact_ && depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->root; }),
                 entries_.end());
  needsCompact_ = false;
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& e : entries_)
    if (e->root && !e->cancelled) ++n;
  return n;
}

}  // namespace engine
