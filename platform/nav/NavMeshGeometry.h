#pragma once
// Marks an object as part of its area's walkable mesh: the ground to walk on, or an obstacle
// (wall, crate) the mesh must go around. The shape is a box or a triangle list in the
// object's local space; the object's Transform places it in the world. Scene builders put
// it on ground and obstacle objects; the NavMesh system reads every active one when it
// builds an area's mesh. It does nothing per frame.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace nav {

struct NavMeshBuildInput;

class NavMeshGeometry final : public engine::Component {
 public:
  enum class Shape { Box, Triangles };

  Shape shape = Shape::Box;
  // Box: a solid block; its upward faces are floor when walkable.
  engine::Vector3 center;
  engine::Vector3 size{1, 1, 1};
  // Triangles: surfaces given by three indices into `vertices` each.
  std::vector<engine::Vector3> vertices;
  std::vector<int> indices;
  // False for an obstacle: it blocks but nothing on it is walkable.
  bool walkable = true;

  void SetBox(engine::Vector3 boxCenter, engine::Vector3 boxSize, bool isWalkable = true) {
    shape = Shape::Box;
    center = boxCenter;
    size = boxSize;
    walkable = isWalkable;
  }
  void SetTriangles(std::vector<engine::Vector3> localVertices, std::vector<int> triangleIndices,
                    bool isWalkable = true) {
    shape = Shape::Triangles;
    vertices = std::move(localVertices);
    indices = std::move(triangleIndices);
    walkable = isWalkable;
  }

  // Adds this shape, in world space, to `input`. Throws NavMeshBuildError naming the object
  // and the field when the shape is malformed.
  void AppendTo(NavMeshBuildInput& input) const;
};

}  // namespace nav
