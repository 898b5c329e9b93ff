#pragma once
// The render data of one engine: the live (active and enabled) cameras, mesh renderers, lines,
// particle bursts, environments and outlines, which register themselves as they are switched on
// and off, so the window's renderer reads them without searching every object each frame; and
// the trails, which it records once a frame after LateUpdate, when every object has moved.

#include <vector>

#include "platform/engine/Engine.h"

namespace render {

class Camera;
class Environment;
class LineRenderer;
class MeshRenderer;
class ParticleBurst;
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
  // Mesh renderers come and go by the thousand with a scene; each keeps its slot, so either
  // is constant time (the order of the list is therefore not the order of creation).
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(LineRenderer* l);
  void Remove(LineRenderer* l);
  void Add(ParticleBurst* b);
  void Remove(ParticleBurst* b);
  // Environments stay in the order they were switched on: the first one is the one drawn.
  void Add(Environment* e);
  void Remove(Environment* e);
  void OutlineSwitched(bool on) { liveOutlines_ += on ? 1 : -1; }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }  // may hold nulls while recording
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<ParticleBurst*>& bursts() const { return bursts_; }
  const std::vector<Environment*>& environments() const { return environments_; }
  // Whether any outline is active and enabled: without one, no renderer needs to look for one.
  bool anyOutline() const { return liveOutlines_ > 0; }

 private:
  engine::Engine& engine_;
  std::vector<Camera*> cameras_;
  std::vector<TrailRenderer*> trails_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleBurst*> bursts_;
  std::vector<Environment*> environments_;
  int liveOutlines_ = 0;
  bool iterating_ = false;
  bool dirty_ = false;
};

// Keeps a component registered with its engine's render system while it is live, and takes it
// out when it is switched off or destroyed (a component may outlive nothing: the engine tears
// objects down before its systems).
template <class T>
class Registration {
 public:
  void On(T* self, engine::Engine& e) {
    system_ = &RenderSystem::Install(e);
    system_->Add(self);
  }
  void Off(T* self) {
    if (system_) system_->Remove(self);
    system_ = nullptr;
  }

 private:
  RenderSystem* system_ = nullptr;
};

}  // namespace render
