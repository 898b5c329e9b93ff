#pragma once
// What OnCollisionEnter receives: the other side of a new contact, seen from the receiving
// object. Built by PhysicsWorld when two colliders start touching; valid during the call only.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class GameObject;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;    // the other collider's transform
  Vector3 relativeVelocity;          // this body's velocity minus the other's, just before contact
  std::vector<ContactPoint> contacts;

  int contactCount() const { return int(contacts.size()); }
  ContactPoint GetContact(int i) const { return contacts[size_t(i)]; }
};

}  // namespace engine
