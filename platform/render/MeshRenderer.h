#pragma once
// Draws its object's MeshFilter mesh with its material. While it is active and enabled it is
// listed in its engine's RenderSystem, where the window's renderer finds it.

#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"

namespace render {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
  ~MeshRenderer() override { registration_.Off(this); }
  bool castShadows = true;

  void OnEnable() override { registration_.On(this, engine()); }
  void OnDisable() override { registration_.Off(this); }

 private:
  friend class RenderSystem;
  Registration<MeshRenderer> registration_;
  int slot_ = -1;  // place in the render system's list, -1 when not listed
};

}  // namespace render
