#pragma once
// The look-ahead at release: casts the shot's line and, when it meets a hit box whose hit would
// kill (and that allows it), slows time to 0.25, plays the slow-motion sound and lets the
// camera ride the arrow. The arrow's contact, or its 4 s timeout, restores time.

#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class EnemyTargetChecker final : public engine::Component {
 public:
  float inaccuracy = 0;
  float range = 200;
  int mask = kAllLayers;
  static inline engine::PerEngine<engine::Ref<EnemyTargetChecker>> instance;
  engine::Ref<engine::GameObject> SlowMoAudioObject;

  void CheckInSight(engine::Transform* AimFromTrasform, engine::Transform* ArrowFollowPoint);
  void SlowDownTime();

  void Awake() override;
};
