#pragma once
// One hit collider of a bonus item. The arrow calls GetDamage on it; the hit is passed to the
// item unless the item is already down or dead.

#include "platform/engine/Engine.h"

namespace anim {
class Animator;
}
class BonusItemScript;

class BonusItemPartScript final : public engine::Component {
 public:
  engine::Ref<BonusItemScript> myItemScript;  // filled by the item at start
  engine::Ref<anim::Animator> TargetAnimator;  // optional; trigger "Hit"

  void GetDamage();
};
