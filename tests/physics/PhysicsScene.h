#pragma once
// A small physics scene on the test harness: builders for static and moving shapes, a component
// that records the contacts its object hears about, and one that moves its object each frame
// after the updates, as the game's arrows and bullets do.

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/Harness.h"

namespace physics_test {

using namespace engine;

struct Recorder final : Component {
  std::vector<std::string> triggers;    // names of the other colliders' objects
  std::vector<std::string> collisions;
  std::vector<Collision> collisionData;
  // Disables this object's colliders on the first trigger contact, as a used arrow does.
  bool disableOnFirstTrigger = false;
  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(other.gameObject().name);
    if (disableOnFirstTrigger) {
      std::vector<Collider*> mine;
      gameObject().GetComponents<Collider>(mine);
      for (Collider* c : mine) c->SetEnabled(false);
    }
  }
  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c.gameObject->name);
    collisionData.push_back(c);
  }
};

// Moves along its forward axis by speed x scaled frame time, after the updates.
struct Mover final : Component {
  float speed = 0;
  void LateUpdate() override { transform().Translate(Vector3::forward() * speed * time().deltaTime); }
};

class Scene {
 public:
  testing_support::Harness h;
  Engine& engine() { return h.engine(); }
  PhysicsWorld& physics() { return PhysicsWorld::Of(h.engine()); }

  GameObject& Object(const std::string& name, Vector3 pos, int layer = 0) {
    GameObject& g = engine().CreateGameObject(name);
    g.transform().SetPosition(pos);
    g.SetLayer(layer);
    return g;
  }
  BoxCollider& Box(GameObject& g, Vector3 size, bool trigger = false) {
    auto& b = g.AddComponent<BoxCollider>();
    b.SetSize(size);
    b.SetIsTrigger(trigger);
    return b;
  }
  SphereCollider& Sphere(GameObject& g, float radius, bool trigger = false) {
    auto& s = g.AddComponent<SphereCollider>();
    s.SetRadius(radius);
    s.SetIsTrigger(trigger);
    return s;
  }
  Rigidbody& Body(GameObject& g, bool kinematic, bool gravity = true) {
    auto& rb = g.AddComponent<Rigidbody>();
    rb.SetIsKinematic(kinematic);
    rb.SetUseGravity(gravity);
    return rb;
  }
  // A wide static floor whose top is at y = 0.
  GameObject& Ground(int layer = 0) {
    GameObject& g = Object("Ground", {0, -0.5f, 0}, layer);
    Box(g, {100, 1, 100});
    return g;
  }
};

}  // namespace physics_test
