#pragma once
// The flying arrow: flies straight along its forward axis in scaled time; on its first
// contact it decides what it hit (flying box, enemy, explosive, money box, trap, bonus item,
// scenery), tells that object, leaves an impact, alerts the enemies near the hit, restores
// normal time, and sticks or disappears. After 4 s without a hit it removes itself.

#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"

namespace engine {
class Rigidbody;
class Collider;
}
namespace audio {
class AudioSource;
}
namespace render {
class TrailRenderer;
}

class ArrowScript final : public engine::Component {
 public:
  engine::Ref<audio::AudioSource> myAudioSource;
  engine::Ref<engine::Rigidbody> myBody;
  engine::Ref<engine::Collider> myCollider;
  float ArrowSpeed = 20;
  float hitForceMagnitude = 10;
  float DestroyDelay = 3;
  bool IsUsed = false;
  float AlertRange = 10;
  int layer = kAllLayers;  // layer mask of the alert query
  engine::Ref<engine::Transform> ArrowFollowPoint;
  engine::Vector3 IncSize = engine::Vector3::one();
  engine::Ref<render::TrailRenderer> trail;

  void MoveArrow();
  engine::Routine SaftyCheckSystem();

  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void OutOfArrowsCheck();
  void EndFollow();
};
