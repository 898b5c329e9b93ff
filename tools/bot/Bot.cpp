#include "tools/bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "game/actors/EnemyAi.h"
#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/actors/EnemyHitBox.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "game/flow/MovePointData.h"
#include "game/player/ControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/InputControlManager.h"
#include "game/player/ScreenAimSystem.h"
#include "game/shop/Inventory.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "ui/ChapterNode.h"
#include "ui/Header.h"
#include "ui/LevelsDisplay.h"
#include "ui/MainMenu.h"
#include "ui/MapController.h"

namespace bot {

using engine::Vector2;
using engine::Vector3;

Bot::Bot(engine::Engine& engine, input::ScriptedInputSource& finger) : engine_(engine), finger_(finger) {}

namespace {
// How a person's play falls off with skill, at skill 0; skill 1 adds nothing.
constexpr double kReactionSeconds = 0.35;     // the least extra wait after the archer stops
constexpr double kReactionSpread = 0.5;       // ... plus up to this much more
constexpr float kSlowerAim = 0.5f;            // share of the drag speed lost
constexpr float kLooserTolerance = 10;        // pixels more the marker may be off at the release
constexpr double kSlipPixels = 24;            // spread of the finger's slip as it lets go, per axis
}  // namespace

void Bot::SetSkill(double skill, uint64_t seed) {
  skill_ = std::clamp(std::isfinite(skill) ? skill : 1.0, 0.0, 1.0);
  random_.seed(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull);
}

double Bot::Uniform() { return double(random_() >> 11) * (1.0 / 9007199254740992.0); }
double Bot::Normal() {
  // Box-Muller on the bot's own draws, so a seed gives the same slips on every library.
  double u = 1.0 - Uniform(), v = Uniform();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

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
  // A person's finger slips a little as it lets go, more the less practised the hand.
  if (skill_ < 1) {
    double spread = kSlipPixels * (1 - skill_);
    Vector2 slip{float(Normal() * spread), float(Normal() * spread)};
    if (slip.magnitude() > 0.05f) finger_.Drag(slip, 1);
  }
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
      if (!playing || c->Moving || !c->CanShoot) {
        if (c && c->Moving) stopped_ = true;
        return;
      }
      // A person takes a moment to see what is there once the archer stops.
      if (stopped_) {
        stopped_ = false;
        if (skill_ < 1) {
          double wait = (1 - skill_) * (kReactionSeconds + kReactionSpread * Uniform());
          reactFrames_ = int(std::lround(wait / 0.016666666666666666));
        }
      }
      if (reactFrames_ > 0) {
        --reactFrames_;
        return;
      }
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
      // The aim line lives on the archer for the whole level: found once (switched off or
      // not), not searched for among every object at each frame of aiming; while it is
      // switched off the bot sees no line.
      ArrowLazerScript* line = line_.get();
      if (!line || line->destroyRequested() || line->gameObject().destroyRequested()) {
        line = engine_.FindObjectOfType<ArrowLazerScript>(true);
        line_ = engine::Ref<ArrowLazerScript>(line);
      }
      if (line && !line->gameObject().activeInHierarchy()) line = nullptr;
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
      float tolerance = aimTolerancePixels + kLooserTolerance * float(1 - skill_);
      if ((ready && red && error.magnitude() <= tolerance) || held_ > giveUpFrames) {
        Lift();
        return;
      }
      Vector2 step = error * (gain * (1 - kSlowerAim * float(1 - skill_)));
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

namespace bot {

namespace {
bool ShownObject(engine::GameObject* g) { return g && g->activeInHierarchy(); }
}  // namespace

void Bot::Pause(double seconds) {
  WaitFrames([] { return false; }, seconds);
}

bool Bot::WaitFrames(const std::function<bool()>& pred, double seconds) {
  // Counted in frames, as the clock stands still while an ad covers the game.
  for (long frames = long(seconds * 60) + 1; !pred(); --frames) {
    if (frames <= 0 || engine_.quitRequested()) return false;
    engine_.RunFrame();
  }
  return true;
}

bool Bot::TapObject(std::string_view name) {
  engine::GameObject* go = engine_.Find(name);
  auto* rect = go && go->activeInHierarchy() ? go->GetComponent<ui::RectTransform>() : nullptr;
  if (!rect) return false;
  Vector2 at = rect->screenRect().center();
  const engine::Screen& s = engine_.screen();
  if (at.x < 0 || at.y < 0 || at.x > float(s.width) || at.y > float(s.height)) return false;
  finger_.Clear();
  // A finger still down from the level (its last shot cut short by the win) comes up first.
  if (finger_.current().down) finger_.Release();
  finger_.Tap(at);
  return WaitFrames([&] { return finger_.idle(); }, 10);
}

bool Bot::PressFirstShown(std::initializer_list<std::string> names) {
  for (const std::string& n : names)
    if (ShownObject(engine_.Find(n)) && PressButton(n)) return true;
  return false;
}

ChapterNode* Bot::NodeToTap() const {
  // A full-screen ad covers the menu (and holds the game) until it is closed.
  if (engine_.isPaused()) return nullptr;
  MainMenu* menu = engine_.FindObjectOfType<MainMenu>();
  LevelsDisplay* map = engine_.FindObjectOfType<LevelsDisplay>();
  if (!menu || !map || !ShownObject(&map->gameObject())) return nullptr;
  // The map slides to the player's chapter after the menu opens; a tap meets its blocker
  // until it rests.
  MapController* links = map->mapController;
  if (links && ShownObject(links->touchBlocker.get())) return nullptr;
  if (ShownObject(menu->touchBlocker.get())) return nullptr;
  ChapterNode* node = nullptr;
  for (ChapterNode* n : map->chapterNodes)
    if (n && n->state() == ChapterState::Current) node = n;
  if (!node || !ShownObject(&node->gameObject())) return nullptr;
  auto* rect = node->GetComponent<ui::RectTransform>();
  Vector2 at = rect ? rect->screenRect().center() : Vector2{-1, -1};
  const engine::Screen& s = engine_.screen();
  if (at.x < 0 || at.y < 0 || at.x > float(s.width) || at.y > float(s.height)) return nullptr;
  return node;
}

bool Bot::StartLevelFromMap(std::string& problem, double maxSeconds) {
  phase_ = Phase::Waiting;
  finger_.Clear();
  ChapterNode* node = nullptr;
  auto ready = [&] { return (node = NodeToTap()) != nullptr; };
  if (!WaitFrames(ready, maxSeconds)) {
    LevelsDisplay* map = engine_.FindObjectOfType<LevelsDisplay>();
    bool current = false;
    for (ChapterNode* n : map ? map->chapterNodes : std::vector<ChapterNode*>{})
      current = current || (n && n->state() == ChapterState::Current);
    if (!map) problem = "the main menu shows no level map";
    else if (!current) problem = "the level map shows no current chapter to press";
    else problem = "the level map's current chapter never came to rest on the screen";
    return false;
  }
  engine::Ref<MainMenu> started(engine_.FindObjectOfType<MainMenu>());
  if (!TapObject(node->gameObject().name)) {
    problem = "the current chapter's node could not be tapped";
    return false;
  }
  // The press puts the menu's blocker up while the level loads (or the level is already there);
  // on every fifth level an interstitial may cover the menu first, holding the game while it runs.
  if (!WaitFrames([&] { return !started || ShownObject(started->touchBlocker.get()); }, 90)) {
    problem = "tapping chapter " + std::to_string(node->Index() + 1) + " on the map did not start the level";
    return false;
  }
  return true;
}

BtnShopDataSet* Bot::CheapestItemToBuy() const {
  Inventory* inv = engine_.FindObjectOfType<Inventory>(true);
  if (!inv || !inv->gameDataScriptable) return nullptr;
  int gold = inv->gameDataScriptable->GetGoldValue();
  BtnShopDataSet* best = nullptr;
  for (const ShopItemsSettings& cat : inv->ShopItemData.ShopItemsDatas)
    for (const auto& ref : cat.ShopBtns) {
      BtnShopDataSet* b = ref.get();
      if (!b || !b->IsLocked || b->BtnId < 0) continue;
      bool forCoins = b->BuyBtnType == ShopItemBuyCase::CashAndRewardUnlock || b->BuyBtnType == ShopItemBuyCase::CashAndTry;
      if (!forCoins || b->BtnPrice > gold) continue;
      if (!best || b->BtnPrice < best->BtnPrice) best = b;
    }
  return best;
}

bool Bot::BuyCheapestItem(Purchase& bought, std::string& problem) {
  constexpr double kBetweenTaps = 0.3;  // a person's pace from one button to the next
  bought = {};
  // The menu first settles on its map, as after every level.
  if (!WaitFrames([&] { return NodeToTap() != nullptr; }, 30)) {
    problem = "the menu never settled on its level map";
    return false;
  }
  Inventory* inv = engine_.FindObjectOfType<Inventory>(true);
  BtnShopDataSet* item = CheapestItemToBuy();
  if (!inv || !item) return false;
  engine::Ref<BtnShopDataSet> want(item);
  ShopItemTypes type = item->BtnType;
  const ShopItemsSettings& cat = inv->ShopItemData.ShopItemsDatas[int(type)];
  bought.list = cat.nameOfItem;
  bought.id = item->BtnId;
  bought.name = item->characterStats.itemName;
  bought.price = item->BtnPrice;
  std::string what = bought.list + " " + std::to_string(bought.id) + " \"" + bought.name + "\"";
  auto fail = [&](const std::string& why) {
    problem = "buying " + what + ": " + why;
    return false;
  };
  // The footer's screen button (of whichever footer layout the remote switch chose).
  bool skin = type == ShopItemTypes::Skin;
  if (!PressFirstShown(skin ? std::initializer_list<std::string>{"characterUnselectedBtn", "characterUnselectedBtn_New"}
                            : std::initializer_list<std::string>{"weaponUnselectedBtn", "weaponUnselectedBtn_New"}))
    return fail(std::string("the footer's ") + (skin ? "character" : "weapon") + " button could not be pressed");
  Pause(kBetweenTaps);
  if (!skin) {
    const ShopUiRefrences& u = inv->ShopUiRefrence;
    bool bows = type == ShopItemTypes::Bow;
    engine::GameObject* tab = (bows ? u.BowPanal : u.ArrowPanal).get();
    ui::Button* tabButton = (bows ? u.BowPanalButton : u.ArrowPanalButton).get();
    if (!ShownObject(tab)) {
      if (!tabButton || !PressButton(tabButton->gameObject().name))
        return fail(std::string("the ") + (bows ? "bow" : "arrow") + " tab could not be opened");
      Pause(kBetweenTaps);
    }
  }
  if (!want || !PressButton(want->gameObject().name)) return fail("its button in the shop could not be pressed");
  Pause(kBetweenTaps);
  auto pressShown = [&](const std::vector<engine::Ref<ui::Button>>& buttons) {
    for (const auto& b : buttons)
      if (ui::Button* button = b.get(); button && ShownObject(&button->gameObject()))
        return PressButton(button->gameObject().name);
    return false;
  };
  if (!pressShown(inv->ShopUiRefrence.BtnBuy)) return fail("the shop offers no buy button for it");
  Pause(kBetweenTaps);
  if (!want || want->IsLocked) return fail("the buy button left it locked");
  if (!pressShown(inv->ShopUiRefrence.BtnEquip)) return fail("the shop offers no equip button for it");
  Pause(kBetweenTaps);
  bought.equipped = inv->gameDataScriptable &&
                    inv->gameDataScriptable->GetSelectedItemDataOf(bought.list) == bought.id;
  if (!bought.equipped) return fail("the equip button did not put it in use");
  // Back to the map, with the header's back button.
  Header* header = engine_.FindObjectOfType<Header>();
  engine::GameObject* back = header ? header->backToLevelBtn.get() : nullptr;
  if (!ShownObject(back) || !PressButton(back->name)) return fail("the header's back button could not be pressed");
  Pause(kBetweenTaps);
  return true;
}

}  // namespace bot
