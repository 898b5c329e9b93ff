#pragma once
// A drop shadow under a graphic (a label's), as data for the renderer; switched with the
// component's enabled flag.

#include "platform/engine/Engine.h"

namespace ui {

class Shadow final : public engine::Component {
 public:
  engine::Color effectColor{0, 0, 0, 0.5f};
  engine::Vector2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
};

}  // namespace ui
