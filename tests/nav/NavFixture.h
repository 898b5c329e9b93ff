#pragma once
// Small levels for the path-finding suites: an L-shaped corridor round a block, and a
// straight lane, built from NavMeshGeometry the way a scene builder does.

#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"
#include "tests/support/Harness.h"

namespace navtest {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

class NavFixture : public ::testing::Test {
 public:  // the case tables build their levels through it
  testing_support::Harness h;
  engine::Engine& e() { return h.engine(); }
  nav::NavMesh& mesh() { return nav::NavMesh::Of(e()); }

  GameObject& Box(const char* name, Vector3 position, Vector3 size, bool walkable = true, Transform* parent = nullptr) {
    GameObject& go = e().CreateGameObject(name, parent);
    go.transform().SetLocalPosition(position);
    go.AddComponent<nav::NavMeshGeometry>().SetBox({}, size, walkable);
    return go;
  }
  // Ground x, z in [0, 12] with its top at y 0, and a 3 m block over x in [0, 9], z in [3, 12]:
  // the free floor is an L from (1, 1.5) east to x 10.5, then north to z 10.5.
  void LCorridor(bool blockWalkable = false, Transform* parent = nullptr) {
    Box("Ground", {6, -0.25f, 6}, {12, 0.5f, 12}, true, parent);
    Box("Block", {4.5f, 1.5f, 7.5f}, {9, 3, 9}, blockWalkable, parent);
  }
  // Free floor of the L corridor, shrunk by `margin`.
  static bool InCorridor(Vector3 p, float margin) {
    bool inArea = p.x >= margin && p.x <= 12 - margin && p.z >= margin && p.z <= 12 - margin;
    return inArea && (p.z <= 3 - margin || p.x >= 9 + margin);
  }
  // A lane x in [0, length], z in [0, 3], top at y 0.
  void Lane(float length) { Box("Lane", {length / 2, -0.25f, 1.5f}, {length, 0.5f, 3}); }

  nav::NavMeshAgent& Agent(Vector3 at, Quaternion rotation = {}) {
    GameObject& go = e().CreateGameObject("Archer");
    go.transform().SetPositionAndRotation(at, rotation);
    return go.AddComponent<nav::NavMeshAgent>();
  }
};

}  // namespace navtest
