#pragma once
// Advances every enabled Animator and Animation of one engine, once a frame at the engine's
// after-update point (after Update, routines and delayed calls; before LateUpdate).
// Components register themselves when enabled; Install is called once at start-up (the first
// animated component installs it otherwise).

#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Engine.h"

namespace anim {

class Animator;
class Animation;

class AnimationSystem final : public engine::EngineSystem {
 public:
  explicit AnimationSystem(engine::Engine& e) : engine_(e) {}
  // The engine's animation system, added on first use.
  static AnimationSystem& Install(engine::Engine& e);

  void OnAfterUpdate() override;

  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  size_t animatorCount() const;

  // Calls OnAnimationEvent on every enabled component of `go`, in order, until one handles
  // the event. False when none did.
  static bool SendEvent(engine::GameObject& go, const AnimationEvent& e);

 private:
  void Compact();
  engine::Engine& engine_;
  std::vector<Animator*> animators_;
  std::vector<Animation*> animations_;
  int iterating_ = 0;
  bool dirty_ = false;
};

}  // namespace anim
