/*
 * Carries one hit through to a full explosion. ExplodeObject marks the prop used, frees its pieces
 * and its effect from the hierarchy so that they outlive it, and then has Blast damage and push
 * what lies in range and call ExplodeObject on other explosives. The prop itself is destroyed
 * last, after everything its blast set off has finished.
 */
#include "game/actors/props/ExplosiveScript.h"

#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/VibrationManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Outline.h"
#include "platform/render/Renderer.h"

void ExplosiveScript::ExplodeObject() {
  // Set before the blast query, so a chain that comes back here ends.
  if (IsUsed) return;
  IsUsed = true;
  if (render::Outline* o = HighlighterEffectScript.get()) o->SetEnabled(false);
  ChangeRenderTexture();
  SeprateBrokenParts();
  if (engine::GameObject* fx = ExplosionFX.get()) {
    // Detached because destroying the prop takes its children with it.
    fx->transform().SetParent(nullptr, true);
    fx->SetActive(true);
  }
  Blast();
  if (VibrationManager* v = VibrationManager::instance.get()) v->VibrateOnExplotion();
  engine().Destroy(&gameObject());
}

void ExplosiveScript::ChangeRenderTexture() {
  for (auto& r : barrelRenderers)
    if (render::Renderer* renderer = r.get()) {
      // The renderer's current block is read first, so its other overrides survive the texture
      // change.
      renderer->GetPropertyBlock(propertyBlock);
      propertyBlock.SetTexture("_MainTex", burntTexture);
      renderer->SetPropertyBlock(propertyBlock);
    }
}

void ExplosiveScript::SeprateBrokenParts() {
  engine::Vector3 centre = transform().position();
  for (auto& p : BrokenParts) {
    engine::GameObject* part = p.get();
    if (!part) continue;
    part->transform().SetParent(nullptr, true);
    if (BrokenPartsShouldDestroy) {
      auto& remover = part->AddComponent<AutoDisablerOrDestroyer>();
      remover.IsToDestroy = true;
      remover.DelayToCheck = TimeDelayBrokenPartsShouldDestroy;
      // Re-enabling schedules the removal with the delay just set.
      remover.SetEnabled(false);
      remover.SetEnabled(true);
    }
    if (engine::Rigidbody* body = part->GetComponent<engine::Rigidbody>()) {
      // A kinematic body ignores forces, so this has to come before the push.
      body->SetIsKinematic(false);
      body->AddExplosionForce(ExplosionForce, centre, ExplotionRadius, ExplosionForceUpwards, engine::ForceMode::Impulse);
    }
    if (engine::Collider* c = part->GetComponent<engine::Collider>()) c->SetEnabled(true);
  }
}

void ExplosiveScript::Blast() {
  engine::Vector3 centre = transform().position();
  // A copy of the hits: the chain below runs further queries before this loop ends.
  std::vector<engine::Collider*> hits;
  engine::PhysicsWorld::Of(engine()).OverlapSphere(centre, ExplotionRadius, hits, layer,
                                                   engine::QueryTriggerInteraction::Collide);
  // Held as Refs, so a collider destroyed during the chain reads as null and is skipped.
  std::vector<engine::Ref<engine::Collider>> refs(hits.begin(), hits.end());
  for (auto& ref : refs) {
    engine::Collider* c = ref.get();
    // The sphere is centred on the prop, so it can find the prop's own collider.
    if (!c || &c->gameObject() == &gameObject()) continue;
    engine::GameObject& other = c->gameObject();
    // Hits are handled per collider: a hit box whose object has two colliders in range takes
    // damage twice.
    if (EnemyHitBox* box = other.GetComponent<EnemyHitBox>()) {
      box->GetDamage(HitType::explosionHit);
      if (engine::Rigidbody* body = other.GetComponent<engine::Rigidbody>())
        body->AddExplosionForce(ExplosionForce, centre, ExplotionRadius, ExplosionForceUpwards, engine::ForceMode::Impulse);
    }
    // With two barrels in each other's range, the first sets off the second, whose blast finds the
    // first again; that call returns at IsUsed.
    if (ExplosiveScript* next = other.GetComponent<ExplosiveScript>()) next->ExplodeObject();
  }
}
