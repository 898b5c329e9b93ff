#pragma once
// Private to platform/physics: the Bullet side of PhysicsWorld and the records that tie our
// components to Bullet objects. Only this folder's .cpp files include it.

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace engine::detail {

// btCollisionObject::getUserIndex() says what its user pointer is.
enum OwnerKind : int { kStaticOwner = 1, kBodySolidOwner = 2, kBodyTriggerOwner = 3 };

struct BodyRec;

struct ColliderRec {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, read every step without touching it
  uint32_t seenChanges = 0;              // its Transform's pose count when last read
  ColliderRec* self = this;  // a one-element child list for static colliders
  uint32_t serial = 0;
  size_t index = 0;  // position in PhysicsWorldImpl::colliders_
  BodyRec* body = nullptr;
  bool trigger = false;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;    // null for an empty mesh: collides with nothing
  std::unique_ptr<btCollisionObject> object;  // static colliders only
  btTransform pose = btTransform::getIdentity();  // static: world pose; child: pose in the Transform frame
  Vector3 scale{1, 1, 1};                         // lossy scale the shape was built for
  float minHalfExtent = 0;
  bool moving = false;  // static: moved in the last step, so kept awake
  bool poseRead = false;  // static: seenChanges holds the count of the last pose read
};

struct BodyRec {
  // What the step reads of every body, kept together at the front of the record.
  const Transform* transform = nullptr;  // the body's
  uint32_t seenChanges = 0;              // its pose count when last read
  bool kinematic = false;
  // Whether the pose counts were taken after everything that shapes the body (its colliders,
  // its kind, its settings) was last changed; a rebuild clears it.
  bool synced = false;
  bool ownTransformOnly = false;  // every collider sits on the body's own object
  // A kinematic body that kept still for two steps in a row (so its velocity is zero) rests in
  // Bullet until its Transform moves again.
  bool resting = false;
  uint8_t stillSteps = 0;
  uint64_t touchedDynamicStep = 0;  // last step in which it shared a contact manifold with a dynamic body

  Rigidbody* rb = nullptr;
  size_t index = 0;
  int joints = 0;  // joints built or waiting dormant with this body at either end
  std::vector<ColliderRec*> solids, triggers;
  std::unique_ptr<btCompoundShape> solidShape;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> triggerShape;
  std::unique_ptr<btCollisionObject> triggerObject;  // the body's trigger colliders, moved with it
  btVector3 com{0, 0, 0};                            // centre of mass in the Transform frame
  btTransform written = btTransform::getIdentity();  // Transform-frame pose last synced
  btTransform preStep = btTransform::getIdentity();  // centre-of-mass pose before the step
  btVector3 preVelocity{0, 0, 0};
  float minHalfExtent = 0;
  int depth = 0;
};

struct JointRec {
  CharacterJoint* joint = nullptr;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  // Built between two kinematic bodies (or one and the world): both ends follow their
  // Transforms, so Bullet is given nothing to solve until one of them turns dynamic.
  bool dormant = false;
};

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(float(q.x()), float(q.y()), float(q.z()), float(q.w()));
}
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class PhysicsWorldImpl;

struct OverlapFilter final : btOverlapFilterCallback {
  PhysicsWorldImpl* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class PhysicsWorldImpl {
 public:
  explicit PhysicsWorldImpl(Engine& engine);
  ~PhysicsWorldImpl();

  // registration, called by the components
  void AddCollider(Collider& c, uint32_t serial = 0);
  void RemoveCollider(Collider& c, uint32_t* serialOut = nullptr);
  void RebuildCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void ApplyBodySettings(BodyRec& b);
  void SetKinematic(BodyRec& b, bool kinematic);
  void AddJoint(CharacterJoint& j);
  void RemoveJoint(CharacterJoint& j);

  // filtering
  bool PairAllowed(const ColliderRec* a, const ColliderRec* b) const;
  bool ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const;
  ColliderRec* Resolve(const btCollisionObject* o, int childIndex) const;
  void Children(const btCollisionObject* o, ColliderRec* const*& first, size_t& count) const;
  bool QueryAccepts(const ColliderRec* r, int layerMask, bool triggers) const;
  bool ObjectQueryAccepts(const btCollisionObject* o, int layerMask, bool triggers) const;
  bool HitsTriggers(QueryTriggerInteraction q) const;

  void Step(float dt);

  Engine& engine;
  bool* queriesHitTriggers = nullptr;
  uint32_t collideMask[32];

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  OverlapFilter filter;

  std::vector<std::unique_ptr<ColliderRec>> colliders;
  // One flag per entry of colliders: whether it is a static collider in the world. The step
  // walks this instead of every record, in the same order.
  std::vector<uint8_t> placedStatic;
  std::vector<std::unique_ptr<BodyRec>> bodies;
  std::vector<std::unique_ptr<JointRec>> joints;

  // contact bookkeeping, reused from step to step so a quiet step allocates nothing
  struct Touch {
    uint64_t key;
    ColliderRec* a;  // the lower serial
    ColliderRec* b;
    float distance;
    btVector3 point;
    btVector3 normal;  // from b towards a
    bool swept;
    float when;  // fraction of the step at which it began: a sweep's time of impact, else 1
  };
  struct Event {
    bool trigger;
    Ref<Collider> a, b;
    Ref<Rigidbody> ra, rb;
    Vector3 relativeVelocity;  // a's minus b's
    uint32_t firstPoint, pointCount;
    float when;
    uint64_t key;
  };
  std::vector<Touch> touches;
  std::vector<uint64_t> previousKeys, nextKeys;
  std::vector<Event> events;
  std::vector<ContactPoint> eventPoints;  // normals from b towards a
  Collision scratch;
  std::vector<BodyRec*> writeOrder;
  bool writeOrderDirty = true;

 private:
  uint32_t nextSerial_ = 1;
  uint64_t stepCount_ = 0;
  size_t waitingJoints_ = 0;  // registered joints that wait for a body (neither built nor dormant)
  bool BuildShape(ColliderRec& r, Vector3 scale);
  void AddStatic(ColliderRec& r);
  void RemoveStatic(ColliderRec& r);
  void Attach(BodyRec& b, ColliderRec& r);
  void Detach(ColliderRec& r);
  void RebuildBody(BodyRec& b);
  void Rehome(ColliderRec& r);
  BodyRec* FindOwner(const Collider& c) const;
  void BuildJoint(JointRec& j);
  void DropJoint(JointRec& j);
  void Link(JointRec& j, BodyRec* a, BodyRec* b);
  void RefreshProxies(BodyRec& b);
  void SyncStatic(ColliderRec& r);
  void SyncBodyChildren(BodyRec& b);
  bool Unmoved(const BodyRec& b) const;
  void MarkSeen(BodyRec& b);
  void NoteDynamicContacts();
  void Sweep(BodyRec& b, const btTransform& from, const btTransform& to, bool triggerPairsOnly);
  void GatherAndDispatch();
  void Dispatch(Collider& target, Rigidbody* body, bool trigger, Collider& other);
};

}  // namespace engine::detail
