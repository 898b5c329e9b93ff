#pragma once
// Ends a menu celebration (a coin shower): switches its object off when the object's authored
// clip raises the "HideCelebration" event at its end. The free-rewards builder puts it on each
// coin shower, which the gifts only switch on and play.

#include "platform/engine/Engine.h"

class CelebrationHider final : public engine::Component {
 public:
  static constexpr const char* Event = "HideCelebration";
  bool OnAnimationEvent(const std::string& handler, const std::string& argument) override;
};
