#pragma once
// Handles to running tweens and sequences. A tween changes one value from where it is when it
// starts (after its delay) to an end value over a duration, eased; a sequence runs tweens,
// intervals and callbacks on its own timeline. Both can loop, pause, restart, be killed, and
// carry a target: killing by target stops them, and a tween whose target object is destroyed
// stops silently. The TweenManager (an engine system) advances them after Update.
//
// A handle is cheap to copy; every call on the handle of a killed tween does nothing.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"

namespace tween {

enum class LoopType { Restart, Yoyo };

class TweenManager;
class Sequence;

namespace detail {
struct Core {
  TweenManager* manager = nullptr;
  bool isSequence = false;
  float duration = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoKill = true;
  bool hasTarget = false;
  engine::Ref<engine::Object> target;

  std::function<void()> capture;      // reads the start value, once, when the tween starts
  std::function<void(float)> apply;   // sets the value at eased progress 0..1
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  struct Item {
    float at = 0;
    std::shared_ptr<Core> tween;       // or
    std::function<void()> callback;    // a callback at `at`
  };
  std::vector<Item> items;  // sequences only
  float lastStart = 0;      // start of the last appended item, for Join

  Core* parent = nullptr;   // the sequence that drives it
  double elapsed = 0;       // including the delay
  bool started = false, playing = true, complete = false, killed = false;
  int lastLoop = 0;
  double lastPos = -1;      // sequence position at the previous step

  double FullDuration() const;  // delay + loops; infinite loops count once inside a sequence
};
}  // namespace detail

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}

  Tween& SetEase(Ease ease);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  // true: runs on real time, unaffected by the time scale.
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetTarget(engine::Object* target);
  // false: kept after completing, so it can be restarted.
  Tween& SetAutoKill(bool autoKill);
  Tween& OnStart(std::function<void()> f);
  Tween& OnUpdate(std::function<void()> f);
  Tween& OnComplete(std::function<void()> f);
  Tween& OnKill(std::function<void()> f);

  // Stops it; with `complete` it first jumps to its end and runs OnComplete.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  // Back to the start value, paused.
  void Rewind();
  // Back to the start and playing.
  void Restart();

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed() const;  // seconds since it began, its delay included
  explicit operator bool() const { return IsActive(); }

  const std::shared_ptr<detail::Core>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::Core> core_;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::Core> core) : Tween(std::move(core)) {}

  Sequence& Append(Tween t);
  Sequence& Join(Tween t);            // starts with the last appended one
  Sequence& Insert(float at, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& InsertCallback(float at, std::function<void()> f);
};

}  // namespace tween
