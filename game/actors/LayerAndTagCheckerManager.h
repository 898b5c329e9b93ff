#pragma once
// Spawns the impact effects where an arrow or a falling object strikes: blood and a pool of
// blood under an enemy, feathers on a chicken, dirt on everything else. Copies hang under the
// struck object so they move with it; their templates remove themselves.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

struct ImpactsData {
  engine::Prefab MetalImpact;
  engine::Prefab WoodImpact;
  engine::Prefab ConcreteImpact;
  engine::Prefab SandImpact;
  engine::Prefab DirtImpact;
  engine::Prefab SnowImpact;
  engine::Prefab FeathersImpact;
  engine::Prefab BloodImapct;
  std::vector<engine::Prefab> BloodPool;
};

class LayerAndTagCheckerManager final : public engine::Component {
 public:
  ImpactsData Impacts;
  static inline engine::PerEngine<engine::Ref<LayerAndTagCheckerManager>> instance;

  void CheckEvnImpact(engine::GameObject* ObjectToCheck, engine::GameObject* ObjectSendingCall);
  void BloodImapctSpwan(engine::GameObject* ObjectToCheck, engine::GameObject* ObjectSendingCall,
                        engine::Transform* MainEnemyPos);
  engine::GameObject* CreateImpactOnPoint(const engine::Prefab& ImpactToMake, engine::GameObject* ObjectSendingCall,
                                          engine::GameObject* ObjectToCheck);

  void Awake() override;
};
