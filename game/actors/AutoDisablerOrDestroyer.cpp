#include "game/actors/AutoDisablerOrDestroyer.h"

void AutoDisablerOrDestroyer::OnEnable() { Invoke(&AutoDisablerOrDestroyer::CheckAndAct, DelayToCheck); }

// A check left over from an earlier enable would cut the next showing short.
void AutoDisablerOrDestroyer::OnDisable() { CancelInvoke(&AutoDisablerOrDestroyer::CheckAndAct); }

void AutoDisablerOrDestroyer::CheckAndAct() {
  if (IsToDestroy) engine().Destroy(&gameObject());
  else gameObject().SetActive(false);
}
