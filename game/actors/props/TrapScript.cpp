/*
 * Releases the held object once: the supports lose their colliders, the object gets its own
 * collider and turns dynamic so that it can fall, and the component then destroys itself.
 */
#include "game/actors/props/TrapScript.h"

#include "game/actors/props/TrapScriptHelper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Outline.h"

void TrapScript::ActivateTrap() {
  // Stops a second arrow that arrives before the removal below takes effect.
  if (IsUsed) return;
  IsUsed = true;
  for (auto& c : myBoxColliders)
    if (engine::BoxCollider* support = c.get()) support->SetEnabled(false);
  if (TrapScriptHelper* falling = TrapObject.get()) {
    engine::GameObject& g = falling->gameObject();
    if (engine::Collider* c = g.GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (engine::Rigidbody* body = g.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  }
  if (render::Outline* o = HighlighterEffectScript.get()) o->SetEnabled(false);
  engine().Destroy(this);
}
