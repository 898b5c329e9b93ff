#pragma once
// A heavy object held up by supports: an arrow in a support (ArrowScript) drops it once, and
// the falling TrapScriptHelper kills what it strikes. The component removes itself after use,
// so a second arrow treats the trap as scenery.

#include <vector>

#include "platform/engine/Engine.h"

class TrapScriptHelper;
namespace engine {
class BoxCollider;
}
namespace render {
class Outline;
}

class TrapScript final : public engine::Component {
 public:
  engine::Ref<TrapScriptHelper> TrapObject;
  std::vector<engine::Ref<engine::BoxCollider>> myBoxColliders;  // the supports
  bool IsUsed = false;
  engine::Ref<render::Outline> HighlighterEffectScript;  // optional

  void ActivateTrap();
};
