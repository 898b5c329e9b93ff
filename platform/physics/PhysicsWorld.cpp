#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace detail {

namespace {

// Contacts closer than this start a touch; an existing touch lasts while the pair keeps any
// contact point, so resting bodies that jitter around zero do not re-enter every step.
constexpr btScalar kEnterDistance = 0.001f;

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

bool SameScale(Vector3 a, Vector3 b) {
  return std::fabs(a.x - b.x) <= 1e-5f * (1 + std::fabs(b.x)) && std::fabs(a.y - b.y) <= 1e-5f * (1 + std::fabs(b.y)) &&
         std::fabs(a.z - b.z) <= 1e-5f * (1 + std::fabs(b.z));
}

bool SamePose(const btTransform& a, const btTransform& b) {
  btScalar tol = 1e-4f * (1 + b.getOrigin().length());
  if ((a.getOrigin() - b.getOrigin()).length2() > tol * tol) return false;
  return std::fabs(a.getRotation().dot(b.getRotation())) > 1 - 1e-7f;
}

btTransform StaticPose(const Collider& c) {
  const Transform& t = c.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

// Pose of a child collider in the Transform frame of the body's object.
btTransform ChildPose(const Collider& c, const Transform& bodyT, Vector3& scale) {
  const Transform& ct = c.transform();
  scale = Abs(ct.lossyScale());
  if (&ct == &bodyT) return btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c.center(), ct.lossyScale())));
  Quaternion inv = Quaternion::Inverse(bodyT.rotation());
  return btTransform(ToBt(inv * ct.rotation()), ToBt(inv * (ct.TransformPoint(c.center()) - bodyT.position())));
}

btTransform ChildLocal(const ColliderRec& r, const BodyRec& b) {
  return btTransform(r.pose.getBasis(), r.pose.getOrigin() - b.com);
}

template <class F>
void ForChildren(BodyRec& b, F&& f) {
  for (size_t i = 0; i < b.solids.size(); ++i) f(*b.solids[i], i);
  for (size_t i = 0; i < b.triggers.size(); ++i) f(*b.triggers[i], i);
}

uint64_t PairKey(const ColliderRec* a, const ColliderRec* b) { return (uint64_t(a->serial) << 32) | b->serial; }

}  // namespace

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return world->ObjectsMayTouch(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                static_cast<const btCollisionObject*>(p1->m_clientObject));
}

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e) {
  for (auto& m : collideMask) m = 0xffffffffu;
  filter.world = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static scenery is not re-bounded every step; SyncStatic updates what moved.
  world.setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components normally unregister first; this covers a world torn down before its objects.
  for (auto& j : joints) {
    DropJoint(*j);
    j->joint->rec_ = nullptr;
  }
  for (auto& b : bodies) {
    world.removeRigidBody(b->body.get());
    if (b->triggerObject) world.removeCollisionObject(b->triggerObject.get());
    b->rb->rec_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->collider->rec_ = nullptr;
  }
}

// ---------------------------------------------------------------- filtering

bool PhysicsWorldImpl::PairAllowed(const ColliderRec* a, const ColliderRec* b) const {
  if (a == b || (a->body && a->body == b->body)) return false;
  int la = a->collider->gameObject().layer(), lb = b->collider->gameObject().layer();
  if (!((collideMask[la] >> lb) & 1u)) return false;
  // Engine rules: a trigger reports when either side has a body (kinematic is enough); solid
  // colliders touch only when one side is dynamic.
  if (a->trigger || b->trigger) return a->body || b->body;
  return (a->body && !a->body->kinematic) || (b->body && !b->body->kinematic);
}

void PhysicsWorldImpl::Children(const btCollisionObject* o, ColliderRec* const*& first, size_t& count) const {
  first = nullptr;
  count = 0;
  switch (o->getUserIndex()) {
    case kStaticOwner: {
      auto* r = static_cast<ColliderRec*>(o->getUserPointer());
      first = &r->self;
      count = 1;
      break;
    }
    case kBodySolidOwner: {
      auto* b = static_cast<BodyRec*>(o->getUserPointer());
      first = b->solids.data();
      count = b->solids.size();
      break;
    }
    case kBodyTriggerOwner: {
      auto* b = static_cast<BodyRec*>(o->getUserPointer());
      first = b->triggers.data();
      count = b->triggers.size();
      break;
    }
    default:
      break;
  }
}

ColliderRec* PhysicsWorldImpl::Resolve(const btCollisionObject* o, int childIndex) const {
  ColliderRec* const* first;
  size_t count;
  Children(o, first, count);
  if (count == 0) return nullptr;
  if (o->getUserIndex() == kStaticOwner || count == 1) return first[0];
  if (childIndex < 0 || size_t(childIndex) >= count) return nullptr;
  return first[childIndex];
}

bool PhysicsWorldImpl::ObjectsMayTouch(const btCollisionObject* a, const btCollisionObject* b) const {
  ColliderRec *const *fa, *const *fb;
  size_t na, nb;
  Children(a, fa, na);
  Children(b, fb, nb);
  for (size_t i = 0; i < na; ++i)
    for (size_t k = 0; k < nb; ++k)
      if (PairAllowed(fa[i], fb[k])) return true;
  return false;
}

bool PhysicsWorldImpl::HitsTriggers(QueryTriggerInteraction q) const {
  if (q == QueryTriggerInteraction::Collide) return true;
  if (q == QueryTriggerInteraction::Ignore) return false;
  return queriesHitTriggers && *queriesHitTriggers;
}

bool PhysicsWorldImpl::QueryAccepts(const ColliderRec* r, int layerMask, bool triggers) const {
  if (r->trigger && !triggers) return false;
  return (uint32_t(layerMask) >> r->collider->gameObject().layer()) & 1u;
}

bool PhysicsWorldImpl::ObjectQueryAccepts(const btCollisionObject* o, int layerMask, bool triggers) const {
  ColliderRec* const* first;
  size_t count;
  Children(o, first, count);
  for (size_t i = 0; i < count; ++i)
    if (QueryAccepts(first[i], layerMask, triggers)) return true;
  return false;
}

// ---------------------------------------------------------------- shapes and colliders

bool PhysicsWorldImpl::BuildShape(ColliderRec& r, Vector3 scale) {
  Collider& c = *r.collider;
  r.scale = scale;
  r.shape.reset();
  r.mesh.reset();
  r.minHalfExtent = 0;
  switch (c.kind()) {
    case Collider::Kind::Box: {
      Vector3 h = Abs(Vector3::Scale(static_cast<BoxCollider&>(c).size(), scale)) * 0.5f;
      h = Vector3::Max(h, Vector3(1e-4f, 1e-4f, 1e-4f));
      float minH = std::min(h.x, std::min(h.y, h.z));
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The default margin (4 cm) is inside the box and would swallow a thin wall.
      box->setMargin(std::min(0.04f, minH * 0.2f));
      r.minHalfExtent = minH;
      r.shape = std::move(box);
      break;
    }
    case Collider::Kind::Sphere: {
      float k = std::max(scale.x, std::max(scale.y, scale.z));
      float rad = std::max(1e-4f, std::fabs(static_cast<SphereCollider&>(c).radius()) * k);
      r.minHalfExtent = rad;
      r.shape = std::make_unique<btSphereShape>(rad);
      break;
    }
    case Collider::Kind::Capsule: {
      auto& cap = static_cast<CapsuleCollider&>(c);
      int d = cap.direction();
      float k = std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
      float rad = std::max(1e-4f, std::fabs(cap.radius()) * k);
      float cyl = std::max(0.0f, std::fabs(cap.height()) * scale[d] - 2 * rad);
      r.minHalfExtent = rad;
      if (d == 0)
        r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
      else if (d == 2)
        r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
      else
        r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
      break;
    }
    case Collider::Kind::Mesh: {
      auto& m = static_cast<MeshCollider&>(c);
      if (m.triangleCount() == 0) return false;
      r.mesh = std::make_unique<btTriangleMesh>(true, false);
      const auto& v = m.vertices();
      const auto& idx = m.indices();
      for (size_t i = 0; i + 2 < idx.size(); i += 3)
        r.mesh->addTriangle(ToBt(Vector3::Scale(v[size_t(idx[i])], scale)),
                            ToBt(Vector3::Scale(v[size_t(idx[i + 1])], scale)),
                            ToBt(Vector3::Scale(v[size_t(idx[i + 2])], scale)));
      r.shape = std::make_unique<btBvhTriangleMeshShape>(r.mesh.get(), true, true);
      break;
    }
  }
  return r.shape != nullptr;
}

void PhysicsWorldImpl::AddStatic(ColliderRec& r) {
  r.body = nullptr;
  r.moving = false;
  if (!r.shape) return;
  r.pose = StaticPose(*r.collider);
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  r.object->setUserPointer(&r);
  r.object->setUserIndex(kStaticOwner);
  r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (r.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  r.object->setWorldTransform(r.pose);
  world.addCollisionObject(r.object.get(), 1, -1);
  r.object->forceActivationState(ISLAND_SLEEPING);
  r.poseRead = false;
  placedStatic[r.index] = 1;
}

void PhysicsWorldImpl::RemoveStatic(ColliderRec& r) {
  if (!r.object) return;
  world.removeCollisionObject(r.object.get());
  r.object.reset();
  placedStatic[r.index] = 0;
}

BodyRec* PhysicsWorldImpl::FindOwner(const Collider& c) const {
  if (c.kind() == Collider::Kind::Mesh) return nullptr;
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) return rb->rec_;
  return nullptr;
}

void PhysicsWorldImpl::AddCollider(Collider& c, uint32_t serial) {
  if (c.rec_) return;
  auto up = std::make_unique<ColliderRec>();
  ColliderRec& r = *up;
  r.collider = &c;
  r.transform = &c.transform();
  r.serial = serial ? serial : nextSerial_++;
  r.trigger = c.isTrigger();
  r.index = colliders.size();
  colliders.push_back(std::move(up));
  placedStatic.push_back(0);
  c.rec_ = &r;
  BuildShape(r, Abs(c.transform().lossyScale()));
  BodyRec* owner = FindOwner(c);
  if (owner && r.shape)
    Attach(*owner, r);
  else
    AddStatic(r);
}

void PhysicsWorldImpl::RemoveCollider(Collider& c, uint32_t* serialOut) {
  ColliderRec* r = c.rec_;
  if (!r) return;
  if (serialOut) *serialOut = r->serial;
  if (r->body)
    Detach(*r);
  else
    RemoveStatic(*r);
  c.rec_ = nullptr;
  size_t i = r->index;
  if (i + 1 != colliders.size()) {
    std::swap(colliders[i], colliders.back());
    placedStatic[i] = placedStatic.back();
    colliders[i]->index = i;
  }
  colliders.pop_back();  // deletes r
  placedStatic.pop_back();
}

void PhysicsWorldImpl::RebuildCollider(Collider& c) {
  // Same serial: a trigger that grows does not re-enter what is already inside it.
  uint32_t serial = 0;
  RemoveCollider(c, &serial);
  AddCollider(c, serial);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorldImpl::Attach(BodyRec& b, ColliderRec& r) {
  r.body = &b;
  (r.trigger ? b.triggers : b.solids).push_back(&r);
  RebuildBody(b);
}

void PhysicsWorldImpl::Detach(ColliderRec& r) {
  BodyRec* b = r.body;
  auto& list = r.trigger ? b->triggers : b->solids;
  list.erase(std::remove(list.begin(), list.end(), &r), list.end());
  r.body = nullptr;
  RebuildBody(*b);
}

void PhysicsWorldImpl::RebuildBody(BodyRec& b) {
  Transform& bt = b.rb->transform();
  btTransform tp = PoseOf(bt);
  ForChildren(b, [&](ColliderRec& c, size_t) {
    Vector3 s;
    c.pose = ChildPose(*c.collider, bt, s);
  });
  b.com.setValue(0, 0, 0);
  for (ColliderRec* c : b.solids) b.com += c->pose.getOrigin();
  if (!b.solids.empty()) b.com /= btScalar(b.solids.size());
  btTransform comPose = tp * btTransform(btQuaternion::getIdentity(), b.com);

  auto solid = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
  for (ColliderRec* c : b.solids) solid->addChildShape(ChildLocal(*c, b), c->shape.get());
  b.body->setCollisionShape(solid.get());
  b.body->setWorldTransform(comPose);
  b.body->setInterpolationWorldTransform(comPose);
  std::swap(b.solidShape, solid);
  ApplyBodySettings(b);
  if (b.body->getBroadphaseHandle()) world.refreshBroadphaseProxy(b.body.get());
  solid.reset();  // the old compound, after the proxy refresh dropped what referred to it

  if (!b.triggers.empty()) {
    auto trig = std::make_unique<btCompoundShape>(true, int(b.triggers.size()));
    for (ColliderRec* c : b.triggers) trig->addChildShape(ChildLocal(*c, b), c->shape.get());
    if (!b.triggerObject) {
      b.triggerObject = std::make_unique<btCollisionObject>();
      b.triggerObject->setUserPointer(&b);
      b.triggerObject->setUserIndex(kBodyTriggerOwner);
      b.triggerObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
      b.triggerObject->setCollisionShape(trig.get());
      b.triggerObject->setWorldTransform(comPose);
      world.addCollisionObject(b.triggerObject.get(), 1, -1);
      b.triggerObject->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      b.triggerObject->setCollisionShape(trig.get());
      b.triggerObject->setWorldTransform(comPose);
      world.refreshBroadphaseProxy(b.triggerObject.get());
    }
    std::swap(b.triggerShape, trig);
  } else if (b.triggerObject) {
    world.removeCollisionObject(b.triggerObject.get());
    b.triggerObject.reset();
    b.triggerShape.reset();
  }

  float minSolid = 0;
  b.minHalfExtent = 0;
  bool first = true, firstSolid = true;
  ForChildren(b, [&](ColliderRec& c, size_t) {
    b.minHalfExtent = first ? c.minHalfExtent : std::min(b.minHalfExtent, c.minHalfExtent);
    first = false;
    if (!c.trigger) {
      minSolid = firstSolid ? c.minHalfExtent : std::min(minSolid, c.minHalfExtent);
      firstSolid = false;
    }
  });
  // Bullet's own continuous collision keeps fast dynamic bodies from tunnelling.
  b.body->setCcdMotionThreshold(minSolid > 0 ? minSolid * 0.5f : 0);
  b.body->setCcdSweptSphereRadius(minSolid > 0 ? minSolid * 0.5f : 0);
  b.written = tp;
  b.synced = false;
  b.ownTransformOnly = true;
  ForChildren(b, [&](ColliderRec& c, size_t) { b.ownTransformOnly &= c.transform == b.transform; });
}

void PhysicsWorldImpl::ApplyBodySettings(BodyRec& b) {
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.rb;
  // Wakes a resting kinematic body below; it rests again only after two more still steps.
  b.synced = false;
  b.stillSteps = 0;
  b.resting = false;
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    // setMassProps(0) marks the body static, which would stop Bullet from deriving its velocity.
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty())
      inertia.setValue(0.1f * rb.mass_, 0.1f * rb.mass_, 0.1f * rb.mass_);
    else
      b.solidShape->calculateLocalInertia(rb.mass_, inertia);
    body.setMassProps(rb.mass_, inertia);
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
  }
  auto damping = [](float d) { return d > 0 ? std::min(1.0f, 1.0f - std::exp(-d)) : 0.0f; };
  body.setDamping(damping(rb.drag_), damping(rb.angularDrag_));
  RigidbodyConstraints c = rb.constraints_;
  using RC = RigidbodyConstraints;
  body.setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
  body.setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorldImpl::RefreshProxies(BodyRec& b) {
  if (b.body->getBroadphaseHandle()) world.refreshBroadphaseProxy(b.body.get());
  if (b.triggerObject && b.triggerObject->getBroadphaseHandle()) world.refreshBroadphaseProxy(b.triggerObject.get());
}

void PhysicsWorldImpl::SetKinematic(BodyRec& b, bool kinematic) {
  if (b.kinematic == kinematic) return;
  btTransform tp = PoseOf(b.rb->transform());
  btTransform comPose = tp * btTransform(btQuaternion::getIdentity(), b.com);
  b.body->setWorldTransform(comPose);
  b.body->setInterpolationWorldTransform(comPose);
  if (b.triggerObject) b.triggerObject->setWorldTransform(comPose);
  b.written = tp;
  b.kinematic = kinematic;
  ApplyBodySettings(b);
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  b.body->clearForces();
  if (!kinematic) b.body->activate(true);
  // Which pairs may touch depends on the kinematic flag, so the pairs are found again.
  RefreshProxies(b);
  writeOrderDirty = true;
  // Bullet's solver keeps seeing a body that joined a joint while kinematic as fixed; joining
  // again from the present pose also keeps an animated ragdoll from snapping back to its rest pose.
  if (b.joints > 0)
    for (auto& j : joints)
      if (j->a == &b || j->b == &b) {
        DropJoint(*j);
        BuildJoint(*j);
      }
}

void PhysicsWorldImpl::AddBody(Rigidbody& rb) {
  if (rb.rec_) return;
  auto up = std::make_unique<BodyRec>();
  BodyRec& b = *up;
  b.rb = &rb;
  b.transform = &rb.transform();
  b.kinematic = rb.isKinematic_;
  b.index = bodies.size();
  b.solidShape = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b.solidShape.get());
  b.body = std::make_unique<btRigidBody>(ci);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodySolidOwner);
  btTransform tp = PoseOf(rb.transform());
  b.body->setWorldTransform(tp);
  b.body->setInterpolationWorldTransform(tp);
  ApplyBodySettings(b);
  world.addRigidBody(b.body.get(), 1, -1);
  ApplyBodySettings(b);  // addRigidBody resets gravity
  bodies.push_back(std::move(up));
  rb.rec_ = &b;

  // Adopt the colliders below that now have this body as their nearest one.
  std::vector<Collider*> found;
  rb.gameObject().GetComponentsInChildren<Collider>(found, false);
  std::vector<BodyRec*> losers;
  for (Collider* c : found) {
    ColliderRec* r = c->rec_;
    if (!r || !r->shape || r->body == &b || FindOwner(*c) != &b) continue;
    if (r->body) {
      BodyRec* old = r->body;
      auto& list = r->trigger ? old->triggers : old->solids;
      list.erase(std::remove(list.begin(), list.end(), r), list.end());
      if (std::find(losers.begin(), losers.end(), old) == losers.end()) losers.push_back(old);
    } else {
      RemoveStatic(*r);
    }
    r->body = &b;
    (r->trigger ? b.triggers : b.solids).push_back(r);
  }
  for (BodyRec* old : losers) RebuildBody(*old);
  RebuildBody(b);
  if (waitingJoints_ > 0)
    for (auto& j : joints) BuildJoint(*j);
  writeOrderDirty = true;
}

void PhysicsWorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRec* bp = rb.rec_;
  if (!bp) return;
  BodyRec& b = *bp;
  if (b.joints > 0)
    for (auto& j : joints)
      if (j->a == &b || j->b == &b) DropJoint(*j);
  rb.rec_ = nullptr;
  std::vector<ColliderRec*> orphans(b.solids);
  orphans.insert(orphans.end(), b.triggers.begin(), b.triggers.end());
  b.solids.clear();
  b.triggers.clear();
  world.removeRigidBody(b.body.get());
  if (b.triggerObject) world.removeCollisionObject(b.triggerObject.get());
  std::vector<BodyRec*> gainers;
  for (ColliderRec* r : orphans) {
    BodyRec* owner = FindOwner(*r->collider);
    if (owner) {
      r->body = owner;
      (r->trigger ? owner->triggers : owner->solids).push_back(r);
      if (std::find(gainers.begin(), gainers.end(), owner) == gainers.end()) gainers.push_back(owner);
    } else {
      AddStatic(*r);
    }
  }
  for (BodyRec* g : gainers) RebuildBody(*g);
  size_t i = b.index;
  if (i + 1 != bodies.size()) {
    std::swap(bodies[i], bodies.back());
    bodies[i]->index = i;
  }
  bodies.pop_back();  // deletes b
  writeOrderDirty = true;
}

// ---------------------------------------------------------------- joints

void PhysicsWorldImpl::AddJoint(CharacterJoint& j) {
  if (j.rec_) return;
  auto up = std::make_unique<JointRec>();
  up->joint = &j;
  j.rec_ = up.get();
  joints.push_back(std::move(up));
  ++waitingJoints_;
  BuildJoint(*j.rec_);
}

void PhysicsWorldImpl::RemoveJoint(CharacterJoint& j) {
  JointRec* r = j.rec_;
  if (!r) return;
  DropJoint(*r);
  --waitingJoints_;
  j.rec_ = nullptr;
  joints.erase(std::remove_if(joints.begin(), joints.end(), [&](auto& p) { return p.get() == r; }), joints.end());
}

void PhysicsWorldImpl::BuildJoint(JointRec& r) {
  if (r.constraint || r.dormant) return;
  CharacterJoint& j = *r.joint;
  Rigidbody* ra = nullptr;
  for (auto& comp : j.gameObject().components())
    if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) ra = rb;
  Rigidbody* rbB = j.connectedBody.get();
  if (!ra || ra == rbB || (rbB && !rbB->rec_)) return;
  BodyRec& A = *ra->rec_;
  if (A.kinematic && (!rbB || rbB->rec_->kinematic)) {
    // Turning either body dynamic drops and builds the joint again, from the pose of that moment.
    Link(r, &A, rbB ? rbB->rec_ : nullptr);
    r.dormant = true;
    j.built_ = true;
    return;
  }
  const Transform& ta = j.transform();
  Vector3 x = (ta.rotation() * j.axis).normalized();
  if (x.sqrMagnitude() == 0) x = ta.right();
  Vector3 y = ta.rotation() * j.swingAxis;
  y = (y - x * Vector3::Dot(x, y)).normalized();
  if (y.sqrMagnitude() == 0) y = std::fabs(x.y) < 0.9f ? Vector3::Cross(Vector3::up(), x).normalized() : Vector3::right();
  Vector3 z = Vector3::Cross(x, y);
  btTransform frame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), ToBt(ta.TransformPoint(j.anchor)));
  auto comPose = [](BodyRec& b) {
    return PoseOf(b.rb->transform()) * btTransform(btQuaternion::getIdentity(), b.com);
  };
  btTransform inA = comPose(A).inverse() * frame;
  std::unique_ptr<btGeneric6DofSpring2Constraint> c;
  if (rbB) {
    BodyRec& B = *rbB->rec_;
    c = std::make_unique<btGeneric6DofSpring2Constraint>(*A.body, *B.body, inA, comPose(B).inverse() * frame, RO_XYZ);
    Link(r, &A, &B);
  } else {
    c = std::make_unique<btGeneric6DofSpring2Constraint>(*A.body, inA, RO_XYZ);
    Link(r, &A, nullptr);
  }
  c->setLinearLowerLimit(btVector3(0, 0, 0));
  c->setLinearUpperLimit(btVector3(0, 0, 0));
  const float d2r = Mathf::Deg2Rad;
  float lo = std::min(j.lowTwistLimit, j.highTwistLimit), hi = std::max(j.lowTwistLimit, j.highTwistLimit);
  // The middle axis of the XYZ order must stay within a quarter turn.
  float s1 = std::min(std::fabs(j.swing1Limit), 85.0f), s2 = std::min(std::fabs(j.swing2Limit), 177.0f);
  c->setAngularLowerLimit(btVector3(lo * d2r, -s1 * d2r, -s2 * d2r));
  c->setAngularUpperLimit(btVector3(hi * d2r, s1 * d2r, s2 * d2r));
  world.addConstraint(c.get(), !j.enableCollision);
  r.constraint = std::move(c);
  j.built_ = true;
}

void PhysicsWorldImpl::Link(JointRec& r, BodyRec* a, BodyRec* b) {
  r.a = a;
  r.b = b;
  ++a->joints;
  if (b) ++b->joints;
  --waitingJoints_;
}

void PhysicsWorldImpl::DropJoint(JointRec& r) {
  if (!r.constraint && !r.dormant) return;
  if (r.constraint) world.removeConstraint(r.constraint.get());
  r.constraint.reset();
  r.dormant = false;
  --r.a->joints;
  if (r.b) --r.b->joints;
  ++waitingJoints_;
  r.a = r.b = nullptr;
  r.joint->built_ = false;
}

// ---------------------------------------------------------------- the step

void PhysicsWorldImpl::SyncStatic(ColliderRec& r) {
  const Transform& t = *r.transform;
  if (r.poseRead && t.poseChanges() == r.seenChanges) {
    // Not moved since it was last read: what follows would find the same pose again.
    if (r.moving) {
      r.object->forceActivationState(ISLAND_SLEEPING);
      r.moving = false;
    }
    return;
  }
  Vector3 s = Abs(t.lossyScale());
  if (!SameScale(s, r.scale)) {
    RemoveStatic(r);
    BuildShape(r, s);
    AddStatic(r);
    return;
  }
  btTransform p = StaticPose(*r.collider);
  r.seenChanges = t.poseChanges();
  r.poseRead = true;
  if (!SamePose(p, r.pose)) {
    r.pose = p;
    r.object->setWorldTransform(p);
    world.updateSingleAabb(r.object.get());
    if (!r.moving) r.object->forceActivationState(ACTIVE_TAG);  // meets sleeping bodies too
    r.moving = true;
  } else if (r.moving) {
    r.object->forceActivationState(ISLAND_SLEEPING);
    r.moving = false;
  }
}

void PhysicsWorldImpl::SyncBodyChildren(BodyRec& b) {
  const Transform& bt = b.rb->transform();
  bool rebuild = false;
  std::vector<std::unique_ptr<btCollisionShape>> old;
  ForChildren(b, [&](ColliderRec& c, size_t i) {
    Vector3 s;
    btTransform p = ChildPose(*c.collider, bt, s);
    if (!SameScale(s, c.scale)) {
      // Kept alive until the compound that holds it is replaced.
      old.push_back(std::move(c.shape));
      BuildShape(c, s);
      if (!c.shape) c.shape = std::make_unique<btSphereShape>(1e-4f);
      rebuild = true;
    } else if (!rebuild && !SamePose(p, c.pose)) {
      c.pose = p;
      btCompoundShape* compound = c.trigger ? b.triggerShape.get() : b.solidShape.get();
      compound->updateChildTransform(int(i), ChildLocal(c, b), true);
    }
  });
  if (rebuild) RebuildBody(b);
}

bool PhysicsWorldImpl::Unmoved(const BodyRec& b) const {
  if (!b.synced || b.transform->poseChanges() != b.seenChanges) return false;
  if (b.ownTransformOnly) return true;
  for (const ColliderRec* c : b.solids)
    if (c->transform->poseChanges() != c->seenChanges) return false;
  for (const ColliderRec* c : b.triggers)
    if (c->transform->poseChanges() != c->seenChanges) return false;
  return true;
}

void PhysicsWorldImpl::MarkSeen(BodyRec& b) {
  b.seenChanges = b.transform->poseChanges();
  ForChildren(b, [](ColliderRec& c, size_t) { c.seenChanges = c.transform->poseChanges(); });
  b.synced = true;
}

void PhysicsWorldImpl::Step(float dt) {
  touches.clear();
  ++stepCount_;
  for (size_t i = 0; i < colliders.size(); ++i)
    if (placedStatic[i]) SyncStatic(*colliders[i]);

  for (size_t i = 0; i < bodies.size(); ++i) {
    BodyRec& b = *bodies[i];
    if (Unmoved(b)) {
      // Nothing to copy: its Transforms are as they were when last read.
      if (b.kinematic) {
        if (b.stillSteps < 2) ++b.stillSteps;
        // A kinematic body wakes the dynamic bodies it shares a manifold with at every step, so
        // one with such a neighbour stays awake; Bullet sets no kinematic body asleep itself.
        bool rest = b.stillSteps >= 2 && b.touchedDynamicStep + 1 < stepCount_;
        if (rest != b.resting) {
          b.body->forceActivationState(rest ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
          b.resting = rest;
        }
      } else {
        b.preStep = b.body->getWorldTransform();
        b.preVelocity = b.body->getLinearVelocity();
      }
      continue;
    }
    SyncBodyChildren(b);
    btTransform tp = PoseOf(b.rb->transform());
    btTransform comPose = tp * btTransform(btQuaternion::getIdentity(), b.com);
    if (b.kinematic) {
      btTransform from = b.body->getWorldTransform();
      btScalar moved = (comPose.getOrigin() - from.getOrigin()).length();
      // A move of more than half the smallest shape could step over something: sweep it.
      if (moved > std::max(b.minHalfExtent, 1e-3f) * 0.5f) Sweep(b, from, comPose, false);
      b.body->setWorldTransform(comPose);
      if (b.triggerObject) b.triggerObject->setWorldTransform(comPose);
      b.written = tp;
      b.stillSteps = 0;
      if (b.resting) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.resting = false;
      }
    } else {
      if (!SamePose(tp, b.written)) {
        // Moved by game code: the body jumps there.
        b.body->setWorldTransform(comPose);
        b.body->setInterpolationWorldTransform(comPose);
        b.body->activate(true);
        if (b.triggerObject) b.triggerObject->setWorldTransform(comPose);
        b.written = tp;
      }
      b.preStep = b.body->getWorldTransform();
      b.preVelocity = b.body->getLinearVelocity();
    }
    MarkSeen(b);
  }

  world.stepSimulation(dt, 0, dt);

  if (writeOrderDirty) {
    writeOrder.clear();
    for (auto& b : bodies) {
      if (b->kinematic) continue;
      b->depth = 0;
      for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++b->depth;
      writeOrder.push_back(b.get());
    }
    // Parents first, so that writing a child's world pose is not undone by its parent's.
    std::sort(writeOrder.begin(), writeOrder.end(), [](const BodyRec* x, const BodyRec* y) {
      return x->depth != y->depth ? x->depth < y->depth : x->rb->slotIndex() < y->rb->slotIndex();
    });
    writeOrderDirty = false;
  }
  for (BodyRec* b : writeOrder) {
    const btTransform& w = b->body->getWorldTransform();
    if (!b->body->isActive() && w == b->preStep) continue;
    btTransform tp = w * btTransform(btQuaternion::getIdentity(), -b->com);
    Transform& t = b->rb->transform();
    t.SetPosition(FromBt(tp.getOrigin()));
    t.SetRotation(FromBt(tp.getRotation()));
    b->written = tp;
    if (b->triggerObject) {
      b->triggerObject->setWorldTransform(w);
      world.updateSingleAabb(b->triggerObject.get());
    }
  }
  // Dynamic bodies that moved far are swept for the triggers they crossed; Bullet's own
  // continuous collision already stops them at solid colliders.
  for (BodyRec* b : writeOrder) {
    const btTransform& w = b->body->getWorldTransform();
    if ((w.getOrigin() - b->preStep.getOrigin()).length() > std::max(b->minHalfExtent, 1e-3f) * 0.5f)
      Sweep(*b, b->preStep, w, true);
  }
  GatherAndDispatch();
}

namespace {

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
  PhysicsWorldImpl& w;
  BodyRec& body;
  ColliderRec& mover;
  bool triggerPairsOnly;
  std::vector<PhysicsWorldImpl::Touch>& out;

  SweepCollector(PhysicsWorldImpl& world, BodyRec& b, ColliderRec& m, bool trig, std::vector<PhysicsWorldImpl::Touch>& o)
      : w(world), body(b), mover(m), triggerPairsOnly(trig), out(o) {}

  bool Wanted(const ColliderRec* other) const {
    if (!w.PairAllowed(&mover, other)) return false;
    return !triggerPairsOnly || mover.trigger || other->trigger;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == body.body.get() || o == body.triggerObject.get()) return false;
    ColliderRec* const* first;
    size_t count;
    w.Children(o, first, count);
    for (size_t i = 0; i < count; ++i)
      if (Wanted(first[i])) return true;
    return false;
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* other = w.Resolve(r.m_hitCollisionObject, child);
    if (!other || !Wanted(other)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    bool moverFirst = mover.serial < other->serial;
    // The hit normal points from the other collider towards the mover.
    out.push_back(PhysicsWorldImpl::Touch{moverFirst ? PairKey(&mover, other) : PairKey(other, &mover),
                                          moverFirst ? &mover : other, moverFirst ? other : &mover, -1.0f,
                                          r.m_hitPointLocal, moverFirst ? n : -n, true, float(r.m_hitFraction)});
    return m_closestHitFraction;  // keep going: every collider crossed counts
  }
};

}  // namespace

void PhysicsWorldImpl::Sweep(BodyRec& b, const btTransform& from, const btTransform& to, bool triggerPairsOnly) {
  ForChildren(b, [&](ColliderRec& c, size_t) {
    if (!c.shape || !c.shape->isConvex()) return;
    btTransform local = ChildLocal(c, b);
    SweepCollector cb(*this, b, c, triggerPairsOnly, touches);
    world.convexSweepTest(static_cast<btConvexShape*>(c.shape.get()), from * local, to * local, cb);
  });
}

void PhysicsWorldImpl::GatherAndDispatch() {
  int nm = dispatcher.getNumManifolds();
  for (int i = 0; i < nm; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // Bullet counts a manifold without points too when a kinematic body wakes its neighbours.
    for (const btCollisionObject* k : {o0, o1}) {
      const btCollisionObject* other = k == o0 ? o1 : o0;
      if (k->getUserIndex() == kBodySolidOwner && k->isKinematicObject() && !other->isStaticOrKinematicObject())
        static_cast<BodyRec*>(k->getUserPointer())->touchedDynamicStep = stepCount_;
    }
    int n = m->getNumContacts();
    if (n == 0) continue;
    for (int k = 0; k < n; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      ColliderRec* x = Resolve(o0, p.m_index0);
      ColliderRec* y = Resolve(o1, p.m_index1);
      if (!x || !y || !PairAllowed(x, y)) continue;
      btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      // m_normalWorldOnB points from body 1 towards body 0.
      bool xFirst = x->serial < y->serial;
      touches.push_back(Touch{xFirst ? PairKey(x, y) : PairKey(y, x), xFirst ? x : y, xFirst ? y : x, p.getDistance(),
                              point, xFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB, false, 1.0f});
    }
  }
  std::sort(touches.begin(), touches.end(), [](const Touch& l, const Touch& r) {
    if (l.key != r.key) return l.key < r.key;
    return l.distance < r.distance;
  });

  auto velocityBefore = [](const ColliderRec* c) {
    if (!c->body) return Vector3();
    return FromBt(c->body->kinematic ? c->body->body->getLinearVelocity() : c->body->preVelocity);
  };
  nextKeys.clear();
  events.clear();
  eventPoints.clear();
  for (size_t i = 0; i < touches.size();) {
    size_t j = i;
    bool swept = false;
    btScalar minD = touches[i].distance;
    float when = 1.0f;
    while (j < touches.size() && touches[j].key == touches[i].key) {
      swept |= touches[j].swept;
      when = std::min(when, touches[j].when);
      minD = std::min(minD, touches[j].distance);
      ++j;
    }
    uint64_t key = touches[i].key;
    bool before = std::binary_search(previousKeys.begin(), previousKeys.end(), key);
    bool touching = swept || minD < kEnterDistance;
    if (before || touching) nextKeys.push_back(key);
    if (touching && !before) {
      const Touch& t = touches[i];
      Event e;
      e.trigger = t.a->trigger || t.b->trigger;
      e.a = Ref<Collider>(t.a->collider);
      e.b = Ref<Collider>(t.b->collider);
      e.ra = Ref<Rigidbody>(t.a->body ? t.a->body->rb : nullptr);
      e.rb = Ref<Rigidbody>(t.b->body ? t.b->body->rb : nullptr);
      e.relativeVelocity = velocityBefore(t.a) - velocityBefore(t.b);
      e.firstPoint = uint32_t(eventPoints.size());
      if (!e.trigger)
        for (size_t k = i; k < j && k < i + 8; ++k)
          eventPoints.push_back(ContactPoint{FromBt(touches[k].point), FromBt(touches[k].normal).normalized(),
                                             float(touches[k].distance), t.a->collider, t.b->collider});
      e.pointCount = uint32_t(eventPoints.size()) - e.firstPoint;
      e.when = when;
      e.key = key;
      events.push_back(e);
    }
    i = j;
  }
  std::swap(previousKeys, nextKeys);
  // In the order they happened within the step, so a fast arrow meets the nearer wall first.
  std::sort(events.begin(), events.end(),
            [](const Event& l, const Event& r) { return l.when != r.when ? l.when < r.when : l.key < r.key; });

  // Callbacks may disable, destroy or create colliders; nothing above is touched again except
  // through the handles, which are checked.
  for (size_t k = 0; k < events.size(); ++k) {
    Event e = events[k];
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || !a->rec_ || !b->rec_) continue;
    if (e.trigger) {
      Dispatch(*a, e.ra.get(), true, *b);
      if ((a = e.a.get()) && (b = e.b.get())) Dispatch(*b, e.rb.get(), true, *a);
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.get() : e.b.get();
      Collider* other = side == 0 ? e.b.get() : e.a.get();
      if (!self || !other) break;
      float sign = side == 0 ? 1.0f : -1.0f;
      scratch.collider = other;
      scratch.rigidbody = side == 0 ? e.rb.get() : e.ra.get();
      scratch.gameObject = &other->gameObject();
      scratch.transform = &other->transform();
      scratch.relativeVelocity = e.relativeVelocity * sign;
      scratch.contacts.clear();
      for (uint32_t p = e.firstPoint; p < e.firstPoint + e.pointCount; ++p) {
        ContactPoint cp = eventPoints[p];
        cp.normal = cp.normal * sign;
        cp.thisCollider = self;
        cp.otherCollider = other;
        scratch.contacts.push_back(cp);
      }
      Dispatch(*self, side == 0 ? e.ra.get() : e.rb.get(), false, *other);
    }
  }
}

void PhysicsWorldImpl::Dispatch(Collider& target, Rigidbody* body, bool trigger, Collider& other) {
  auto send = [&](GameObject& go) {
    const auto& comps = go.components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!c->isActiveAndEnabled()) continue;
      try {
        if (trigger)
          c->OnTriggerEnter(other);
        else
          c->OnCollisionEnter(scratch);
      } catch (const std::exception& ex) {
        engine.ReportError(trigger ? "OnTriggerEnter" : "OnCollisionEnter", ex.what());
      } catch (...) {
        engine.ReportError(trigger ? "OnTriggerEnter" : "OnCollisionEnter", "unknown exception");
      }
    }
  };
  Ref<GameObject> bodyObject(body && &body->gameObject() != &target.gameObject() ? &body->gameObject() : nullptr);
  send(target.gameObject());
  // The body that owns a child collider hears about its contacts too.
  if (GameObject* g = bodyObject.get()) send(*g);
}

}  // namespace detail

// ---------------------------------------------------------------- the public face

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::PhysicsWorldImpl>(engine)) {
  impl_->queriesHitTriggers = &queriesHitTriggers;
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (auto* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return engine.AddSystem<PhysicsWorld>(engine);
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return detail::FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!detail::Finite(g)) return;
  impl_->world.setGravity(detail::ToBt(g));
  for (auto& b : impl_->bodies)
    if (b->rb->useGravity()) b->body->setGravity(detail::ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    impl_->engine.log().Error("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layer1) + " and " +
                              std::to_string(layer2));
    return;
  }
  auto set = [&](int a, int b) {
    if (ignore)
      impl_->collideMask[a] &= ~(1u << b);
    else
      impl_->collideMask[a] |= 1u << b;
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Existing pairs were let through under the old matrix: find them again.
  for (auto& c : impl_->colliders)
    if (c->object) impl_->world.refreshBroadphaseProxy(c->object.get());
  for (auto& b : impl_->bodies) {
    impl_->world.refreshBroadphaseProxy(b->body.get());
    if (b->triggerObject) impl_->world.refreshBroadphaseProxy(b->triggerObject.get());
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !((impl_->collideMask[layer1] >> layer2) & 1u);
}


void PhysicsWorld::OnFixedStep(float dt) {
  if (dt > 0) impl_->Step(dt);
}

}  // namespace engine
