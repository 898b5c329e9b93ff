/*
 * Expands the indexed mesh into a flat list of world-space corners, repeating vertices that
 * triangles share.
 */
#include "platform/render/MeshFilter.h"

#include "platform/engine/Transform.h"

namespace render {

void MeshFilter::GetWorldTriangles(std::vector<engine::Vector3>& out) const {
  // Without a mesh, out stays as it was.
  if (!sharedMesh) return;
  engine::Matrix4x4 m = transform().localToWorldMatrix();
  const Mesh& mesh = *sharedMesh;
  out.reserve(out.size() + mesh.triangles.size());
  for (int i : mesh.triangles) out.push_back(m.MultiplyPoint3x4(mesh.vertices[size_t(i)]));
}

}  // namespace render
