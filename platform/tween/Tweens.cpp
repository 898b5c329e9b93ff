/*
 * Builds tweens from two closures: one captures the start value when the tween starts, the other
 * writes a blended value at each step. The To overloads share one template, and position and scale
 * tweens go through To. Turns and delayed calls hand their functions to the manager themselves.
 * Nothing is stored here; the tween lives in the manager and the caller gets a handle.
 */
#include "platform/tween/Tweens.h"

#include <memory>

namespace tween {

namespace {
// Looks the system up on every call and logs each time it is absent; callers must test for null
// and return an inactive handle.
TweenManager* Manager(engine::Engine& e) {
  TweenManager* m = TweenManager::Of(e);
  if (!m) e.log().Error("Tween: the engine has no TweenManager system; the tween does nothing");
  return m;
}

// p may leave 0..1: from 2 to 10, p = 0.5 gives 6 and p = 1.1 gives 10.8.
float Mix(float a, float b, float p) { return a + (b - a) * p; }
engine::Vector2 Mix(engine::Vector2 a, engine::Vector2 b, float p) { return a + (b - a) * p; }
engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float p) { return a + (b - a) * p; }
engine::Color Mix(engine::Color a, engine::Color b, float p) {
  return {Mix(a.r, b.r, p), Mix(a.g, b.g, p), Mix(a.b, b.b, p), Mix(a.a, b.a, p)};
}

// Start value read when the tween starts; unclamped so that overshooting eases overshoot.
template <class T>
Tween Make(engine::Engine& e, std::function<T()> get, std::function<void(T)> set, T to, float duration) {
  TweenManager* m = Manager(e);
  if (!m || !get || !set) return Tween();
  // Both closures share this one value, even if they are copied, and keep it alive. Capture has to
  // run before the first apply, or the blend would start from T's default.
  auto from = std::make_shared<T>();
  return m->Create(
      duration, [from, get] { *from = get(); }, [from, set, to](float p) { set(Mix(*from, to, p)); });
}

// May also receive the inactive handle of a failed To, so SetTarget has to accept one.
Tween Targeted(Tween t, engine::Object* target) {
  t.SetTarget(target);
  return t;
}
}  // namespace

Tween To(engine::Engine& e, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  return Make<float>(e, std::move(get), std::move(set), to, d);
}
Tween To(engine::Engine& e, std::function<engine::Vector2()> get, std::function<void(engine::Vector2)> set,
         engine::Vector2 to, float d) {
  return Make<engine::Vector2>(e, std::move(get), std::move(set), to, d);
}
Tween To(engine::Engine& e, std::function<engine::Vector3()> get, std::function<void(engine::Vector3)> set,
         engine::Vector3 to, float d) {
  return Make<engine::Vector3>(e, std::move(get), std::move(set), to, d);
}
Tween To(engine::Engine& e, std::function<engine::Color()> get, std::function<void(engine::Color)> set,
         engine::Color to, float d) {
  return Make<engine::Color>(e, std::move(get), std::move(set), to, d);
}

Tween MoveTo(engine::Transform& t, engine::Vector3 to, float d) {
  // The closures hold a raw pointer. Setting the same Transform as target is what ends the tween
  // before that pointer dangles.
  engine::Transform* p = &t;
  return Targeted(To(t.engine(), std::function<engine::Vector3()>([p] { return p->position(); }),
                     [p](engine::Vector3 v) { p->SetPosition(v); }, to, d),
                  p);
}

// Blends in the parent's space, so a parent that moves meanwhile carries the object along.
Tween LocalMoveTo(engine::Transform& t, engine::Vector3 to, float d) {
  engine::Transform* p = &t;
  return Targeted(To(t.engine(), std::function<engine::Vector3()>([p] { return p->localPosition(); }),
                     [p](engine::Vector3 v) { p->SetLocalPosition(v); }, to, d),
                  p);
}

namespace {
Tween Turn(engine::Transform& t, engine::Vector3 euler, float d, bool world) {
  TweenManager* m = Manager(t.engine());
  if (!m) return Tween();
  engine::Transform* p = &t;
  auto from = std::make_shared<engine::Quaternion>();
  // Converted once, then blended with Slerp rather than Mix: from 350 to 10 degrees about one axis
  // it turns 20 degrees, where mixing the angles would turn back 340.
  engine::Quaternion to = engine::Quaternion::Euler(euler);
  return Targeted(m->Create(
                      d, [p, from, world] { *from = world ? p->rotation() : p->localRotation(); },
                      [p, from, to, world](float k) {
                        engine::Quaternion q = engine::Quaternion::Slerp(*from, to, k);
                        if (world) p->SetRotation(q);
                        else p->SetLocalRotation(q);
                      }),
                  p);
}
}  // namespace

Tween RotateTo(engine::Transform& t, engine::Vector3 e, float d) { return Turn(t, e, d, true); }
Tween LocalRotateTo(engine::Transform& t, engine::Vector3 e, float d) { return Turn(t, e, d, false); }

Tween ScaleTo(engine::Transform& t, engine::Vector3 to, float d) {
  engine::Transform* p = &t;
  return Targeted(To(t.engine(), std::function<engine::Vector3()>([p] { return p->localScale(); }),
                     [p](engine::Vector3 v) { p->SetLocalScale(v); }, to, d),
                  p);
}
Tween ScaleTo(engine::Transform& t, float s, float d) { return ScaleTo(t, engine::Vector3{s, s, s}, d); }

Tween DelayedCall(engine::Engine& e, float delay, std::function<void()> f) {
  TweenManager* m = Manager(e);
  if (!m) return Tween();
  // No duration and no functions: the delay makes the wait and completion runs f. It has no
  // target, so killing by object misses it unless the caller sets one.
  Tween t = m->Create(0, nullptr, nullptr);
  t.SetDelay(delay).SetEase(Ease::Linear).OnComplete(std::move(f));
  return t;
}

Sequence NewSequence(engine::Engine& e) {
  TweenManager* m = Manager(e);
  return m ? m->CreateSequence() : Sequence();
}

}  // namespace tween
