/*
 * Opens the chest, schedules its removal if wanted, and removes the component; IsUsed stops a
 * second hit arriving before that removal takes effect.
 */
#include "game/actors/props/MoneyBoxScript.h"

#include "platform/anim/Animator.h"
#include "platform/render/Outline.h"

void MoneyBoxScript::ExplodeBox() {
  if (IsUsed) return;
  IsUsed = true;
  if (anim::Animator* a = ChestBoxAnim.get()) a->SetTrigger("Hit");
  if (ShouldDestroy) engine().Destroy(&gameObject(), DestroyDelay);
  SetEnabled(false);
  if (render::Outline* o = HighlighterEffectScript.get()) o->SetEnabled(false);
  engine().Destroy(this);
}
