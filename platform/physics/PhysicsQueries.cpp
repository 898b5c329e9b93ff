// Ray casts, sphere casts and sphere overlaps of PhysicsWorld.

#include <algorithm>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

using detail::ColliderRec;
using detail::FromBt;
using detail::PhysicsWorldImpl;
using detail::ToBt;

constexpr float kLongestRay = 100000.0f;

RaycastHit MakeHit(const ColliderRec& r, Vector3 point, Vector3 normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.collider = r.collider;
  h.rigidbody = r.body ? r.body->rb : nullptr;
  h.transform = &r.collider->transform();
  return h;
}

// Normalised direction and clamped length of a query, or false when it finds nothing.
bool PrepareRay(Vector3 origin, Vector3 direction, float& maxDistance, Vector3& dir) {
  if (!detail::Finite(origin) || !detail::Finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
  float len = direction.magnitude();
  if (!(len > 1e-6f)) return false;
  dir = direction / len;
  if (maxDistance > kLongestRay) maxDistance = kLongestRay;
  return true;
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
  const PhysicsWorldImpl& w;
  int mask;
  bool triggers;
  Vector3 origin, dir;
  float length;
  std::vector<RaycastHit>* all;  // null: nearest only
  std::vector<uint32_t>* serials;
  RaycastHit best;
  bool found = false;

  RayCollector(const PhysicsWorldImpl& world, int m, bool t, Vector3 o, Vector3 d, float len, std::vector<RaycastHit>* a,
               std::vector<uint32_t>* s)
      : w(world), mask(m), triggers(t), origin(o), dir(d), length(len), all(a), serials(s) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w.ObjectQueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* rec = w.Resolve(r.m_collisionObject, child);
    if (!rec || !w.QueryAccepts(rec, mask, triggers)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Vector3 normal = FromBt(n).normalized();
    if (Vector3::Dot(normal, dir) > 0) normal = -normal;  // a mesh seen from behind faces the ray too
    float distance = float(r.m_hitFraction) * length;
    RaycastHit h = MakeHit(*rec, origin + dir * distance, normal, distance);
    if (all) {
      all->push_back(h);
      serials->push_back(rec->serial);
      return m_closestHitFraction;
    }
    if (!found || distance < best.distance) {
      best = h;
      found = true;
    }
    m_collisionObject = r.m_collisionObject;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
  const PhysicsWorldImpl& w;
  const btCollisionObject* query;
  int mask;
  bool triggers;
  std::vector<ColliderRec*>& out;

  OverlapCollector(const PhysicsWorldImpl& world, const btCollisionObject* q, int m, bool t, std::vector<ColliderRec*>& o)
      : w(world), query(q), mask(m), triggers(t), out(o) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != query && w.ObjectQueryAccepts(o, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* other = firstIsQuery ? w1 : w0;
    int index = firstIsQuery ? index1 : index0;
    if (index < 0) index = other->m_index;
    ColliderRec* rec = w.Resolve(other->getCollisionObject(), index);
    if (rec && cp.getDistance() <= 1e-4f && w.QueryAccepts(rec, mask, triggers)) out.push_back(rec);
    return 0;
  }
};

struct SphereCastCollector final : btCollisionWorld::ConvexResultCallback {
  const PhysicsWorldImpl& w;
  int mask;
  bool triggers;
  ColliderRec* rec = nullptr;
  btVector3 point, normal;

  SphereCastCollector(const PhysicsWorldImpl& world, int m, bool t) : w(world), mask(m), triggers(t) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w.ObjectQueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // A collider the sphere starts in is not a hit of the cast.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRec* hit = w.Resolve(r.m_hitCollisionObject, child);
    if (!hit || !w.QueryAccepts(hit, mask, triggers) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    rec = hit;
    point = r.m_hitPointLocal;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  Vector3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
  RayCollector cb(*impl_, layerMask, impl_->HitsTriggers(triggers), origin, dir, maxDistance, nullptr, nullptr);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  if (cb.found) hit = cb.best;
  return cb.found;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  RaycastHit unused;
  return Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& out, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
  out.clear();
  Vector3 dir;
  if (!PrepareRay(origin, direction, maxDistance, dir)) return 0;
  std::vector<uint32_t> serials;
  RayCollector cb(*impl_, layerMask, impl_->HitsTriggers(triggers), origin, dir, maxDistance, &out, &serials);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  // Nearest first; a collider crossed more than once (a mesh) keeps its nearest hit.
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (out[a].distance != out[b].distance) return out[a].distance < out[b].distance;
    return serials[a] < serials[b];
  });
  std::vector<RaycastHit> sorted;
  std::vector<uint32_t> seen;
  sorted.reserve(out.size());
  for (size_t i : order) {
    if (std::find(seen.begin(), seen.end(), serials[i]) != seen.end()) continue;
    seen.push_back(serials[i]);
    sorted.push_back(out[i]);
  }
  out.swap(sorted);
  return int(out.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, layerMask, triggers);
  return out;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::vector<Collider*>& out, int layerMask,
                                QueryTriggerInteraction triggers) {
  out.clear();
  if (!detail::Finite(center) || !std::isfinite(radius) || radius < 0) return 0;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  std::vector<ColliderRec*> found;
  OverlapCollector cb(*impl_, &query, layerMask, impl_->HitsTriggers(triggers), found);
  impl_->world.contactTest(&query, cb);
  // One entry per collider, in a fixed order (registration), so callers behave the same each run.
  std::sort(found.begin(), found.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->serial < b->serial; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  for (ColliderRec* r : found) out.push_back(r->collider);
  return int(out.size());
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
  Vector3 dir;
  if (!std::isfinite(radius) || radius < 0 || !PrepareRay(origin, direction, maxDistance, dir)) return false;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  SphereCastCollector cb(*impl_, layerMask, impl_->HitsTriggers(triggers));
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.rec) return false;
  Vector3 normal = FromBt(cb.normal).normalized();
  if (Vector3::Dot(normal, dir) > 0) normal = -normal;
  hit = MakeHit(*cb.rec, FromBt(cb.point), normal, float(cb.m_closestHitFraction) * maxDistance);
  return true;
}

}  // namespace engine
