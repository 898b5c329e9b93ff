// Ray casts into a populated scene and physics steps with many bodies.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace engine;

std::unique_ptr<Engine> MakeEngine() {
  auto e = std::make_unique<Engine>(std::make_unique<VirtualClock>());
  e->log().enabled = false;
  PhysicsWorld::Of(*e);
  return e;
}

// 500 static boxes and spheres scattered over a 100 x 100 area, a level's worth of scenery.
void Scatter(Engine& e, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& g = e.CreateGameObject("Prop");
    float x = float((i * 37) % 100) - 50, z = float((i * 61) % 100) - 50, y = float(i % 5);
    g.transform().SetPosition({x, y, z});
    g.SetLayer(i % 4);
    if (i % 2)
      g.AddComponent<BoxCollider>().SetSize({1.5f, 1.5f, 1.5f});
    else
      g.AddComponent<SphereCollider>().SetRadius(0.8f);
  }
}

void BM_Raycast1000Into500Colliders(benchmark::State& state) {
  auto e = MakeEngine();
  Scatter(*e, 500);
  PhysicsWorld& w = PhysicsWorld::Of(*e);
  std::vector<Vector3> dirs;
  for (int i = 0; i < 1000; ++i) {
    float a = float(i) * 0.0063f;
    dirs.push_back(Vector3(std::cos(a), -0.05f, std::sin(a)));
  }
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    for (const Vector3& d : dirs) hits += w.Raycast({0, 2, 0}, d, hit, 80, Layers::kAllLayers) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["casts/s"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycast1000Into500Colliders)->Unit(benchmark::kMillisecond);

// One fixed step with 200 dynamic bodies tumbling onto a floor among the scenery, measured while
// they are still moving (the expensive case; resting bodies go to sleep).
void BM_StepWith200Bodies(benchmark::State& state) {
  auto e = MakeEngine();
  Scatter(*e, 300);
  GameObject& floor = e->CreateGameObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 200; ++i) {
    GameObject& g = e->CreateGameObject("Body");
    g.transform().SetPosition({float(i % 20) * 1.2f - 12, 5.0f + float(i / 20) * 1.2f, 0});
    g.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    bodies.push_back(&g.AddComponent<Rigidbody>());
  }
  PhysicsWorld& w = PhysicsWorld::Of(*e);
  int n = 0;
  for (auto _ : state) {
    if (++n % 100 == 0) {  // keep them falling: lift them back up now and then, off the clock
      state.PauseTiming();
      for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->transform().SetPosition({float(i % 20) * 1.2f - 12, 5.0f + float(i / 20) * 1.2f, 0});
        bodies[i]->SetVelocity({0, 0, 0});
      }
      state.ResumeTiming();
    }
    w.OnFixedStep(0.02f);
  }
}
BENCHMARK(BM_StepWith200Bodies)->Unit(benchmark::kMicrosecond);

// The same scene at rest: what a quiet frame costs.
void BM_StepWith200SleepingBodies(benchmark::State& state) {
  auto e = MakeEngine();
  GameObject& floor = e->CreateGameObject("Floor");
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({200, 1, 200});
  for (int i = 0; i < 200; ++i) {
    GameObject& g = e->CreateGameObject("Body");
    g.transform().SetPosition({float(i % 20) * 1.2f - 12, 0.25f, float(i / 20) * 1.2f});
    g.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    g.AddComponent<Rigidbody>();
  }
  PhysicsWorld& w = PhysicsWorld::Of(*e);
  for (int i = 0; i < 300; ++i) w.OnFixedStep(0.02f);
  for (auto _ : state) w.OnFixedStep(0.02f);
}
BENCHMARK(BM_StepWith200SleepingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
