#pragma once
// Triangle geometry: vertices, normals, texture coordinates and triangles (three indices each,
// wound so that Cross(b - a, c - a) points out of the front face). The primitives are built
// once per process and shared; they follow the usual sizes: a unit cube, a sphere of diameter 1,
// a capsule and a cylinder 2 high and 1 wide (both along Y), a 10 x 10 plane facing up and a
// unit quad in XY facing -Z (towards a camera that looks along +Z).

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad, Box = Cube };

struct Bounds {
  engine::Vector3 center;
  engine::Vector3 extents;  // half the size
  engine::Vector3 size() const { return extents * 2.0f; }
  engine::Vector3 min() const { return center - extents; }
  engine::Vector3 max() const { return center + extents; }
};

class Mesh {
 public:
  std::string name;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Vector2> uv;
  std::vector<int> triangles;
  Bounds bounds;

  int triangleCount() const { return int(triangles.size() / 3); }
  void RecalculateBounds();

  // The shared, immutable primitive of that type.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);
  static Mesh Build(PrimitiveType type);
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace render
