#pragma once
// The render data of one engine: the enabled cameras (for Camera::main and the window's
// renderer) and the trails, which it records once a frame after LateUpdate, when every
// object has moved.

#include <vector>

#include "platform/engine/Engine.h"

namespace render {

class Camera;
class TrailRenderer;

class RenderSystem final : public engine::EngineSystem {
 public:
  explicit RenderSystem(engine::Engine& e) : engine_(e) {}
  // The engine's render system, added on first use.
  static RenderSystem& Install(engine::Engine& e);

  void OnAfterLateUpdate() override;

  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(TrailRenderer* t);
  void Remove(TrailRenderer* t);
  const std::vector<Camera*>& cameras() const { return cameras_; }

 private:
  engine::Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<TrailRenderer*> trails_;
  bool iterating_ = false;
  bool dirty_ = false;
};

}  // namespace render
