/*
 * Moves the registered animated components on once per frame, Animators first and then Animations,
 * and passes clip events to the components of an object. The lists hold plain pointers, so a
 * component must be removed before it is destroyed. A removal during the pass just empties its
 * slot, and Compact closes the gaps when no pass is running.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace anim {

AnimationSystem& AnimationSystem::Install(engine::Engine& e) {
  if (auto* s = e.GetSystem<AnimationSystem>()) return *s;
  return e.AddSystem<AnimationSystem>(e);
}

void AnimationSystem::OnAfterUpdate() {
  const engine::Time& t = engine_.time();
  ++iterating_;
  // Index loops: a handler may enable new animated components, which are appended.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i];
    if (!a) continue;
    float dt = a->updateMode == Animator::UpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    // An exception ends this component's step; it is reported and the others still run.
    try {
      a->Advance(dt * a->speed);
    } catch (const std::exception& ex) {
      engine_.ReportError("Animator", ex.what());
    }
  }
  for (size_t i = 0; i < animations_.size(); ++i) {
    Animation* a = animations_[i];
    if (!a) continue;
    try {
      a->Advance(t.deltaTime);
    } catch (const std::exception& ex) {
      engine_.ReportError("Animation", ex.what());
    }
  }
  --iterating_;
  if (dirty_ && iterating_ == 0) Compact();
}

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}
// Erasing during a pass would shift later entries and make the index loop skip one, so the slot is
// nulled first.
void AnimationSystem::Remove(Animator* a) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (it == animators_.end()) return;
  *it = nullptr;
  dirty_ = true;
  if (iterating_ == 0) Compact();
}
void AnimationSystem::Add(Animation* a) {
  if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) animations_.push_back(a);
}
void AnimationSystem::Remove(Animation* a) {
  auto it = std::find(animations_.begin(), animations_.end(), a);
  if (it == animations_.end()) return;
  *it = nullptr;
  dirty_ = true;
  if (iterating_ == 0) Compact();
}

void AnimationSystem::Compact() {
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  animations_.erase(std::remove(animations_.begin(), animations_.end(), nullptr), animations_.end());
  dirty_ = false;
}

size_t AnimationSystem::animatorCount() const {
  // During a pass the list may still hold emptied slots, which must not be counted.
  return size_t(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a != nullptr; }));
}

bool AnimationSystem::SendEvent(engine::GameObject& go, const AnimationEvent& e) {
  // By index and re-read each time: a handler may add components to its own object.
  for (size_t i = 0; i < go.components().size(); ++i) {
    engine::Component* c = go.components()[i].get();
    // Tested right before the call, so a component that an earlier handler disabled gets nothing.
    if (!c || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
    if (c->OnAnimationEvent(e.function, e.argument)) return true;
  }
  return false;
}

}  // namespace anim
