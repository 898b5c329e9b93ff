#pragma once
// The archer's controller in a level: walks the route point by point with the path-finding
// agent, turns him to each point's facing, gates the shots (a touch draws, a release after
// the hold count fires), zooms the player camera while drawn, keeps the health and its bar,
// counts the kills of the current point and declares the level won after the last point.
// GameManager starts it; enemies report kills and bullets to it; InputControlManager feeds it
// the fire button; the bow's release event spawns the counted arrow and re-arms the gate.
//
// A counted shot is owed an arrow from ReleaseWeapon until the release animation's event
// spawns it. While one is owed no new draw starts (it would cut the release animation off
// before its event), and leaving the point spawns it at once, since the run cuts it too.

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class PlayerItemSelector;
class GameManager;
class PlayerParkourSystem;
class InputControlManager;
class MovePointData;
namespace nav {
class NavMeshAgent;
}
namespace render {
class Camera;
}
namespace anim {
class Animator;
}
namespace ui {
class Image;
}

class ControllerManager final : public engine::Component {
 public:
  engine::Ref<PlayerItemSelector> playerItemSelector;
  engine::Ref<GameManager> gameManager;
  engine::Ref<nav::NavMeshAgent> myPathAgent;
  engine::Ref<PlayerParkourSystem> myPlayerParkourSystem;
  engine::Ref<engine::GameObject> ControllerHudBase;
  engine::Ref<InputControlManager> myInputControlManager;
  float CurrentAnimSpeedValue = 1;
  float MinAnimSpeedValue = 0.4f;
  float AnimSpeedValueIncrimenter = 0.1f;
  std::vector<engine::Ref<engine::Transform>> MovePoints;
  int32_t MoveIndex = 0;
  engine::Ref<anim::Animator> hostage;
  int32_t ShootWaitCountCheckValue = 100;
  engine::Ref<render::Camera> PlayerCamera;
  float ZoomInCameraFovValue = 30;
  float ZoomOutCameraFovValue = 60;
  float CurrentCameraFovValue = 60;
  float CameraFovValueIncrimenter = 0.1f;
  float MaxHealth = 100;
  engine::Ref<ui::Image> HealthFill;
  engine::Ref<anim::Animator> DamageAnim;
  bool DontTakeDamage = false;
  engine::Ref<engine::Transform> EnemyLookAtPos;
  engine::Ref<engine::Transform> EnemyBulletTargetPos;
  float CurrentHealth = 0;
  bool Moving = false;
  bool WeaponDrawn = false;
  int32_t EnemiesKilledOnThisPoint = 0;
  bool CanShoot = false;
  int32_t ShootWaitCountValue = 0;
  bool TouchInputBlocked = false;
  engine::Ref<ui::Image> AimEffect;
  static inline engine::PerEngine<engine::Ref<ControllerManager>> instance;

  // Called by GameManager.
  void SetupController();
  void StartUpGamePlay();
  void ReviveHealth();
  void BonusTargetsEndCall() { MoveToNextPoint(); }
  void BonusChickenEndCall() { MoveToNextPoint(); }

  // Called by the world actors.
  void EnemyKilled();
  void PlayerTakeDamage(float Damage);

  // Called by input, at most once each per frame, hold first.
  void OnShootHoldCall();
  void OnShootUpCall();
  void OnShootDownCall();

  void MoveToNextPoint();
  void DrawWeapon();
  void ReleaseWeapon();
  void SetHealth(float HealthX, bool PlayerIsHit);
  void ResetShootCheck(float Delay);
  // Re-arms the shot gate: after 0.85 s for the string-release event, else after one frame;
  // not while the bow is drawn or its counted arrow has not left yet.
  engine::Routine ResettingCheckProcess(float Delay);
  // Called by the release event before it spawns an arrow: true (and the debt is settled)
  // when a counted shot is owed one, false for a release that no shot asked for.
  bool TakeOwedArrow();
  bool ArrowOwed() const { return arrowOwed_; }
  engine::Routine LerpTowardsCurrnetPointPos();

  // The point the archer stands at (or has just left), or null before the first arrival.
  engine::Transform* CurrentPoint() const;
  MovePointData* CurrentPointData() const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  anim::Animator* CharacterAnimator() const;
  void SetCharacterTrigger(const char* name);
  void OutOfArrowsCheck();
  // Spawns the owed arrow now, for when something is about to cut the release animation.
  void SettleOwedArrow();
  // Draws, releases and damage count only while the level is going on.
  bool LevelGoingOn() const;

  bool arrowOwed_ = false;
};
