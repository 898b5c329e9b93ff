#pragma once
// Runs every tween of an engine (an engine system): after Update and the routines each
// frame (OnAfterUpdate), each playing tween advances by the frame's scaled time, or by real
// time when it was set to. A tween starts in the first update after its creation.

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"

namespace tween {

class TweenManager final : public engine::EngineSystem {
 public:
  explicit TweenManager(engine::Engine& engine);
  static TweenManager* Of(engine::Engine& engine) { return engine.GetSystem<TweenManager>(); }

  // A new tween driven by the two functions, or an empty sequence; both start playing.
  Tween Create(float duration, std::function<void()> capture, std::function<void(float)> apply);
  Sequence CreateSequence();

  // Kills the tweens (sequences' parts included) whose target is `target`; returns how many.
  int Kill(const engine::Object* target, bool complete = false);
  // Kills those whose target is the object or one of its components.
  int Kill(const engine::GameObject& object, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const engine::Object* target) const;
  // Tweens and sequences at the top level that are still alive.
  int activeCount() const;

  void OnAfterUpdate() override;

  // The stepping itself, shared with the handles.
  bool Goto(detail::Core& c, double elapsed);
  void KillCore(detail::Core& c, bool complete);
  void Report(const char* what, const std::exception& e) { engine_.ReportError(what, e.what()); }

 private:
  void Apply(detail::Core& c, double pos, int loop, bool backward);
  void FireCallbacks(detail::Core& c, double from, double to, bool backward);
  void Call(std::function<void()>& f, const char* what);
  template <class Pred>
  int KillWhere(Pred pred, bool complete);

  engine::Engine& engine_;
  std::vector<std::shared_ptr<detail::Core>> tweens_;
};

}  // namespace tween
