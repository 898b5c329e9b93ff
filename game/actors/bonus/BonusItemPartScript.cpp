/*
 * Passes a hit to its item only while that is alive, since the item's GetDamage does not check.
 */
#include "game/actors/bonus/BonusItemPartScript.h"

#include "game/actors/bonus/BonusItemScript.h"
#include "platform/anim/Animator.h"

void BonusItemPartScript::GetDamage() {
  BonusItemScript* item = myItemScript.get();
  if (!item || item->IsDead) return;
  item->GetDamage();
  if (anim::Animator* a = TargetAnimator.get()) a->SetTrigger("Hit");
}
