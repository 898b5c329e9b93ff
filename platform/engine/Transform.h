#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and the hierarchy
// itself. World values are computed from the chain of parents when first asked for and kept
// until this transform or one of its parents changes; a change marks the whole subtree, so a
// child sees its parent's move at once and a read of an unchanged pose costs nothing.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) { Assign(localPosition_, p); }
  void SetLocalRotation(Quaternion q) { Assign(localRotation_, q.normalized()); }
  void SetLocalScale(Vector3 s) { Assign(localScale_, s); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const { return (stale_ & kPositionStale) ? ComputePosition() : position_; }
  Quaternion rotation() const { return (stale_ & kRotationStale) ? ComputeRotation() : rotation_; }
  Vector3 lossyScale() const { return (stale_ & kScaleStale) ? ComputeScale() : scale_; }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

  Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
  Matrix4x4 worldToLocalMatrix() const { return InverseWorldMatrix(); }
  Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return InverseWorldMatrix().MultiplyPoint3x4(world); }
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  // Hierarchy. With worldPositionStays the world pose is kept; otherwise the local one.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return children_[size_t(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Direct child by name, or a path such as "Panel/Button".
  Transform* Find(std::string_view path) const;
  // Any descendant by name, depth first.
  Transform* FindDeep(std::string_view name) const;
  Transform* root();
  bool IsChildOf(const Transform& other) const;

  // Moves on whenever the world pose or scale may have changed since it was last read (a local
  // value, a parent's, or the parent itself). A system that copies poses elsewhere keeps the
  // count it saw after reading and skips the transform while the count is the same.
  uint32_t poseChanges() const { return poseChanges_; }

 private:
  friend class GameObject;
  friend class Engine;
  // Which remembered world values are out of date. A stale matrix, rotation or scale means the
  // same of every descendant's (each is computed from the parent's), and a stale matrix means a
  // stale position of every child, so marking can stop at a transform that is wholly stale.
  enum : uint8_t {
    kMatrixStale = 1,
    kInverseStale = 2,
    kPositionStale = 4,
    kRotationStale = 8,
    kScaleStale = 16,
    kAllStale = 31
  };
  // Writes a local value; writing the very value it holds (a pose held still every frame)
  // keeps what the subtree remembers.
  template <class V>
  void Assign(V& field, const V& value) {
    if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
    field = value;
    MarkChanged();
  }
  // After a change of the local values or of the parent.
  void MarkChanged() {
    if (stale_ != kAllStale) MarkSubtreeChanged();
  }
  void MarkSubtreeChanged();
  const Matrix4x4& WorldMatrix() const { return (stale_ & kMatrixStale) ? ComputeMatrix() : world_; }
  const Matrix4x4& InverseWorldMatrix() const;
  const Matrix4x4& ComputeMatrix() const;
  Vector3 ComputePosition() const;
  Quaternion ComputeRotation() const;
  Vector3 ComputeScale() const;

  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable uint8_t stale_ = kAllStale;
  uint32_t poseChanges_ = 0;
  mutable Vector3 position_{};
  mutable Quaternion rotation_{};
  mutable Vector3 scale_{1, 1, 1};
  mutable Matrix4x4 world_{};
  mutable Matrix4x4 inverse_{};
};

}  // namespace engine
