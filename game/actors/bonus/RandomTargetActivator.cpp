/*
 * Loops over random picks and, when the picked target is down, starts a separate routine that
 * raises it and later lowers it. The loop moves on after 2 seconds while a raised target has 5, so
 * several can stand at once. Start lowers all targets first, because only those marked dead are
 * raised.
 */
#include "game/actors/bonus/RandomTargetActivator.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/flow/GameManager.h"
#include "platform/engine/Random.h"

namespace {
bool LevelGoingOn() {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->gameplayState == GameplayState::OnGoing;
}
}  // namespace

void RandomTargetActivator::Start() {
  for (auto& t : Targets)
    if (BonusItemScript* target = t.get()) target->StartingTargetValue();
  StartCoroutine(ActivateRandomTarget());
}

engine::Routine RandomTargetActivator::ActivateRandomTarget() {
  co_await engine::NextFrame;
  for (;;) {
    if (Targets.empty()) co_return;
    engine::Random* random = engine().Service<engine::Random>();
    LastActivatedTargetIndex = random ? random->Range(0, int(Targets.size())) : 0;
    BonusItemScript* target = Targets[size_t(LastActivatedTargetIndex)].get();
    if (target && target->IsDead) {
      StartCoroutine(Target_Process(Targets[size_t(LastActivatedTargetIndex)]));
      co_await YieldWaitSecondsScript::waitForSeconds2;
      if (!LevelGoingOn()) co_return;
    } else {
      // A standing or empty pick costs a short wait, so the retry does not spin within one frame.
      co_await YieldWaitSecondsScript::waitForSeconds0_1;
      if (LevelGoingOn()) continue;
      // A level that is not going on gets 2 more seconds; after that the loop ends for good.
      co_await YieldWaitSecondsScript::waitForSeconds2;
      if (!LevelGoingOn()) co_return;
    }
  }
}

engine::Routine RandomTargetActivator::Target_Process(engine::Ref<BonusItemScript> TargetX) {
  if (!LevelGoingOn() || !TargetX) co_return;
  TargetX->ActivateTarget(true);
  co_await YieldWaitSecondsScript::waitForSeconds5;
  // Checked again because the level may have ended or the target gone during the wait.
  if (LevelGoingOn())
    if (BonusItemScript* t = TargetX.get()) t->ActivateTarget(false);
}
