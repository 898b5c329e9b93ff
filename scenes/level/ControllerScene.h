#pragma once
// Builds the Controller scene that every level loads on top of its area scene: GameManager
// with the HUD, pause, win, lose, new-area and offer panels, the flying box, the reward box and multiplier scroller,
// the impact templates, the look-ahead, the haptics manager with its settings buttons, the
// archer's rig, and the enemies of the area's missions dressed with their bodies, hit boxes,
// ragdolls, guns and bullets.

#include "platform/engine/Engine.h"
#include "scenes/player/PlayerRig.h"

class GameManager;
class WinScreenRewardsScript;
class RewardsScrollerScript;
class EnemyAi;
class VibrationManager;
class EnemyTargetChecker;
class LayerAndTagCheckerManager;
class FlyingBoxScript;

namespace scenes {

class GameContext;
class EnemyPlacement;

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

// Dresses one placed enemy with its body, head and body hit boxes, ragdoll, gun and bullet.
// "heavy" survives one body hit.
EnemyAi& DressEnemy(engine::Engine& e, EnemyPlacement& placement);

// The enemy bullet template (fast, homing on the archer's bullet target).
engine::Prefab EnemyBulletPrefab();

}  // namespace scenes
