/*
 * Flies a box to its drop point while it blinks, then switches it off, after bursting it into
 * physics pieces if asked. SetupFlyingSystems places both ends, repairs the box and sets CanMove,
 * which LateUpdate and the blink routine obey; FlyingObjectIsUsed clears it and schedules the
 * switch-off. Setup has to come before the object is enabled, since the routine started by
 * OnEnable ends at its first check while CanMove is false.
 */
#include "game/actors/props/FlyingBoxScript.h"

#include "core/YieldWaitSecondsScript.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

void FlyingBoxScript::SetupFlyingSystems(engine::Transform* FlyingBoxSpwanPoint, engine::Transform* FlyingDropSpwanPoint) {
  if (engine::GameObject* box = FlyingBox.get(); box && FlyingBoxSpwanPoint) {
    box->transform().SetPosition(FlyingBoxSpwanPoint->position());
    box->transform().SetRotation(FlyingBoxSpwanPoint->rotation());
  }
  if (engine::GameObject* drop = FlyingDrop.get(); drop && FlyingDropSpwanPoint) {
    drop->transform().SetPosition(FlyingDropSpwanPoint->position());
    drop->transform().SetRotation(FlyingDropSpwanPoint->rotation());
  }
  RestoreBox();
  CanMove = true;
}

// A box burst earlier in the level is put back together before it flies again.
void FlyingBoxScript::RestoreBox() {
  // At the first launch no poses are held and the box is still whole, so they are recorded and
  // nothing is repaired. An empty slot gets an entry too, which keeps the indices of both lists
  // matched.
  if (restPoses_.size() != FlyingBoxParts.size()) {
    restPoses_.clear();
    for (auto& p : FlyingBoxParts) {
      engine::Rigidbody* body = p.get();
      restPoses_.push_back(body ? std::pair{body->transform().localPosition(), body->transform().localRotation()}
                                : std::pair{engine::Vector3::zero(), engine::Quaternion::identity()});
    }
    return;
  }
  // A burst makes the pieces dynamic, so one that is still kinematic has not left its place and is
  // skipped.
  for (size_t i = 0; i < FlyingBoxParts.size(); ++i)
    if (engine::Rigidbody* body = FlyingBoxParts[i].get(); body && !body->isKinematic()) {
      body->SetIsKinematic(true);
      body->transform().SetLocalPosition(restPoses_[i].first);
      body->transform().SetLocalRotation(restPoses_[i].second);
      if (engine::Collider* col = body->GetComponent<engine::Collider>()) col->SetEnabled(false);
    }
  // Switches back on what the end of the last flight switched off: the animator, and after a burst
  // the whole box's colliders.
  for (auto& c : FlyingBoxCollders)
    if (engine::Collider* col = c.get()) col->SetEnabled(true);
  if (anim::Animator* a = FlyingBoxAnimator.get()) a->SetEnabled(true);
}

void FlyingBoxScript::OnEnable() { StartCoroutine(ColorChangerCall()); }

void FlyingBoxScript::LateUpdate() {
  if (!CanMove) return;
  engine::GameObject* box = FlyingBox.get();
  engine::GameObject* drop = FlyingDrop.get();
  if (!box || !drop) return;
  engine::Vector3 at = box->transform().position();
  engine::Vector3 to = drop->transform().position();
  if (engine::Vector3::Distance(at, to) < 0.2f) {
    FlyingObjectIsUsed(false);
    return;
  }
  // BoxDropSpeed is in units per second: at 1, a frame of 0.02 s moves the box 0.02, and
  // MoveTowards does not overshoot.
  box->transform().SetPosition(engine::Vector3::MoveTowards(at, to, BoxDropSpeed * time().deltaTime));
}

void FlyingBoxScript::FlyingObjectIsUsed(bool Explode) {
  CanMove = false;
  if (anim::Animator* a = FlyingBoxAnimator.get()) a->SetEnabled(false);
  float delay = 0;
  if (Explode) {
    // The whole box's colliders go off before those of the pieces come on, so the two sets are not
    // active together.
    for (auto& c : FlyingBoxCollders)
      if (engine::Collider* col = c.get()) col->SetEnabled(false);
    engine::Vector3 centre = ExplotionPoint ? ExplotionPoint->position() : transform().position();
    for (auto& p : FlyingBoxParts)
      if (engine::Rigidbody* body = p.get()) {
        body->SetIsKinematic(false);
        body->AddExplosionForce(ExplosionForce, centre, ExplotionRadius, ExplosionForceUpwards, engine::ForceMode::Impulse);
        if (engine::Collider* col = body->GetComponent<engine::Collider>()) col->SetEnabled(true);
      }
    delay = TurnOffDelay;
  }
  // An arrival leaves the delay at 0; a burst waits TurnOffDelay, so the pieces have time to fly
  // apart.
  Invoke(&FlyingBoxScript::DelayedTurnOff, delay);
}

void FlyingBoxScript::DelayedTurnOff() { gameObject().SetActive(false); }

// The keyword carries the glow: `true` clears it for the short dark blink, `false` sets it again.
void FlyingBoxScript::SetEmissionOn(bool Value) {
  for (auto& r : FlyingBoxMat)
    if (render::Renderer* renderer = r.get()) {
      if (Value) renderer->material().DisableKeyword("_EMISSION");
      else renderer->material().EnableKeyword("_EMISSION");
    }
}

// One cycle is 1 s lit and 0.25 s dark. CanMove is read only between cycles, so the blink can
// outlast the flight by up to 1.25 s; the exit leaves the glow on.
engine::Routine FlyingBoxScript::ColorChangerCall() {
  for (;;) {
    if (!CanMove) {
      SetEmissionOn(false);
      co_return;
    }
    co_await YieldWaitSecondsScript::waitForSeconds1;
    SetEmissionOn(true);
    co_await YieldWaitSecondsScript::waitForSeconds0_25;
    SetEmissionOn(false);
  }
}
