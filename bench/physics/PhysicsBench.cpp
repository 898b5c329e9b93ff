// Ray casts into a populated scene and physics steps with many bodies. The standard ray
// workload runs twice in this program, through PhysicsWorld and through raw Bullet on the same
// boxes, so the cost of our layer over Bullet reads straight off the two figures.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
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

// Static boxes and spheres scattered over a 100 x 100 area, a level's worth of scenery. Every
// prop has a place of its own: the two steps of the additive sequence never repeat a pair.
void Scatter(Engine& e, int count) {
  for (int i = 0; i < count; ++i) {
    GameObject& g = e.CreateGameObject("Prop");
    float x = std::fmod(float(i) * 61.803399f, 100.0f) - 50, z = std::fmod(float(i) * 75.487767f, 100.0f) - 50;
    float y = float(i % 5);
    g.transform().SetPosition({x, y, z});
    g.SetLayer(i % 4);
    if (i % 2)
      g.AddComponent<BoxCollider>().SetSize({1.5f, 1.5f, 1.5f});
    else
      g.AddComponent<SphereCollider>().SetRadius(0.8f);
  }
}

// Game-like: rays fanned out from the archer's height over the scattered props.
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

// --- the standard ray workload ---
// 500 unit boxes on a 25 x 20 grid at 3 m spacing (x from -36 to 36, z from 0 to 57, centres
// at y 0); 1,000 rays of length 100 from z = -5 towards +z, each starting somewhere in x from
// -40 to 40 and y from -0.4 to 0.4 and turned up to 0.2 rad left or right. A ray is kept only
// when it hits or misses by more than 5 cm (so Bullet's margins cannot change the answer), and
// they are drawn until 886 hits and 114 misses are kept.
constexpr int kGridX = 25, kGridZ = 20, kRays = 1000, kStandardHits = 886;
constexpr float kSpacing = 3, kRayLength = 100;

Vector3 GridBox(int i) { return {float(i % kGridX - kGridX / 2) * kSpacing, 0, float(i / kGridX) * kSpacing}; }

bool HitsAnyBox(Vector3 o, Vector3 d, float half) {
  for (int i = 0; i < kGridX * kGridZ; ++i) {
    Vector3 c = GridBox(i);
    float tmin = 0, tmax = kRayLength;
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      float lo = c[k] - half, hi = c[k] + half;
      if (std::fabs(d[k]) < 1e-9f) {
        miss = o[k] < lo || o[k] > hi;
        continue;
      }
      float t1 = (lo - o[k]) / d[k], t2 = (hi - o[k]) / d[k];
      tmin = std::max(tmin, std::min(t1, t2));
      tmax = std::min(tmax, std::max(t1, t2));
      miss = tmin > tmax;
    }
    if (!miss) return true;
  }
  return false;
}

struct Ray {
  Vector3 from, to;
};

const std::vector<Ray>& StandardRays() {
  static const std::vector<Ray> rays = [] {
    std::vector<Ray> out;
    uint32_t seed = 12345;
    auto next = [&] {  // a fixed LCG: the same rays on every machine
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1 << 24);
    };
    int hits = 0, misses = 0;
    while (hits + misses < kRays) {
      Vector3 o{next() * 80 - 40, next() * 0.8f - 0.4f, -5};
      float a = next() * 0.4f - 0.2f;
      Vector3 d{std::sin(a), 0, std::cos(a)};
      bool wide = HitsAnyBox(o, d, 0.55f), narrow = HitsAnyBox(o, d, 0.45f);
      if (wide != narrow) continue;  // grazes an edge
      if (wide ? hits == kStandardHits : misses == kRays - kStandardHits) continue;
      (wide ? hits : misses)++;
      out.push_back({o, o + d * kRayLength});
    }
    return out;
  }();
  return rays;
}

void BM_StandardRays(benchmark::State& state) {
  auto e = MakeEngine();
  for (int i = 0; i < kGridX * kGridZ; ++i) {
    GameObject& g = e->CreateGameObject("Box");
    g.transform().SetPosition(GridBox(i));
    g.AddComponent<BoxCollider>();
  }
  PhysicsWorld& w = PhysicsWorld::Of(*e);
  // A few steps, as a game's world has taken before it is queried (the broadphase settles).
  for (int i = 0; i < 10; ++i) w.OnFixedStep(0.02f);
  const auto& rays = StandardRays();
  auto castAll = [&] {
    int hits = 0;
    RaycastHit hit;
    for (const Ray& r : rays) hits += w.Raycast(r.from, r.to - r.from, hit, kRayLength, Layers::kAllLayers) ? 1 : 0;
    return hits;
  };
  if (int hits = castAll(); hits != kStandardHits) {
    state.SkipWithError(("the standard rays hit " + std::to_string(hits) + " times, not 886").c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(castAll());
  state.counters["hits"] = kStandardHits;
}
BENCHMARK(BM_StandardRays)->Unit(benchmark::kMicrosecond);

// The same boxes and rays straight on Bullet: a world built as PhysicsWorld builds its own
// (default configuration, dynamic AABB tree), each box its own shape and static object, and
// the closest-hit callback.
void BM_StandardRaysRawBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (int i = 0; i < kGridX * kGridZ; ++i) {
    Vector3 c = GridBox(i);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  for (int i = 0; i < 10; ++i) world.stepSimulation(0.02f, 0);
  const auto& rays = StandardRays();
  auto castAll = [&] {
    int hits = 0;
    for (const Ray& r : rays) {
      btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      world.rayTest(from, to, cb);
      hits += cb.hasHit() ? 1 : 0;
    }
    return hits;
  };
  if (int hits = castAll(); hits != kStandardHits) {
    state.SkipWithError(("raw Bullet: the standard rays hit " + std::to_string(hits) + " times, not 886").c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(castAll());
  for (auto& o : objects) world.removeCollisionObject(o.get());
  state.counters["hits"] = kStandardHits;
}
BENCHMARK(BM_StandardRaysRawBullet)->Unit(benchmark::kMicrosecond);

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
