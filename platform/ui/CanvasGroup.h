#pragma once
// Alpha and touch switches for a whole sub-tree: the alpha multiplies every graphic below;
// `interactable` false makes the widgets below unpressable; `blocksRaycasts` false lets
// touches pass through the sub-tree. Groups further up apply too, unless
// `ignoreParentGroups` is set.

#include "platform/engine/Engine.h"

namespace ui {

class CanvasGroup final : public engine::Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Walks the groups from `obj` upwards (stopping after one that ignores its parents).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const engine::GameObject& obj);

}  // namespace ui
