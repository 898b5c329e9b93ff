/*
 * Checks one object's shape and then appends it to the bake input. Every check comes before the
 * first append, so malformed geometry throws with the input still unchanged. A box goes in as
 * local center and size plus its matrix, while triangles are transformed to world space here.
 */
#include "platform/nav/NavMeshGeometry.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshBuilder.h"

namespace nav {

using engine::Vector3;

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavMeshGeometry::AppendTo(NavMeshBuildInput& input) const {
  // Always throws, so the code after a failed check never runs.
  auto bad = [&](const std::string& what) {
    throw NavMeshBuildError("NavMeshGeometry on '" + gameObject().name + "': " + what);
  };
  engine::Matrix4x4 m = transform().localToWorldMatrix();
  if (shape == Shape::Box) {
    if (!Finite(center)) bad("center is not a finite number");
    // NaN passes the < 0 tests, so Finite has to catch it; a zero side is accepted.
    if (!Finite(size) || size.x < 0 || size.y < 0 || size.z < 0)
      bad("size " + engine::ToString(size) + " has a negative or non-finite side");
    input.AddBox(m, center, size, walkable);
    return;
  }
  if (indices.size() % 3 != 0)
    bad("indices holds " + std::to_string(indices.size()) + " entries, not a multiple of 3");
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!Finite(vertices[i])) bad("vertices[" + std::to_string(i) + "] is not a finite number");
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] < 0 || size_t(indices[i]) >= vertices.size())
      bad("indices[" + std::to_string(i) + "] = " + std::to_string(indices[i]) + " is outside the " +
          std::to_string(vertices.size()) + " vertices");
  // Written as i + 2 because size() - 2 would wrap around on an empty list, which here adds
  // nothing.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    input.AddTriangle(m.MultiplyPoint3x4(vertices[size_t(indices[i])]),
                      m.MultiplyPoint3x4(vertices[size_t(indices[i + 1])]),
                      m.MultiplyPoint3x4(vertices[size_t(indices[i + 2])]), walkable);
}

}  // namespace nav
