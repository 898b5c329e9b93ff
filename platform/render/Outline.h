#pragma once
// The outline highlight around an object (enemies, explosives, money boxes). Only switched on
// and off by the game; colour and width are read by the window's renderer.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace render {

class Outline final : public engine::Component {
 public:
  enum class Mode { OutlineAll, OutlineVisible, OutlineHidden };
  Mode outlineMode = Mode::OutlineAll;
  engine::Color outlineColor{1, 1, 1, 1};
  float outlineWidth = 2;  // pixels
};

}  // namespace render
