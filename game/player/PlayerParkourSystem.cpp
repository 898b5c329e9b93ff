#include "game/player/PlayerParkourSystem.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "platform/anim/Animator.h"

void PlayerParkourSystem::DoParkour(ParkourPointType TypeX, float TimeChangeX, ParkourCameraPosType CamPosX) {
  if (CiniCameraController* cam = CiniCameraController::instance.get()) {
    switch (CamPosX) {
      case ParkourCameraPosType::Front: cam->ChangeParkourToFront(); break;
      case ParkourCameraPosType::Top: cam->ChangeParkourToTop(); break;
      case ParkourCameraPosType::Mid: cam->ChangeParkourToMid(); break;
      case ParkourCameraPosType::Bottom: cam->ChangeParkourToBottom(); break;
      case ParkourCameraPosType::High: cam->ChangeParkourHigh(); break;
      default: break;  // keeps the last viewpoint
    }
  }
  if (ControllerManager* c = controllerManager.get())
    if (PlayerItemSelector* s = c->playerItemSelector.get())
      if (PlayerAnimatorEventsHandler* ch = s->SelectedCharacter())
        if (anim::Animator* a = ch->CharacterAnimator())
          if (const char* trigger = ToString(TypeX)) a->SetTrigger(trigger);
  StartCoroutine(ParkourSlowMo(TimeChangeX));
}

engine::Routine PlayerParkourSystem::ParkourSlowMo(float TimeChangeX) {
  if (CiniCameraController* cam = CiniCameraController::instance.get()) cam->ChangeMainCameraPos(true);
  time().timeScale = TimeChangeX;
  co_await YieldWaitSecondsScript::waitForSeconds1;
  time().timeScale = 1;
  co_await YieldWaitSecondsScript::waitForSeconds0_5;
  if (CiniCameraController* cam = CiniCameraController::instance.get()) cam->ChangeMainCameraPos(false);
}
