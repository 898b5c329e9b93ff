#pragma once
// The outline highlight around an object (enemies, explosives, money boxes). Only switched on
// and off by the game; colour and width are read by the window's renderer.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderSystem.h"

namespace render {

class Outline final : public engine::Component {
 public:
  enum class Mode { OutlineAll, OutlineVisible, OutlineHidden };
  Mode outlineMode = Mode::OutlineAll;
  engine::Color outlineColor{1, 1, 1, 1};
  float outlineWidth = 2;  // pixels

  // Counted while live, so renderers skip the search for one when there is none.
  void OnEnable() override {
    system_ = &RenderSystem::Install(engine());
    system_->OutlineSwitched(true);
  }
  void OnDisable() override {
    if (system_) system_->OutlineSwitched(false);
    system_ = nullptr;
  }
  ~Outline() override { OnDisable(); }

 private:
  RenderSystem* system_ = nullptr;
};

}  // namespace render
