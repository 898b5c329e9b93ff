#pragma once
// A ball joint with twist and swing limits between the Rigidbody on this object and
// `connectedBody` (or a fixed point in the world when that is null), as between the parts of a
// ragdoll. `anchor` is the pivot in this object's local space; `axis` is the twist axis and
// `swingAxis` the first swing axis, both local. Limits are in degrees. The two bodies do not
// collide with each other unless `enableCollision` is set. Settings are read when the joint is
// built, that is when it and both bodies are enabled.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointRec;
class PhysicsWorldImpl;
}  // namespace detail

class CharacterJoint final : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vector3 anchor{};
  Vector3 axis{1, 0, 0};
  Vector3 swingAxis{0, 1, 0};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  bool enableCollision = false;

  // True while the joint holds its bodies together.
  bool isBuilt() const { return rec_ != nullptr && built_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorldImpl;
  detail::JointRec* rec_ = nullptr;
  bool built_ = false;
};

}  // namespace engine
