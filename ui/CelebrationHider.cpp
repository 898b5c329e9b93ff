/*
 * Returns true only for its own event; other names return false and change nothing.
 */
#include "ui/CelebrationHider.h"

bool CelebrationHider::OnAnimationEvent(const std::string& handler, const std::string&) {
  if (handler != Event) return false;
  gameObject().SetActive(false);
  return true;
}
