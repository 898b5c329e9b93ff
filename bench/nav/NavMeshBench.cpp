// Baking a 100 m by 100 m area and finding a path across it. The area is a serpentine of
// four long walls with alternating gaps, with crates scattered between them, so the path
// from one corner to the other winds through every gap.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/engine/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshGeometry.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// Every block of the area: centre, size, walkable, yaw in degrees.
template <class F>
void ForEachBlock(F&& box) {
  box(Vector3{50, -0.25f, 50}, Vector3{100, 0.5f, 100}, true, 0.0f);
  for (int i = 1; i <= 4; ++i) {
    float x = 20.0f * float(i);
    float z = (i % 2) ? 40.0f : 60.0f;  // open at the north end, then at the south end
    box(Vector3{x, 1.5f, z}, Vector3{1, 3, 80}, false, 0.0f);
  }
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  for (int i = 0; i < 40; ++i) {
    float x = 3 + next() * 94, z = 3 + next() * 94, yaw = next() * 90;
    box(Vector3{x, 0.5f, z}, Vector3{1.5f, 1, 1.5f}, false, yaw);
  }
}

nav::NavMeshBuildInput Area() {
  nav::NavMeshBuildInput in;
  ForEachBlock([&](Vector3 c, Vector3 size, bool walkable, float yaw) {
    in.AddBox(Matrix4x4::TRS(c, Quaternion::Euler(0, yaw, 0), Vector3::one()), {}, size, walkable);
  });
  return in;
}

void BM_BuildArea100x100(benchmark::State& state) {
  nav::NavMeshBuildInput in = Area();
  nav::NavMeshBuildSettings settings;
  int polys = 0;
  for (auto _ : state) {
    auto mesh = nav::NavMeshBuilder::Build(in, settings, "Bench");
    polys = mesh->polygonCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polys;
}
BENCHMARK(BM_BuildArea100x100)->Unit(benchmark::kMillisecond);

// The same area loaded again: the NavMesh system gathers the geometry and finds the mesh it
// built the first time.
void BM_BuildArea100x100Again(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  e.log().enabled = false;
  ForEachBlock([&](Vector3 c, Vector3 size, bool walkable, float yaw) {
    auto& go = e.CreateGameObject("Block");
    go.transform().SetPositionAndRotation(c, Quaternion::Euler(0, yaw, 0));
    go.AddComponent<nav::NavMeshGeometry>().SetBox({}, size, walkable);
  });
  nav::NavMesh& mesh = nav::NavMesh::Of(e);
  mesh.Build("Bench");
  for (auto _ : state) mesh.Build("Bench");
  if (mesh.bakeCount() != 1) state.SkipWithError("a load of the same area baked its mesh again");
  state.counters["polygons"] = mesh.mesh()->polygonCount();
  state.counters["cachedKiB"] = double(mesh.cache().bytes()) / 1024;
}
BENCHMARK(BM_BuildArea100x100Again)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossArea100x100(benchmark::State& state) {
  auto mesh = nav::NavMeshBuilder::Build(Area(), nav::NavMeshBuildSettings{}, "Bench");
  nav::NavMeshPath path;
  for (auto _ : state) {
    bool ok = mesh->CalculatePath({2, 0, 2}, {98, 0, 98}, path);
    benchmark::DoNotOptimize(ok);
  }
  if (path.status != nav::NavMeshPathStatus::PathComplete) state.SkipWithError("no complete path across the area");
  state.counters["corners"] = double(path.corners.size());
  state.counters["metres"] = path.Length();
}
BENCHMARK(BM_PathAcrossArea100x100)->Unit(benchmark::kMicrosecond);

// One frame of 20 agents walking across the area (the engine's whole frame, with nothing
// else in it).
void BM_FrameWith20WalkingAgents(benchmark::State& state) {
  engine::Engine e(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  e.log().enabled = false;
  auto& ground = e.CreateGameObject("Ground");
  ground.transform().SetPosition({50, -0.25f, 50});
  ground.AddComponent<nav::NavMeshGeometry>().SetBox({}, {100, 0.5f, 100});
  for (int i = 1; i <= 4; ++i) {
    auto& wall = e.CreateGameObject("Wall");
    wall.transform().SetPosition({20.0f * float(i), 1.5f, (i % 2) ? 40.0f : 60.0f});
    wall.AddComponent<nav::NavMeshGeometry>().SetBox({}, {1, 3, 80}, false);
  }
  nav::NavMesh::Of(e).Build("Bench");
  std::vector<nav::NavMeshAgent*> agents;
  auto restart = [&] {
    for (size_t i = 0; i < agents.size(); ++i) {
      agents[i]->Warp({2, 0, 2 + float(i) * 4});
      agents[i]->SetDestination({98, 0, 98 - float(i) * 4});
    }
  };
  for (int i = 0; i < 20; ++i) {
    auto& go = e.CreateGameObject("Walker");
    agents.push_back(&go.AddComponent<nav::NavMeshAgent>());
  }
  e.RunFrame();
  restart();
  int frames = 0;
  for (auto _ : state) {
    e.RunFrame();
    if (++frames % 3000 == 0) {  // keep them walking rather than standing at the end
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
  int walking = 0;
  for (auto* a : agents) walking += a->hasPath() && a->velocity().magnitude() > 1.0f;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_FrameWith20WalkingAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
