#pragma once
// Builds the Controller scene that every level loads on top of its area scene: GameManager
// with the HUD, pause, win, lose, new-area and offer panels, the flying box, the reward box and multiplier scroller,
// the impact templates, the look-ahead, the haptics manager with its settings buttons and the
// archer's rig. Each part is built by its own file of scenes/level/ (LevelParts.h lists them);
// the enemies come with their missions, built from the enemy template (EnemyTemplate.h).

#include "platform/engine/Engine.h"
#include "scenes/player/PlayerRig.h"

class GameManager;
class WinScreenRewardsScript;
class RewardsScrollerScript;
class VibrationManager;
class EnemyTargetChecker;
class LayerAndTagCheckerManager;
class FlyingBoxScript;

namespace scenes {

class GameContext;

// Handles to what the builder made, for tests and tools.
struct ControllerSceneHandles {
  GameManager* gameManager = nullptr;
  WinScreenRewardsScript* rewardBox = nullptr;
  RewardsScrollerScript* scroller = nullptr;
  VibrationManager* vibration = nullptr;
  EnemyTargetChecker* targetChecker = nullptr;
  LayerAndTagCheckerManager* impacts = nullptr;
  FlyingBoxScript* flyingBox = nullptr;
  PlayerRig rig;
};

// Builds the scene into the engine; throws std::runtime_error when `ctx` is null, as the
// level needs its saved data.
ControllerSceneHandles BuildControllerScene(engine::Engine& e, GameContext* ctx);

}  // namespace scenes
