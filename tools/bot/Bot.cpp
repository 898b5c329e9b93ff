#include "tools/bot/Bot.h"

#include "game/actors/EnemyAi.h"
#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/actors/EnemyHitBox.h"
#include "game/flow/GameManager.h"
#include "game/flow/MovePointData.h"
#include "game/player/ControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/InputControlManager.h"
#include "game/player/ScreenAimSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/UISystem.h"

namespace bot {

using engine::Vector2;
using engine::Vector3;

Bot::Bot(engine::Engine& engine, input::ScriptedInputSource& finger) : engine_(engine), finger_(finger) {}

EnemyHitBox* Bot::target() const { return target_.get(); }
BonusItemPartScript* Bot::bonusTarget() const { return bonusTarget_.get(); }

namespace {
bool Alive(EnemyAi* e) { return e && !e->IsDead && e->gameObject().activeInHierarchy(); }

Vector3 Centre(engine::Component& part) {
  if (auto* c = part.gameObject().GetComponent<engine::Collider>()) return part.transform().TransformPoint(c->center());
  return part.transform().position();
}

// A part of a bonus item worth shooting now: the item is up (a target) or alive (a chicken)
// and the part's collider takes hits.
bool Shootable(BonusItemPartScript* part) {
  if (!part || !part->gameObject().activeInHierarchy()) return false;
  BonusItemScript* item = part->myItemScript.get();
  if (!item || item->IsDead) return false;
  engine::Collider* c = part->GetComponent<engine::Collider>();
  return c && c->enabled();
}
}  // namespace

Bot::Aim Bot::ChooseTarget(ControllerManager& c) const {
  MovePointData* point = c.CurrentPointData();
  if (!point) return {};
  Aim bonus;
  for (auto& g : point->Enemies) {
    engine::GameObject* obj = g.get();
    if (!obj) continue;
    if (BonusItemScript* item = obj->GetComponent<BonusItemScript>()) {
      // Reward items are shot last: the ordinary ones are what end a chicken point.
      for (auto& p : item->Parts)
        if (Shootable(p.get()) &&
            (!bonus || (rewardItemsLast && bonus.part->myItemScript->IsReward && !item->IsReward)))
          bonus.part = p.get();
      continue;
    }
    EnemyAi* enemy = obj->GetComponent<EnemyAi>();
    if (!Alive(enemy)) continue;
    EnemyHitBox* fallback = nullptr;
    for (auto& b : enemy->myBodyPartsHitBoxs)
      if (EnemyHitBox* box = b.get()) {
        if (box->IsHead == aimForHead) return {box, nullptr};
        if (!fallback) fallback = box;
      }
    if (fallback) return {fallback, nullptr};
  }
  return bonus;
}

bool Bot::StillWorthAiming() const {
  if (EnemyHitBox* box = target_.get()) return Alive(box->myEnemyAi.get());
  return Shootable(bonusTarget_.get());
}

void Bot::Lift() {
  finger_.Release();
  phase_ = Phase::Cooldown;
  held_ = 0;
  ++shots_;
}

void Bot::Tick() {
  if (!finger_.idle()) return;  // a step queued earlier plays this frame
  ControllerManager* c = ControllerManager::instance.get();
  // An offer panel blocks the touch; a player who wants none of it says no and plays on.
  if (c && c->TouchInputBlocked && declineOffers) {
    for (const char* no : {"BtnGetShopItemNo", "BtnFlyingBoxNo"})
      if (PressButton(no)) return;
  }
  InputControlManager* in = c ? c->myInputControlManager.get() : nullptr;
  bool playing = c && in && in->gameObject().activeInHierarchy() && !c->TouchInputBlocked;
  if (GameManager* gm = GameManager::instance.get(); gm && gm->gameplayState != GameplayState::OnGoing) playing = false;

  switch (phase_) {
    case Phase::Cooldown:
      // Wait for the bow to be ready again (or for the archer to leave the point).
      if (!c || c->CanShoot || c->Moving || !playing) phase_ = Phase::Waiting;
      return;
    case Phase::Waiting: {
      if (!playing || c->Moving || !c->CanShoot) return;
      Aim aim = ChooseTarget(*c);
      if (!aim) return;
      target_ = aim.box;
      bonusTarget_ = aim.part;
      const engine::Screen& s = engine_.screen();
      finger_.Press({s.width * 0.5f, s.height * 0.45f});
      phase_ = Phase::Holding;
      held_ = 0;
      return;
    }
    case Phase::Holding: {
      ++held_;
      if (!playing) {
        Lift();
        return;
      }
      if (!StillWorthAiming()) {
        Aim aim = ChooseTarget(*c);
        target_ = aim.box;
        bonusTarget_ = aim.part;
      }
      engine::Component* box = target_ ? static_cast<engine::Component*>(target_.get()) : bonusTarget_.get();
      // A person watches the aim line and moves it onto the target: the error is between the
      // target and the point of the line at the target's distance, as seen on the screen.
      ScreenAimSystem* marker = ScreenAimSystem::instance.get();
      render::Camera* cam = marker ? marker->myPlayerCamera.get() : nullptr;
      ArrowLazerScript* line = engine_.FindObjectOfType<ArrowLazerScript>();
      render::LineRenderer* drawn = line ? line->myLineRenderer.get() : nullptr;
      bool ready = held_ > c->ShootWaitCountCheckValue + extraHoldFrames;
      if (!box || !cam || !drawn || !marker->IsActiveForAim || drawn->positionCount() < 2) {
        if (held_ > giveUpFrames) Lift();
        return;  // the line shows once the string is pulled
      }
      Vector3 aimAt = Centre(*box);
      Vector3 from = drawn->GetWorldPosition(0);
      Vector3 onLine = from + (drawn->GetWorldPosition(1) - from).normalized() * Vector3::Distance(from, aimAt);
      Vector3 want = cam->WorldToScreenPoint(aimAt);
      Vector3 have = cam->WorldToScreenPoint(onLine);
      Vector2 error{want.x - have.x, want.y - have.y};
      // Bonus items stand in the open, so the bot trusts its aim there whatever the line's colour.
      bool red = line->CurrentLazer == ArrowLazerType::EnemyHit || !target_;
      if ((ready && red && error.magnitude() <= aimTolerancePixels) || held_ > giveUpFrames) {
        Lift();
        return;
      }
      Vector2 step = error * gain;
      float len = step.magnitude();
      if (len > maxDragPixels) step = step * (maxDragPixels / len);
      if (len > 0.05f) finger_.Drag(step, 1);
      return;
    }
  }
}

bool Bot::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  double end = engine_.time().unscaledTime + maxSeconds;
  while (!pred()) {
    if (engine_.time().unscaledTime >= end) return false;
    Tick();
    engine_.RunFrame();
  }
  return true;
}

bool Bot::ClearCurrentPoint(double maxSeconds) {
  ControllerManager* c = ControllerManager::instance.get();
  if (!c) return false;
  engine::Ref<ControllerManager> ref(c);
  auto over = [] {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->gameplayState != GameplayState::OnGoing;
  };
  // First stand at a point (walk there if on the way).
  if (!RunUntil([&] { return !ref || over() || (!ref->Moving && ref->CurrentPoint() && ref->CanShoot); }, maxSeconds))
    return false;
  if (!ref || over()) return true;
  int index = ref->MoveIndex;
  return RunUntil(
      [&] {
        ControllerManager* now = ref.get();
        GameManager* gm = GameManager::instance.get();
        return !now || now->MoveIndex != index || now->Moving ||
               (gm && gm->gameplayState != GameplayState::OnGoing);
      },
      maxSeconds);
}

bool Bot::PlayRoute(double maxSeconds) {
  return RunUntil(
      [] {
        ControllerManager* c = ControllerManager::instance.get();
        GameManager* gm = GameManager::instance.get();
        // The route is done when the level is: arriving at the last point is not yet clearing it.
        if (gm) return gm->gameplayState != GameplayState::OnGoing;
        return !c;
      },
      maxSeconds);
}

bool ParseRevive(std::string_view text, Revive& out) { return engine::ParseName(kReviveNames, text, out); }

bool Bot::TakeRevive() {
  auto shown = [&](const char* name) {
    engine::GameObject* g = engine_.Find(name);
    return g && g->activeInHierarchy();
  };
  // The very first loss offers only the free revive: it is the lose screen's one way out, so
  // even a bot that takes no revives presses it.
  if (revive == Revive::Never || revivesTaken_ >= revivesPerLevel) {
    if (!shown("BtnLoseRevive_free") || shown("BtnLoseNext")) return false;
    return PressButton("BtnLoseRevive_free");
  }
  bool pressed = false;
  if (shown("BtnLoseRevive_free")) pressed = PressButton("BtnLoseRevive_free");
  else if (revive == Revive::Video && shown("BtnLoseRevive_ad")) pressed = PressButton("BtnLoseRevive_ad");
  if (pressed) ++revivesTaken_;
  return pressed;
}

bool Bot::PressButton(std::string_view name) {
  ui::UISystem* ui = engine_.GetSystem<ui::UISystem>();
  return ui && ui->PressButton(name);
}

}  // namespace bot
