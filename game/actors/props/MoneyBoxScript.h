#pragma once
// A chest that opens once when an arrow hits it; the arrow then counts it for the level's
// coins (GameManager.AddGoldOnMoneyBox). The component removes itself after use, so later
// arrows treat the chest as scenery.

#include "platform/engine/Engine.h"

namespace anim {
class Animator;
}
namespace render {
class Outline;
}

class MoneyBoxScript final : public engine::Component {
 public:
  engine::Ref<anim::Animator> ChestBoxAnim;  // trigger "Hit" opens the chest
  bool ShouldDestroy = false;
  float DestroyDelay = 5;
  bool IsUsed = false;
  engine::Ref<render::Outline> HighlighterEffectScript;  // optional

  void ExplodeBox();
};
