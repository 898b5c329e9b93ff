#pragma once
// A triangle mesh for scenery (ground, walls, ramps). It is always static, even under a
// Rigidbody: moving bodies use boxes, spheres and capsules. A mesh with bad indices is refused
// with a log line that says what was wrong, and the collider then collides with nothing.

#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  MeshCollider() : Collider(Kind::Mesh) {}
  // Three indices per triangle, in the object's local space. Returns false, and logs why, when
  // the index count is not a multiple of 3, an index is out of range or a vertex is not finite.
  bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }
  int triangleCount() const { return int(indices_.size() / 3); }
  // Validation of a mesh without taking it: empty when it is good, else the reason.
  static std::string Validate(const std::vector<Vector3>& vertices, const std::vector<int>& indices);

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
