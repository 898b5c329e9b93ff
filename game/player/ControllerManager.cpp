/*
 * Runs the level as a loop: MoveToNextPoint sends the agent off, LateUpdate notices the arrival, a
 * coroutine turns the archer and advances MoveIndex, and enough kills start the next leg until the
 * route is used up. MoveIndex is the index of the target while walking and one past the current
 * point once he stands there. Shots pass three flags: CanShoot admits a draw, WeaponDrawn admits a
 * release, and arrowOwed_ keeps the gate shut until the counted arrow is out. SetupController
 * supplies the mission's route and the health, so it comes before StartUpGamePlay.
 */
#include "game/player/ControllerManager.h"

#include <cmath>

#include "core/YieldWaitSecondsScript.h"
#include "game/actors/VibrationManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelDataHandler.h"
#include "game/flow/MovePointData.h"
#include "game/player/AimControllerManager.h"
#include "game/player/CiniCameraController.h"
#include "game/player/InputControlManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "game/player/PlayerParkourSystem.h"
#include "game/player/WeaponsCameraRotation.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

using engine::Quaternion;
using engine::Routine;
using engine::Transform;

namespace {
// Angle between two rotations in degrees, 0 when they are practically equal.
float RotationGap(Quaternion a, Quaternion b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle: 0.966 gives 15 degrees, doubled to 30.
  float d = std::fabs(Quaternion::Dot(a, b));
  if (d > 0.999999f) return 0;
  return 2.0f * std::acos(std::fmin(d, 1.0f)) * engine::Mathf::Rad2Deg;
}
}  // namespace

void ControllerManager::Awake() {
  if (!instance) instance = this;
}

void ControllerManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

anim::Animator* ControllerManager::CharacterAnimator() const {
  if (PlayerItemSelector* s = playerItemSelector.get())
    if (PlayerAnimatorEventsHandler* c = s->SelectedCharacter()) return c->CharacterAnimator();
  return nullptr;
}

void ControllerManager::SetCharacterTrigger(const char* name) {
  if (anim::Animator* a = CharacterAnimator()) a->SetTrigger(name);
}

Transform* ControllerManager::CurrentPoint() const {
  // MoveIndex 1 means the archer stands at MovePoints[0]; 0 means he has not reached a point yet.
  if (MoveIndex < 1 || size_t(MoveIndex) > MovePoints.size()) return nullptr;
  return MovePoints[size_t(MoveIndex - 1)].get();
}

MovePointData* ControllerManager::CurrentPointData() const {
  Transform* p = CurrentPoint();
  return p ? p->gameObject().GetComponent<MovePointData>() : nullptr;
}

void ControllerManager::SetupController() {
  LevelDataSet* mission = LevelDataHandler::instance ? LevelDataHandler::instance->GetCurrentMissionData() : nullptr;
  nav::NavMeshAgent* agent = myPathAgent.get();
  // Without mission data the route, the hostage and the agent's pose stay as they were set before.
  if (mission) {
    MovePoints = mission->MovePoints;
    hostage = mission->GetHostageAnimator();
    // The pose is set before the agent's object is switched on below, so an inactive agent wakes
    // at the start position.
    if (agent)
      if (Transform* start = mission->PlayerStartPosition.get())
        agent->transform().SetPositionAndRotation(start->position(), start->rotation());
  }
  if (agent) agent->gameObject().SetActive(true);
  if (PlayerItemSelector* s = playerItemSelector.get()) s->InitializePlayerItems();
  if (GameManager* gm = gameManager.get()) gm->SetPlayerCharacterUI();
  SetHealth(MaxHealth, false);
}

void ControllerManager::StartUpGamePlay() {
  if (InputControlManager* in = myInputControlManager.get()) in->gameObject().SetActive(true);
  EnemiesKilledOnThisPoint = 0;
  MoveToNextPoint();
}

void ControllerManager::ReviveHealth() { SetHealth(MaxHealth, false); }

void ControllerManager::MoveToNextPoint() {
  // The run (or the win) would cut a release whose event has not spawned its arrow yet.
  SettleOwedArrow();
  if (ControllerHudBase) ControllerHudBase->SetActive(false);
  // Dropping the draw makes Update zoom out and OnShootUpCall refuse a late finger lift. CanShoot
  // is opened again by the reset that follows the next arrival.
  WeaponDrawn = false;
  if (AimControllerManager* aim = AimControllerManager::instance.get()) {
    aim->InAimMode = false;
    if (WeaponsCameraRotation* w = aim->WeaponsCameraRotationScript.get()) w->ResetWeaponCameraRotater = true;
  }
  if (CiniCameraController* cam = CiniCameraController::instance.get()) cam->IsCameraPosHolderClose = false;

  // MoveIndex is not advanced here but after the arrival, so this check doubles as the win test:
  // with three points, the call made at the third finds MoveIndex 3 and falls through to the win.
  if (size_t(MoveIndex) < MovePoints.size()) {
    Transform* next = MovePoints[size_t(MoveIndex)].get();
    if (nav::NavMeshAgent* agent = myPathAgent.get()) {
      // The agent steers the facing again while running; the turn at the previous point had
      // switched that off.
      agent->updateRotation = true;
      if (next) agent->SetDestination(next->position());
    }
    if (myPlayerParkourSystem) myPlayerParkourSystem->gameObject().SetActive(true);
    SetCharacterTrigger("Run");
    Moving = true;
    // The enemies of the point ahead are activated at departure, while the archer is still on his
    // way.
    if (next)
      if (MovePointData* d = next->gameObject().GetComponent<MovePointData>()) d->ActivateEnemies();
    return;
  }
  if (anim::Animator* h = hostage.get()) {
    if (h->layerCount() > 1) h->SetLayerWeight(1, 1);
    hostage.reset();
  }
  if (InputControlManager* in = myInputControlManager.get()) in->gameObject().SetActive(false);
  if (GameManager* gm = gameManager.get()) gm->GameEnd_Won();
}

void ControllerManager::LateUpdate() {
  if (!Moving || size_t(MoveIndex) >= MovePoints.size()) return;
  Transform* target = MovePoints[size_t(MoveIndex)].get();
  nav::NavMeshAgent* agent = myPathAgent.get();
  if (!target || !agent) return;
  // This is the full distance including height, so a point placed more than 0.2 above or below the
  // agent's position never counts as reached.
  if (engine::Vector3::Distance(agent->transform().position(), target->position()) > 0.2f) return;
  SetCharacterTrigger("Idle");
  // Cleared before the coroutine starts, since LateUpdate would otherwise start another one every
  // frame while the archer stands within range.
  Moving = false;
  if (CiniCameraController* cam = CiniCameraController::instance.get()) cam->IsCameraPosHolderClose = true;
  StartCoroutine(LerpTowardsCurrnetPointPos());
}

Routine ControllerManager::LerpTowardsCurrnetPointPos() {
  if (nav::NavMeshAgent* agent = myPathAgent.get()) agent->updateRotation = false;
  co_await engine::NextFrame;
  // MoveIndex still names the point just reached. If that point is missing the loop ends at once,
  // but the steps after it still run and open the controls.
  engine::Ref<Transform> point = size_t(MoveIndex) < MovePoints.size() ? MovePoints[size_t(MoveIndex)] : nullptr;
  for (;;) {
    // Fetched again after every wait, because the agent can disappear between frames.
    nav::NavMeshAgent* agent = myPathAgent.get();
    if (!agent || !point) break;
    Transform& root = agent->transform();
    Quaternion goal = point->localRotation();
    // At 60 frames per second each step closes about 8 percent of the gap, so 60 degrees become
    // about 55. The steps shrink near the goal, which is why one degree is close enough to finish.
    root.SetLocalRotation(Quaternion::Lerp(root.localRotation(), goal, 5.0f * time().deltaTime));
    if (RotationGap(root.localRotation(), goal) <= 1.0f) break;
    co_await engine::NextFrame;
  }
  co_await YieldWaitSecondsScript::waitForSeconds0_01;
  GameManager* gm = gameManager.get();
  MovePointData* data = point ? point->gameObject().GetComponent<MovePointData>() : nullptr;
  if (data && gm) gm->SpawnFlyingBox(data->ShouldSpawnFlyingBox);
  // From here on CurrentPointData returns the point just reached, so kills are measured against
  // its NumberOfEnemies.
  ++MoveIndex;
  if (gm) gm->CheckTutorial1();
  if (myPlayerParkourSystem) myPlayerParkourSystem->gameObject().SetActive(false);
  if (ControllerHudBase) ControllerHudBase->SetActive(true);
  if (AimControllerManager* aim = AimControllerManager::instance.get()) aim->InAimMode = true;
  // The gate opens one frame later, not at once, and only if no draw or owed arrow is pending by
  // then.
  StartCoroutine(ResettingCheckProcess(0));
  if (gm) gm->CheckAndStartBonusTimer();
  if (MovePointData* now = CurrentPointData(); now && gm) gm->SetupChickenValues(now->NumberOfEnemies);
}

void ControllerManager::EnemyKilled() {
  if (VibrationManager* v = VibrationManager::instance.get()) v->VibrateOnEnemyKilled();
  ++EnemiesKilledOnThisPoint;
  // A point without data never advances through kills. The counter is cleared before the move so
  // that the next point starts from zero.
  if (MovePointData* d = CurrentPointData(); d && EnemiesKilledOnThisPoint >= d->NumberOfEnemies) {
    EnemiesKilledOnThisPoint = 0;
    MoveToNextPoint();
  }
  OutOfArrowsCheck();
}

void ControllerManager::OutOfArrowsCheck() {
  GameManager* gm = gameManager.get();
  if (gm && gm->NumberOfArrows <= 0 && gm->gameplayState == GameplayState::OnGoing) gm->GameEnd_Lose(false);
}

void ControllerManager::PlayerTakeDamage(float Damage) {
  if (!LevelGoingOn()) return;
  GameManager* gm = gameManager.get();
  // With DontTakeDamage set, health and vibration are skipped but the hit flash still plays.
  if (!DontTakeDamage) {
    SetHealth(CurrentHealth - Damage, true);
    if (VibrationManager* v = VibrationManager::instance.get()) v->VibrateOnPlayerHurt();
  }
  if (anim::Animator* flash = DamageAnim.get()) flash->SetTrigger("Hit");
  // Health is not clamped, so 10 minus 25 leaves -15; the test therefore covers values below zero.
  if (CurrentHealth <= 0 && gm) gm->GameEnd_Lose(true);
}

void ControllerManager::SetHealth(float HealthX, bool) {
  CurrentHealth = HealthX;
  if (ui::Image* fill = HealthFill.get()) fill->SetFillAmount(MaxHealth != 0 ? HealthX / MaxHealth : 0);
}

bool ControllerManager::LevelGoingOn() const {
  GameManager* gm = gameManager.get();
  // Without a GameManager the level counts as going on, so draws and damage still work.
  return !gm || gm->gameplayState == GameplayState::OnGoing;
}

void ControllerManager::OnShootDownCall() {
  if (TouchInputBlocked || !LevelGoingOn()) return;
  // The hold call comes first in a frame, so the press has already been counted; a successful draw
  // sets the count back to zero and the wait starts from there.
  if (!Moving && CanShoot && !arrowOwed_) {
    DrawWeapon();
    if (GameManager* gm = gameManager.get()) gm->CheckTutorial2();
    ShootWaitCountValue = 0;
  }
  // This serves a second press on a bow that is already drawn. If the first touch ended after 20
  // frames, the bow stayed drawn with the count at 20; the new press makes it 21, this adds 100,
  // and lifting the finger at 121 fires.
  if (ShootWaitCountValue > 0) ShootWaitCountValue += ShootWaitCountCheckValue;
}

void ControllerManager::OnShootHoldCall() {
  // Counts calls, one per held frame, not seconds.
  if (!TouchInputBlocked) ++ShootWaitCountValue;
}

void ControllerManager::OnShootUpCall() {
  // A finger lifted too early changes nothing: the bow stays drawn and the count is kept for the
  // next press.
  if (TouchInputBlocked || ShootWaitCountValue < ShootWaitCountCheckValue || !WeaponDrawn || !LevelGoingOn()) return;
  ReleaseWeapon();
  if (GameManager* gm = gameManager.get()) gm->CheckTutorial3();
  ShootWaitCountValue = 0;
}

void ControllerManager::DrawWeapon() {
  if (WeaponDrawn) return;
  // OnShootDownCall already refuses a draw while an arrow is owed; this covers direct calls, where
  // the new animation would cut the release short.
  SettleOwedArrow();
  CanShoot = false;
  SetCharacterTrigger("Draw Arrow");
  WeaponDrawn = true;
  if (AimEffect) AimEffect->gameObject().SetActive(true);
}

void ControllerManager::ReleaseWeapon() {
  if (AimEffect) AimEffect->gameObject().SetActive(false);
  SetCharacterTrigger("Release Arrow");
  WeaponDrawn = false;
  // The gate opens again 0.85 s after this shot's string release, whatever armed it before.
  CanShoot = false;
  arrowOwed_ = true;
  if (GameManager* gm = gameManager.get()) gm->DecreseArrow(1);
  if (VibrationManager* v = VibrationManager::instance.get()) v->VibrateOnFire();
}

void ControllerManager::ResetShootCheck(float Delay) { StartCoroutine(ResettingCheckProcess(Delay)); }

Routine ControllerManager::ResettingCheckProcess(float Delay) {
  // The exact comparison holds only for callers passing the same 0.85f literal; another delay,
  // such as 0.5, waits a single frame.
  if (Delay == 0.85f)
    co_await YieldWaitSecondsScript::waitForSeconds0_85;
  else
    co_await engine::NextFrame;
  // A draw that began during the turn, or an arrow still to leave, keeps the gate shut: the
  // string release of that shot re-arms it.
  if (!WeaponDrawn && !arrowOwed_) CanShoot = true;
}

// Tests and clears in one step, so a shot yields one arrow even if its release event arrives again
// after SettleOwedArrow has spawned it.
bool ControllerManager::TakeOwedArrow() {
  if (!arrowOwed_) return false;
  arrowOwed_ = false;
  return true;
}

void ControllerManager::SettleOwedArrow() {
  if (!arrowOwed_) return;
  PlayerItemSelector* s = playerItemSelector.get();
  PlayerAnimatorEventsHandler* character = s ? s->SelectedCharacter() : nullptr;
  // A trigger not yet consumed would otherwise play the release animation later, for an arrow that
  // has already left.
  if (anim::Animator* a = CharacterAnimator()) a->ResetTrigger("Release Arrow");
  // The debt must still stand during this call, because the release path asks TakeOwedArrow before
  // it spawns.
  if (character) character->ReleaseArrow();
  arrowOwed_ = false;  // without a character there is nothing to spawn it from
}

void ControllerManager::Update() {
  if (WeaponDrawn) {
    // Both values move by a fixed step per frame: with the defaults the view narrows from 60 to 30
    // in about 300 frames, while the animation slows from 1 to 0.4 in about six. After the release
    // the view widens just as gradually, but the speed returns to 1 at once.
    if (CurrentCameraFovValue > ZoomInCameraFovValue) CurrentCameraFovValue -= CameraFovValueIncrimenter;
    if (CurrentAnimSpeedValue > MinAnimSpeedValue) CurrentAnimSpeedValue -= AnimSpeedValueIncrimenter;
  } else {
    if (CurrentCameraFovValue < ZoomOutCameraFovValue) CurrentCameraFovValue += CameraFovValueIncrimenter;
    CurrentAnimSpeedValue = 1;
  }
  if (render::Camera* cam = PlayerCamera.get()) cam->fieldOfView = CurrentCameraFovValue;
  // A large step could push the speed below zero; the animator then keeps its last speed.
  if (anim::Animator* a = CharacterAnimator(); a && CurrentAnimSpeedValue >= 0) a->speed = CurrentAnimSpeedValue;
}
