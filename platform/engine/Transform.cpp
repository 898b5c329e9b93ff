/*
 * Keeps a tree of local poses and derives world values from it on demand. Each Compute method
 * reads the parent's world value, which may in turn compute its own, then stores the result and
 * clears one stale bit. World setters convert to local space through the parent and store with
 * Assign, which marks the subtree stale if the value differs. Code that writes a local field or
 * the parent link directly must call MarkChanged, or readers keep old world values.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

void Transform::MarkSubtreeChanged() {
  // A transform that is already wholly stale has not been read since its last change, so no
  // reader holds its present count and it need not move again.
  stale_ = kAllStale;
  ++poseChanges_;
  for (Transform* c : children_) c->MarkChanged();
}

// The world values are computed exactly as from the chain of parents, each from the parent's.
const Matrix4x4& Transform::ComputeMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  world_ = parent_ ? parent_->WorldMatrix() * local : local;
  // Only the matrix bit is cleared, as the inverse, position, rotation and scale are each computed
  // separately: 31 becomes 30.
  stale_ &= uint8_t(~kMatrixStale);
  return world_;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
  if (stale_ & kInverseStale) {
    inverse_ = WorldMatrix().inverse();
    stale_ &= uint8_t(~kInverseStale);
  }
  return inverse_;
}

Vector3 Transform::ComputePosition() const {
  // Uses the parent's matrix and the local position, so reading a position doesn't build this
  // transform's own matrix.
  position_ = parent_ ? parent_->WorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
  stale_ &= uint8_t(~kPositionStale);
  return position_;
}

Quaternion Transform::ComputeRotation() const {
  rotation_ = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
  stale_ &= uint8_t(~kRotationStale);
  return rotation_;
}

Vector3 Transform::ComputeScale() const {
  // Scales multiply per axis, ignoring any rotation between the levels: 2 on the parent and 3 here
  // give 6.
  scale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
  stale_ &= uint8_t(~kScaleStale);
  return scale_;
}

void Transform::SetPosition(Vector3 world) {
  Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Normalizing
  // keeps rounding errors from building up over repeated calls.
  Assign(localRotation_,
         parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized() : world.normalized());
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
  Quaternion q = Quaternion::Euler(e);
  if (worldSpace)
    SetRotation(q * rotation());
  else
    SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as it
  // is.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before the parent changes, because any stale value is computed
  // through the current parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  // The remembered world values came from the old parent. Assign would not mark them if the new
  // local values happened to equal the old ones.
  MarkChanged();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    // A world scale of 6 under a parent scale of 2 becomes a local 3. On an axis where the
    // parent's scale is 0, the world value is used as the local one.
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  MarkChanged();
  gameObject().engine().OnParentChanged(gameObject());
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return int(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Taken out first, so the index counts among the remaining siblings: moving A to 1 in A, B, C
  // gives B, A, C. Clamping lets SetAsLastSibling pass a huge index.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, int(sib.size()));
  sib.insert(sib.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // The first child with a matching name is taken and never reconsidered, so a path fails if
    // only a later sibling of the same name holds the rest.
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  // An empty path never leaves this transform and counts as not found.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* c : children_) {
    // A child's whole subtree is searched before its next sibling, so a deep match can win over a
    // later direct child.
    if (c->gameObject().name == name) return c;
    if (Transform* t = c->FindDeep(name)) return t;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

}  // namespace engine
