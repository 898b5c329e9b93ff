#pragma once
// The level's one flying reward box: GameManager.SpawnFlyingBox places it at the mission's
// spawn point and switches it on; it flies in scaled time towards the drop point, blinking,
// and switches off there; a claimed reward (GameManager) bursts it into its pieces first. The
// arrow recognises the box by the tag "FlyingBox" on its collider object.

#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
namespace anim {
class Animator;
}
namespace render {
class Renderer;
}

class FlyingBoxScript final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> FlyingBox;
  engine::Ref<engine::GameObject> FlyingDrop;
  std::vector<engine::Ref<engine::Collider>> FlyingBoxCollders;
  std::vector<engine::Ref<engine::Rigidbody>> FlyingBoxParts;
  engine::Ref<anim::Animator> FlyingBoxAnimator;
  float TurnOffDelay = 2;
  float BoxDropSpeed = 1;
  float ExplotionRadius = 5;
  float ExplosionForce = 5;
  float ExplosionForceUpwards = 0.25f;
  engine::Ref<engine::Transform> ExplotionPoint;
  std::vector<engine::Ref<render::Renderer>> FlyingBoxMat;
  bool CanMove = false;

  void SetupFlyingSystems(engine::Transform* FlyingBoxSpwanPoint, engine::Transform* FlyingDropSpwanPoint);
  void FlyingObjectIsUsed(bool Explode);
  void DelayedTurnOff();
  void SetEmissionOn(bool Value);
  engine::Routine ColorChangerCall();

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void RestoreBox();
  // The pieces' local poses in the intact box, taken at the first launch.
  std::vector<std::pair<engine::Vector3, engine::Quaternion>> restPoses_;
};
