#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and the hierarchy
// itself. World values are computed from the chain of parents on request.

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
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
  void SetLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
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

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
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

 private:
  friend class GameObject;
  friend class Engine;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
