#pragma once
// A mesh deformed by bones (the characters). Data only: the window's renderer skins it.

#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace render {

class SkinnedMeshRenderer final : public Renderer {
 public:
  MeshPtr sharedMesh;
  std::vector<engine::Ref<engine::Transform>> bones;
  engine::Ref<engine::Transform> rootBone;
};

}  // namespace render
