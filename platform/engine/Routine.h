#pragma once
// Timed routines: C++20 coroutines that a component starts and the frame loop resumes.
//
//   Routine Fire() {
//     co_await YieldWaitSecondsScript::waitForSeconds0_5;   // scaled seconds
//     co_await WaitForSecondsRealtime{3};                    // real seconds
//     co_await NextFrame;                                    // one frame
//     co_await WaitUntil{[this] { return ready; }};           // re-tested once per frame
//     co_await Reload();                                     // another routine, to its end
//   }
//   StartCoroutine(Fire());
//
// A started routine runs at once up to its first wait. Every wait lasts at least until the
// next frame; the frame loop resumes routines after Update. A routine belongs to the component
// that started it and stops when that component's object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct Time;

struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
// The predicate waits re-test a callable once per frame; the routine takes the callable over
// when it awaits. g++ 12 may destroy an awaited temporary twice when the co_await sits in a loop
// or a branch, so a wait object frees its callable only if it still owns it (a registry of live
// callables tells), which makes a second destruction harmless. The same bug hits the lambda
// itself: capture pointers and plain values (what a per-frame test needs), not owning objects.
class PredicateWait {
 public:
  template <class F>
  PredicateWait(F&& f) : fn_(Adopt(new std::function<bool()>(std::forward<F>(f)))) {}
  PredicateWait(const PredicateWait&) = delete;
  PredicateWait& operator=(const PredicateWait&) = delete;
  ~PredicateWait() { Release(fn_); }
  // Tests the condition without waiting on it (a condition kept for re-use).
  bool Test() const { return fn_ && (*fn_)(); }
  // Hands the callable to its new owner; the wait object keeps nothing.
  std::function<bool()>* Take();

 private:
  static std::function<bool()>* Adopt(std::function<bool()>* f);
  static void Release(std::function<bool()>* f);
  std::function<bool()>* fn_;
};
struct WaitUntil : PredicateWait {
  using PredicateWait::PredicateWait;
};
struct WaitWhile : PredicateWait {
  using PredicateWait::PredicateWait;
};
struct NextFrameT {};
inline constexpr NextFrameT NextFrame{};

enum class WaitKind : uint8_t { None, NextFrame, Scaled, Realtime, Until, While, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct ChildAwaiter;

  struct promise_type {
    WaitKind kind = WaitKind::None;
    bool stampPending = false;  // the wait's target is computed by the scheduler after the resume
    double seconds = 0;
    double target = 0;
    int64_t suspendFrame = 0;
    const std::function<bool()>* predicate = nullptr;
    Handle child;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(const WaitForSeconds& w) { return Wait(WaitKind::Scaled, w.seconds); }
    std::suspend_always await_transform(const WaitForSecondsRealtime& w) {
      return Wait(WaitKind::Realtime, w.seconds);
    }
    std::suspend_always await_transform(NextFrameT) { return Wait(WaitKind::NextFrame, 0); }
    std::suspend_always await_transform(WaitUntil& w) { return Predicate(w, WaitKind::Until); }
    std::suspend_always await_transform(WaitUntil&& w) { return Predicate(w, WaitKind::Until); }
    std::suspend_always await_transform(WaitWhile& w) { return Predicate(w, WaitKind::While); }
    std::suspend_always await_transform(WaitWhile&& w) { return Predicate(w, WaitKind::While); }
    ChildAwaiter await_transform(Routine&& r);

   private:
    std::unique_ptr<std::function<bool()>> ownedPredicate;
    // Takes the callable over; a wait object awaited a second time has none left and holds.
    std::suspend_always Predicate(PredicateWait& w, WaitKind k) {
      if (std::function<bool()>* f = w.Take()) ownedPredicate.reset(f);
      if (!ownedPredicate) ownedPredicate = std::make_unique<std::function<bool()>>([] { return true; });
      predicate = ownedPredicate.get();
      return Wait(k, 0);
    }
    std::suspend_always Wait(WaitKind k, double s) {
      kind = k;
      seconds = s;
      stampPending = true;
      return {};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Awaiting another routine: it runs at once and the awaiting one resumes when it ends. The
// awaiter owns the child's frame, so stopping the parent stops the child too.
struct Routine::ChildAwaiter {
  Handle child;
  Handle parent;
  explicit ChildAwaiter(Handle c) : child(c) {}
  ChildAwaiter(ChildAwaiter&& o) noexcept : child(o.child), parent(o.parent) { o.child = {}; }
  ChildAwaiter(const ChildAwaiter&) = delete;
  ~ChildAwaiter() {
    if (child) child.destroy();
  }
  bool await_ready() const noexcept { return !child || child.done(); }
  std::coroutine_handle<> await_suspend(Handle p) noexcept;
  void await_resume();
};

// Identifies a started routine, for StopCoroutine.
struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

// Owns every running routine of one engine. The frame loop calls ResumeDue once per frame.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  RoutineId Start(Component* owner, Routine r);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  // Resumes every routine whose wait is over, in the order they were started.
  void ResumeDue();
  size_t RunningCount() const;
  // Called with the message of an exception that escaped a routine.
  std::function<void(const char*)> onError;

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    Routine::Handle root;
    bool running = false;
    bool cancelled = false;
    // The wait of the innermost routine, copied out after each resume so that the frame's test
    // of every waiting routine reads this entry and not the coroutine frames.
    WaitKind kind = WaitKind::None;
    int64_t suspendFrame = 0;
    double target = 0;
    const std::function<bool()>* predicate = nullptr;
  };
  void Resume(Entry& e);
  bool Finish(Entry& e);  // destroys a finished or cancelled routine; true when it is gone
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in the order started, so by id
  // The unfinished routines of each owner, in the order started: stopping a component's
  // routines costs what it has, not what everyone has.
  std::unordered_map<const Component*, std::vector<Entry*>> byOwner_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while ResumeDue or a synchronous start is running
  bool needsCompact_ = false;
};

}  // namespace engine
