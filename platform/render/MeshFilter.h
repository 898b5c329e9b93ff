#pragma once
// Holds the mesh of its object, usually one of the shared primitives.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace render {

class MeshFilter final : public engine::Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(PrimitiveType type) : sharedMesh(Mesh::Primitive(type)) {}
  explicit MeshFilter(MeshPtr m) : sharedMesh(std::move(m)) {}

  MeshPtr sharedMesh;
  const Mesh* mesh() const { return sharedMesh.get(); }

  // Appends the mesh's triangles in world space, three corners each (the walkable-mesh
  // builder reads the ground this way).
  void GetWorldTriangles(std::vector<engine::Vector3>& out) const;
};

}  // namespace render
