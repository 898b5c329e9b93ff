#pragma once
// Draws its object's MeshFilter mesh with its material.

#include "platform/render/Renderer.h"

namespace render {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
  bool castShadows = true;
};

}  // namespace render
