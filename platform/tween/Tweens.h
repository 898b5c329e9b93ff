#pragma once
// Ready-made tweens: any value through a getter and a setter, and the Transform's position,
// rotation and scale. Each finds the engine's TweenManager; without one it logs an error and
// returns an inactive handle. Transform tweens take the Transform as their target, so they
// stop when its object is destroyed and can be killed by it.
// Widget tweens (fades, fills, anchored moves, sizes) are in platform/ui/UITweens.h.

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace tween {

Tween To(engine::Engine& e, std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(engine::Engine& e, std::function<engine::Vector2()> get, std::function<void(engine::Vector2)> set,
         engine::Vector2 to, float duration);
Tween To(engine::Engine& e, std::function<engine::Vector3()> get, std::function<void(engine::Vector3)> set,
         engine::Vector3 to, float duration);
Tween To(engine::Engine& e, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
         engine::Color to, float duration);

Tween MoveTo(engine::Transform& t, engine::Vector3 worldPosition, float duration);
Tween LocalMoveTo(engine::Transform& t, engine::Vector3 localPosition, float duration);
// Turns by the shortest way to the rotation given as Euler angles in degrees.
Tween RotateTo(engine::Transform& t, engine::Vector3 worldEuler, float duration);
Tween LocalRotateTo(engine::Transform& t, engine::Vector3 localEuler, float duration);
Tween ScaleTo(engine::Transform& t, engine::Vector3 localScale, float duration);
Tween ScaleTo(engine::Transform& t, float uniformScale, float duration);

// Calls `f` after `delay` seconds (scaled unless SetUpdate(true)).
Tween DelayedCall(engine::Engine& e, float delay, std::function<void()> f);
Sequence NewSequence(engine::Engine& e);

}  // namespace tween
