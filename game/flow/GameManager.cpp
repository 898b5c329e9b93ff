/*
 * Runs one level from its start to the exit to the main menu. Start binds the buttons and picks
 * the mode (tutorial, no mission data, bonus or ordinary), and reports from play then change the
 * counters. GameEnd_Won and GameEnd_Lose close the level and act only while gameplayState is
 * OnGoing; a revive puts it back to OnGoing. A win saves the next level and its coins as owed at
 * once, and one of the two win buttons later pays them. leftLevel_ lets a single win or retry exit
 * through, and the timed steps between these points are coroutines.
 */
#include "game/flow/GameManager.h"

#include <charconv>
#include <cstdio>

#include "core/StoredKeys.h"
#include "core/YieldWaitSecondsScript.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/LevelAds.h"
#include "game/flow/LevelDataHandler.h"
#include "game/flow/MissionDataScriptable.h"
#include "game/flow/RewardsScrollerScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/actors/props/FlyingBoxScript.h"
#include "game/flow/LevelDataSet.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerItemSelector.h"
#include "platform/engine/Random.h"
#include "platform/ui/UIShiny.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "services/ads/CustomAdsScript.h"
#include "services/startup/RateUsAPIScript.h"
#include "ui/Audio_Manager.h"
#include "ui/LoadingScreen.h"

namespace {
using Ads = BrivexMediation::CustomAdsScript;

// An empty reference makes this a no-op, so a scene without some optional object still plays. Much
// of the code below leans on this and on ShowOf and SetText instead of testing each field.
void Show(const engine::Ref<engine::GameObject>& o, bool v) {
  if (engine::GameObject* g = o.get()) g->SetActive(v);
}
template <class T>
void ShowOf(const engine::Ref<T>& c, bool v) {
  if (T* t = c.get()) t->gameObject().SetActive(v);
}
void SetText(const engine::Ref<ui::Text>& t, std::string s) {
  if (ui::Text* x = t.get()) x->SetText(std::move(s));
}
// The label's pulse, when its object carries one.
void Pulse(const engine::Ref<ui::Text>& t) {
  if (ui::Text* x = t.get())
    if (auto* a = x->GetComponent<anim::Animator>()) a->Play("Pulse", 0, 0);
}
ControllerManager* Controller() { return ControllerManager::instance.get(); }
void Ambience(bool on) {
  if (LevelDataHandler* h = LevelDataHandler::instance.get()) h->SetEvnAmbience(on);
}
}  // namespace

void GameManager::Awake() {
  // The first manager to wake keeps the slot. A later one leaves it alone, and OnDestroy clears it
  // only when it holds this very object.
  if (!instance) instance = this;
}

void GameManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void GameManager::Start() {
  // Without the saved data there is no level to count, pay or save: report it and stay out.
  if (!gameDataScriptable) {
    engine().ReportError("GameManager", "object '" + name() + "' has no saved data (gameDataScriptable); the level does not start");
    // Other methods use gameDataScriptable without testing it, so the manager gives up its slot
    // and callers that look it up through instance no longer find it. For the same reason no
    // button is bound before this check.
    if (instance.get() == this) instance.reset();
    SetEnabled(false);
    return;
  }
  SetupAllUiButtons();
  StartGamePlay();
}

// A platform without a device service counts as reachable, so the buttons that need an ad stay
// usable there.
bool GameManager::Reachable() const {
  device::Device* d = engine().Service<device::Device>();
  return !d || d->internetReachability() != device::NetworkReachability::NotReachable;
}

void GameManager::SetupAllUiButtons() {
  auto& ui = AllGameplayUiRefrences;
  auto bind = [](const engine::Ref<ui::Button>& b, std::function<void()> f) {
    if (ui::Button* x = b.get()) x->onClick.AddListener(std::move(f));
  };
  bind(ui.PauseBtn, [this] { OnPauseBtn(); });
  bind(ui.PauseScreenResumeBtn, [this] { OnResume(); });
  bind(ui.PauseScreenHomeBtn, [this] { OnHomeBtn(); });
  bind(ui.PauseScreenTestNextLevelBtn, [this] { OnBtnNextLevel_Test(); });
  bind(ui.PauseScreenTestPrevLevelBtn, [this] { OnBtnPrevLevel_Test(); });
  bind(ui.PauseScreenTestNewLevelBtn, [this] { OnBtnNewLevel_Test(); });
  if (ui::InputField* f = ui.PauseScreenCustomTestLevelInputField.get())
    f->onSubmit.AddListener([this](const std::string& text) { OnInputFieldCustomLevel_Test(text); });
  bind(ui.BtnWinNext, [this] { OnBtnWin(false); });
  bind(ui.BtnWinClaimNext, [this] { OnBtnWinClaim(); });
  bind(ui.BtnLoseNext, [this] { OnBtnLoseNext(); });
  bind(ui.BtnLoseRevive_ad, [this] { OnBtnLoseRevive(); });
  // The free button goes straight to the revive that the ad button reaches only through its
  // video's callback.
  bind(ui.BtnLoseRevive_free, [this] { OnBtnLoseRevive_Process(); });
  bind(BtnNewAreaUnlockedNext, [this] { OnBtnNewAreaNext(); });
  bind(BtnFlyingBoxYes, [this] { OnFlyingBoxReward_Accept(); });
  bind(BtnFlyingBoxNo, [this] { OnFlyingBoxReward_Canceled(); });
  bind(AllPopUpsUiRefrences.BtnGetShopItemYes, [this] { OnBtnGetShopItemYes(); });
  bind(AllPopUpsUiRefrences.BtnGetShopItemNo, [this] { OnBtnGetShopItemNo(); });
  bind(ArrowRewardedButton, [this] { RewardOnArrowInGameplay(); });
}

// --- start of play ---

void GameManager::StartGamePlay() {
  if (Audio_Manager* audio = Audio_Manager::instance.get()) audio->SetBackGround(BackGroundType::Factory);
  ControllerManager* cm = Controller();
  if (cm) cm->SetupController();
  Ambience(true);
  LoadingScreen::SetActive(false, 0);

  auto& ui = AllGameplayUiRefrences;
  // Shared by the tutorial, bonus and no-mission levels. UnlimitedArrows makes DecreseArrow return
  // early, and the 99 keeps the count clear of the low-arrow warning (below 3) and of the
  // out-of-arrows loss (0).
  auto unlimited = [&](bool tutorial) {
    IsInTutorial = tutorial;
    NumberOfArrows = 99;
    UnlimitedArrows = true;
    Show(ui.InfinteAmmoIcon, true);
    ShowOf(ui.NumberOfArrowsText, false);
    if (cm) cm->DontTakeDamage = true;
  };
  MissionDataScriptable* missions = missionDataScriptable;
  // The order of the tests decides the mode: the tutorial flag wins over a bonus mission, and
  // missing mission data gives unlimited arrows, not an ordinary level.
  if (missions && missions->IsTutorial) {
    unlimited(true);
  } else if (!missions) {
    unlimited(false);
  } else if (missions->GetIsBounsMission()) {
    IsBonusMission = true;
    unlimited(false);
    Show(HealthBaseObject, false);
    BonusMission = missions->GetBonusMissionType();
    if (BonusMission == BonusItemType::Chicken) {
      Show(BonusTutorial_Chicken, true);
    } else {
      // The countdown is only armed here; it begins when CheckAndStartBonusTimer is called.
      ShouldStartTimerForLevel = true;
      TimerStarted = false;
      Show(BonusTutorial_Target, true);
    }
  } else {
    // Ordinary levels spend their arrows: the counter, the arrow offer, the out-of-arrows
    // loss and the refill on revive all follow the falling count.
    IsInTutorial = false;
    // The level spends its own copy of the count, so shots never lower the saved arrows. A revive
    // and the arrow reward refill from the same CurrentArrows.
    NumberOfArrows = gameDataScriptable->CurrentArrows;
    UnlimitedArrows = false;
    Show(ui.InfinteAmmoIcon, false);
    ShowOf(ui.NumberOfArrowsText, true);
    if (cm) cm->DontTakeDamage = false;
  }
  SetNumberOfArrowsText();
  StartCoroutine(StartUpRoutine());
  if (LevelAds::Present()) LevelAds::SendLevel_Start(gameDataScriptable->CurrentLevelNumber, "normal");
}

engine::Routine GameManager::StartUpRoutine() {
  auto& ui = AllGameplayUiRefrences;
  char buf[32];
  // Level 7 reads "LEVEL : 07" and level 120 keeps its three digits; the buffer has room for any
  // int.
  std::snprintf(buf, sizeof buf, "LEVEL : %02d", gameDataScriptable->CurrentLevelNumber);
  SetText(ui.LevelNumberText, buf);
  co_await YieldWaitSecondsScript::waitForSeconds0_1;
  Show(ui.NumberOfArrowsBase, true);
  ShowOf(ui.PauseBtn, true);
  if (ControllerManager* cm = Controller()) cm->StartUpGamePlay();
  StartGamePlayPopUps();
}


void GameManager::SetNumberOfArrowsText() {
  auto& ui = AllGameplayUiRefrences;
  if (ui::Text* t = ui.NumberOfArrowsText.get()) {
    t->SetText("x " + std::to_string(NumberOfArrows));
    t->color = NumberOfArrows < 3 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1};
  }
  // The bar is full at ten arrows, so 7 fill it to 0.7. The red text and the arrow offer share one
  // limit: both appear at 2 and go again when a refill brings the count to 3 or more.
  if (ui::Image* fill = ui.NumberOfArrowsFill.get()) fill->SetFillAmount(float(NumberOfArrows) / 10.0f);
  ShowOf(ArrowRewardedButton, NumberOfArrows < 3);
}

// --- reports from the archer, arrows and actors ---

void GameManager::AddKillToCounter(bool IsHeadShot, HitType hitType) {
  // Trap and explosion kills only show their message. The win reward counts head shots, so an
  // arrow kill with IsHeadShot is the one case that changes a number.
  switch (hitType) {
    case HitType::trapHit: Show(TrapShotShowObject, true); break;
    case HitType::explosionHit: Show(ExplosiveShotShowObject, true); break;
    case HitType::arrowHit:
      if (IsHeadShot) ++TotalHeadShots;
      break;
  }
}

void GameManager::AddGoldOnMoneyBox() {
  Show(MoneyBoxShotObject, true);
  ++TotalMoneyBoxesShots;
}

void GameManager::DecreseArrow(int DecArrow) {
  if (UnlimitedArrows) return;
  NumberOfArrows -= DecArrow;
  SetNumberOfArrowsText();
}

// Kept apart from DecreseArrow, so spending the last arrow does not end the level by itself. The
// state test means that a level already won with that arrow stays won.
void GameManager::CallCheckForArrows() {
  if (NumberOfArrows <= 0 && gameplayState == GameplayState::OnGoing) GameEnd_Lose(false);
}

// Steps count from 1, so 0 matches no set and hides all three.
void GameManager::ShowTutorialStep(int shown) {
  if (!IsInTutorial) return;
  auto& ui = AllGameplayUiRefrences;
  const engine::Ref<engine::GameObject>* sets[] = {&ui.TutorialSet1, &ui.TutorialSet2, &ui.TutorialSet3};
  for (int i = 0; i < 3; ++i) Show(*sets[i], i + 1 == shown);
}

void GameManager::CheckTutorial1() { ShowTutorialStep(1); }
void GameManager::CheckTutorial2() { ShowTutorialStep(2); }
void GameManager::CheckTutorial3() { ShowTutorialStep(3); }
void GameManager::CheckTutorial4() {
  // Hiding has to come first: once IsInTutorial is false, ShowTutorialStep returns early and a
  // prompt would stay on screen. GameEnd_Won calls this too, to clear a prompt left open.
  ShowTutorialStep(0);
  IsInTutorial = false;  // the last step: no prompt comes back in this level
}

// The character's catalogue entry joins with the shop; until then the profile keeps its look.
void GameManager::SetPlayerCharacterUI() {}

void GameManager::ChangeTime(float TimeValue) { time().timeScale = TimeValue; }

// --- bonus missions ---

void GameManager::SetupChickenValues(int TotalChickensInLevel) {
  if (!IsBonusMission) return;
  // Both numbers start equal and only the second falls with hits. The text shows their difference,
  // so 10 chickens with 4 left read "6/10".
  TotalBonusIniChickens = TotalChickensInLevel;
  TotalBonusChickensToHit = TotalChickensInLevel;
  SetBonusTextValue(BonusMission);
  Show(BonusTextBase, true);
}

void GameManager::CheckAndStartBonusTimer() {
  // This can be called repeatedly: TimerStarted lets only the first call through, so two
  // countdowns never run side by side.
  if (!IsBonusMission || !ShouldStartTimerForLevel || TimerStarted) return;
  TimerStarted = true;
  SetBonusTextValue(BonusMission);
  Show(BonusTextBase, true);
  StartCoroutine(BonusTimerRoutine());
}

engine::Routine GameManager::BonusTimerRoutine() {
  TimerValue = 15;
  SetText(TimerText, "Time Left : " + std::to_string(TimerValue));
  Pulse(TimerText);
  Show(TimerBaseObject, true);
  for (;;) {
    co_await YieldWaitSecondsScript::waitForSeconds1;
    // The end is called one wait after 0 appears, not with it: fifteen waits bring 15 down to 0,
    // and the sixteenth ends the mission, so the player gets to see the zero.
    if (TimerValue > 0) {
      --TimerValue;
      SetText(TimerText, "Time Left : " + std::to_string(TimerValue));
      Pulse(TimerText);
    } else {
      if (ControllerManager* cm = Controller()) cm->BonusChickenEndCall();
      co_return;
    }
  }
}

void GameManager::AddToBonusShotCounter(BonusItemScript* BonusItem) {
  if (!BonusItem) return;
  // Stored before the reward is requested, because the callback in ShowBonusItemReward reads it to
  // tell the item that its reward was given.
  CurrnetBonusItemHit = BonusItem;
  AddToBonusShot(BonusItem->myTypeIs, BonusItem->IsReward);
  if (BonusItem->IsReward) ShowBonusItemReward();
}

void GameManager::AddToBonusShot(BonusItemType type, bool IsReward) {
  if (type == BonusItemType::Chicken) {
    // A reward item shows the same message but leaves the count alone, so 5 chickens still take 5
    // ordinary hits. Targets below follow the same rule, counting up instead of down.
    if (!IsReward) --TotalBonusChickensToHit;
    Show(ChickenBonusShotObject, true);
    Show(BonusTutorial_Chicken, false);
    if (TotalBonusChickensToHit <= 0)
      if (ControllerManager* cm = Controller()) cm->MoveToNextPoint();
  } else {
    if (!IsReward) ++TotalBonusTargetHits;
    Show(TargetBonusShotObject, true);
    Show(BonusTutorial_Target, false);
  }
  SetBonusTextValue(type);
}

void GameManager::SetBonusTextValue(BonusItemType type) {
  if (type == BonusItemType::Chicken)
    SetText(BonusText, "Chickens : " + std::to_string(TotalBonusIniChickens - TotalBonusChickensToHit) + "/" +
                           std::to_string(TotalBonusIniChickens));
  else
    SetText(BonusText, "Target Hits : " + std::to_string(TotalBonusTargetHits));
  Pulse(BonusText);
}

// --- in-level offers ---

namespace {
// The offers only slow time to a tenth, so play goes on behind their panels, and touch has to be
// blocked as well. Each method that opens a panel with true relies on its closing method to pass
// false.
void BlockTouch(bool blocked) {
  if (ControllerManager* cm = Controller()) cm->TouchInputBlocked = blocked;
}

// A skin is shown larger with the shine sweep; other pictures at their size with their idle
// animation.
void ShowRewardPicture(const engine::Ref<ui::Image>& image, const WinScreenRewardsItemsData& reward) {
  ui::Image* img = image.get();
  if (!img) return;
  img->sprite = reward.RewardsImage;
  bool skin = reward.RewardTypeIs == WinScreenRewardsType::Skin;
  img->transform().SetLocalScale(engine::Vector3::one() * (skin ? 1.5f : 1.0f));
  if (auto* idle = img->GetComponent<anim::Animator>()) idle->SetEnabled(!skin);
  if (auto* shine = img->GetComponent<ui::UIShiny>()) {
    if (skin) shine->Play();
    else shine->Stop();
  }
}

const char* RewardKindName(WinScreenRewardsType t) { return engine::NameOf(kWinScreenRewardsTypeNames, t, "Coins"); }
}  // namespace

// A reward type without an item list is never owned. For the others only a stored 1 counts as
// owned.
bool GameManager::OwnsReward(const WinScreenRewardsItemsData& reward) const {
  const char* list = RewardItemList(reward.RewardTypeIs);
  if (!list) return false;
  return gameDataScriptable->GetItemDataOf(list, reward.RewardsId) == 1;
}

// An item from the main list is taken when the player lacks it. Coins or an owned item give way to
// a draw from the extra list. If bow 3 is drawn but owned and the extra list holds 500 coins, the
// result is the coins; with an empty extra list it is bow 3 again.
WinScreenRewardsItemsData GameManager::ChooseReward(const std::vector<WinScreenRewardsItemsData>& main,
                                                    const std::vector<WinScreenRewardsItemsData>& extra) {
  engine::Random* rng = engine().Service<engine::Random>();
  auto pick = [rng](const std::vector<WinScreenRewardsItemsData>& v) -> const WinScreenRewardsItemsData& {
    // The list must not be empty, as both callers check first. The size is passed as an upper
    // bound that is never drawn, and without a random service the first entry is used.
    return v[rng ? size_t(rng->Range(0, int(v.size()))) : 0];
  };
  if (!main.empty()) {
    const WinScreenRewardsItemsData& first = pick(main);
    bool item = first.RewardTypeIs != WinScreenRewardsType::Coins;
    if (item && !OwnsReward(first)) return first;
    if (extra.empty()) return first;  // nothing to replace it with
  }
  if (!extra.empty()) return pick(extra);
  return {};  // designer lists left empty: a reward of nothing
}

void GameManager::GiveReward(const WinScreenRewardsItemsData& reward) {
  if (reward.RewardTypeIs == WinScreenRewardsType::Coins) {
    gameDataScriptable->AddGoldValue(reward.RewardsIfCoinsAmmount);
    return;
  }
  const char* list = RewardItemList(reward.RewardTypeIs);
  if (!list) return;
  gameDataScriptable->SetUnlockItemDataOf(list, reward.RewardsId);
  gameDataScriptable->SetSelectItemDataOf(list, reward.RewardsId);
  // The selector comes after the two writes, since the arrow and bow cases read the selection back
  // from the saved data. In a scene without a selector the item is still unlocked and selected in
  // the save.
  PlayerItemSelector* selector = playerItemSelectorScript.get();
  if (!selector) return;
  switch (reward.RewardTypeIs) {
    case WinScreenRewardsType::Skin: selector->InitializePlayerItems(); break;
    case WinScreenRewardsType::Arrow: selector->SelectArrowById(gameDataScriptable->GetSelectedItemDataOf(ItemLists::Arrows)); break;
    case WinScreenRewardsType::Bow: selector->SelectBowById(gameDataScriptable->GetSelectedItemDataOf(ItemLists::Bows)); break;
    default: break;
  }
}

void GameManager::SpawnFlyingBox(bool ShouldSpawnFlyingBox) {
  if (!ShouldSpawnFlyingBox) return;
  LevelDataHandler* handler = LevelDataHandler::instance.get();
  LevelDataSet* mission = handler ? handler->GetCurrentMissionData() : nullptr;
  FlyingBoxScript* box = FlyingBoxScriptObject.get();
  // The box needs both a flight point and a drop point from the current mission; if either is
  // missing, no box appears and play goes on.
  if (!mission || !box || !mission->FlyingBoxPoint || !mission->FlyingDropPoint) return;
  // The points are handed over before activation, so the box already has its path when it becomes
  // active.
  box->SetupFlyingSystems(mission->FlyingBoxPoint.get(), mission->FlyingDropPoint.get());
  box->gameObject().SetActive(true);
}

void GameManager::FlyingBoxIsHit() {
  time().timeScale = 0.1f;
  // The draw is made once, at the hit, and kept, so the reward named on the panel is the one that
  // accepting gives.
  InUseFlyingBox = ChooseReward(AllFlyingBoxList, ExtraFlyingBoxList);
  ShowRewardPicture(FlyingBoxShowImage, InUseFlyingBox);
  if (InUseFlyingBox.RewardTypeIs == WinScreenRewardsType::Coins)
    SetText(FlyingBoxInfoText, "Great! You found a flying box, Press Unlock to get " +
                                   std::to_string(InUseFlyingBox.RewardsIfCoinsAmmount) + " COINS");
  else
    SetText(FlyingBoxInfoText, std::string("Great! You found a flying box, Press Unlock to use a new ") +
                                   RewardKindName(InUseFlyingBox.RewardTypeIs));
  Show(FlyingBoxPanal, true);
  BlockTouch(true);
}

void GameManager::OnFlyingBoxReward_Accept() {
  time().timeScale = 1;
  LevelAds::SendActions({"FlyingBox", "ClaimButton"});
  // Set before the request, so a reward that arrives at once still closes without a cancel.
  isFlyingBoxClaim = true;
  // The video can end after this scene has gone. The callback therefore holds a Ref instead of a
  // bare pointer and does nothing when the manager no longer exists.
  engine::Ref<GameManager> self(this);
  LevelAds::ShowRewardedVideo("Flying Box Reward", [self] {
    GameManager* gm = self.get();
    if (!gm) return;
    gm->GiveReward(gm->InUseFlyingBox);
    if (FlyingBoxScript* box = gm->FlyingBoxScriptObject.get()) box->FlyingObjectIsUsed(true);
    gm->OnFlyingBoxReward_Canceled();
  });
}

void GameManager::OnFlyingBoxReward_Canceled() {
  time().timeScale = 1;
  // This method closes the panel after a reward as well as after a refusal. The flag tells the two
  // apart, so only a refusal is reported as a cancel, and clearing it readies the next box.
  if (isFlyingBoxClaim) isFlyingBoxClaim = false;
  else LevelAds::SendActions({"FlyingBox", "CancelButton"});
  Show(FlyingBoxPanal, false);
  BlockTouch(false);
}

void GameManager::SetupBonusMissionReward() {
  InUseBonusMissionReward = ChooseReward(AllBonusMissionRewardsList, ExtraBonusMissionRewardsList);
}

// Each call draws again and replaces the stored reward. ShowBonusItemReward gives whatever was
// drawn last, so an item on display should show the result of the latest call.
WinScreenRewardsItemsData GameManager::GetBonusMissionRewardItem() {
  SetupBonusMissionReward();
  return InUseBonusMissionReward;
}

void GameManager::ShowBonusItemReward() {
  engine::Ref<GameManager> self(this);
  LevelAds::ShowRewardedVideo("Bonus Mission Reward", [self] {
    GameManager* gm = self.get();
    if (!gm) return;
    const WinScreenRewardsItemsData reward = gm->InUseBonusMissionReward;
    gm->GiveReward(reward);
    switch (reward.RewardTypeIs) {
      case WinScreenRewardsType::Skin: Show(gm->SkinEquippedShowObject, true); break;
      case WinScreenRewardsType::Arrow: Show(gm->ArrowEquippedShowObject, true); break;
      case WinScreenRewardsType::Bow: Show(gm->BowEquippedShowObject, true); break;
      // Coins borrow the money box message, but TotalMoneyBoxesShots is not raised, so the win
      // reward does not grow as well.
      case WinScreenRewardsType::Coins: Show(gm->MoneyBoxShotObject, true); break;
    }
    if (BonusItemScript* item = gm->CurrnetBonusItemHit.get()) item->SetBonusRewardData();
  });
}

void GameManager::StartGamePlayPopUps() {
  Ads* ads = Ads::Instance.get();
  // SHOW_GET_ITEM is a spacing in levels: with 3, an offer can come on levels 3, 6 and 9. Zero or
  // less turns offers off, which also keeps the remainder below from dividing by zero.
  if (!ads || ads->SHOW_GET_ITEM <= 0) return;
  if (gameDataScriptable->CurrentLevelNumber % ads->SHOW_GET_ITEM != 0) return;
  if (!CheckAndSelectGetShopItem()) return;
  time().timeScale = 0.1f;
  Show(AllPopUpsUiRefrences.GetShopItemPanal, true);
  BlockTouch(true);
}

bool GameManager::CheckAndSelectGetShopItem() {
  auto& p = AllPopUpsUiRefrences;
  if (p.AllGetShopItemsList.empty()) return false;
  engine::Random* rng = engine().Service<engine::Random>();
  p.InUseGetShopItem = p.AllGetShopItemsList[rng ? size_t(rng->Range(0, int(p.AllGetShopItemsList.size()))) : 0];
  // There is one draw and no retry: coins or an owned item mean no offer this time, so offers grow
  // rarer as the player collects the list.
  if (p.InUseGetShopItem.RewardTypeIs == WinScreenRewardsType::Coins || OwnsReward(p.InUseGetShopItem)) return false;
  ShowRewardPicture(p.GetShopItemShowImage, p.InUseGetShopItem);
  SetText(p.GetShopItemInfoText, p.GetShopItemInfoTextPrefix + p.InUseGetShopItem.RewardsName + p.GetShopItemInfoTextPostfix);
  return true;
}

void GameManager::OnBtnGetShopItemYes() {
  LevelAds::SendActions({"LevelStartDialogue", "ClaimButton"});
  // Raised before the request for the same reason as isFlyingBoxClaim: the reward closes the panel
  // through OnBtnGetShopItemNo, which reports a cancel when the flag is down.
  islevelStartDialogueClaim = true;
  engine::Ref<GameManager> self(this);
  LevelAds::ShowRewardedVideo("In Game Get", [self] {
    GameManager* gm = self.get();
    if (!gm) return;
    if (gm->AllPopUpsUiRefrences.InUseGetShopItem.RewardTypeIs != WinScreenRewardsType::Coins)
      gm->GiveReward(gm->AllPopUpsUiRefrences.InUseGetShopItem);
    gm->OnBtnGetShopItemNo();
  });
}

void GameManager::OnBtnGetShopItemNo() {
  if (islevelStartDialogueClaim) islevelStartDialogueClaim = false;
  else LevelAds::SendActions({"LevelStartDialogue", "CancelButton"});
  Show(AllPopUpsUiRefrences.GetShopItemPanal, false);
  BlockTouch(false);
  time().timeScale = 1;
}

void GameManager::RewardOnArrowInGameplay() {
  LevelAds::SendActions({"InGameArrowRewardButton", std::to_string(gameDataScriptable->CurrentLevelNumber)});
  engine::Ref<GameManager> self(this);
  LevelAds::ShowRewardedVideo("ArrowRewardInGP", [self] {
    GameManager* gm = self.get();
    if (!gm) return;
    // The count is set, not added to: with 2 arrows left and 7 saved, the player has 7 afterwards.
    // Refreshing the text then hides the offer button once there are at least 3.
    gm->NumberOfArrows = gm->gameDataScriptable->CurrentArrows;
    gm->SetNumberOfArrowsText();
  });
}

// --- pause ---

void GameManager::ReportLevelActions(int levelNumber, std::vector<std::string> actions) {
  LevelAds::SendLevelActions("normal", std::to_string(levelNumber), actions);
}

void GameManager::OnPauseBtn() {
  ReportLevelActions(gameDataScriptable->CurrentLevelNumber, {"PauseButtonClicked"});
  // Stopping time also holds the level's scaled waits, such as the bonus countdown, until OnResume
  // sets the scale back to 1.
  time().timeScale = 0;
  Show(ControllerCanves, false);
  Show(PlayerHudCanves, false);
  Show(AllGameplayUiRefrences.PauseScreen, true);
}

void GameManager::OnResume() {
  ReportLevelActions(gameDataScriptable->CurrentLevelNumber, {"PauseDialogue", "ResumeButton"});
  Show(AllGameplayUiRefrences.PauseScreen, false);
  Show(ControllerCanves, true);
  Show(PlayerHudCanves, true);
  time().timeScale = 1;
}

void GameManager::OnHomeBtn() {
  int level = gameDataScriptable->CurrentLevelNumber;
  if (LevelAds::Present()) {
    LevelAds::ShowIntersitial("OnHomeButton");
    if (LevelAds::CanShowInterstitial()) ReportLevelActions(level, {"interstitialAd", "PauseDialogue_HomeButton"});
  }
  ReportLevelActions(level, {"PauseDialogue", "HomeButton"});
  ShowOf(AllGameplayUiRefrences.PauseBtn, false);
  Show(AllGameplayUiRefrences.PauseScreen, false);
  GototMainMenu();
}

void GameManager::GototMainMenu() {
  LoadingScreen::SetActive(true, 0);
  StartCoroutine(GototMainMenuRoutine());
}

engine::Routine GameManager::GototMainMenuRoutine() {
  Ads* ads = Ads::Instance.get();
  // These waits run on real time because the home button is pressed from the pause screen, where
  // timeScale is 0 and a scaled wait would never finish.
  if (ads && ads->loadingScreenDelay) co_await YieldWaitSecondsScript::waitForSecondsRealtime3;
  else co_await YieldWaitSecondsScript::waitForSecondsRealtime0_1;
  engine().LoadScene(int(SceneNames::MainMenu));
}

void GameManager::OnBtnNextLevel_Test() {
  // A test move changes the saved level itself, not just this session. The plain GotoNextLevel
  // records no owed coins, so skipping a level pays nothing.
  gameDataScriptable->GotoNextLevel();
  engine().LoadScene(int(SceneNames::MainMenu));
}
void GameManager::OnBtnPrevLevel_Test() {
  gameDataScriptable->GotoPrevLevel();
  engine().LoadScene(int(SceneNames::MainMenu));
}
void GameManager::OnBtnNewLevel_Test() {
  gameDataScriptable->SetCurrentLevel(72);
  engine().LoadScene(int(SceneNames::MainMenu));
}

void GameManager::OnInputFieldCustomLevel_Test(const std::string& text) {
  int value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value);
  // The whole text has to be a number. "12a" stops early and fails on end != last, a leading space
  // or plus sign is not accepted by from_chars, a number too large for int sets ec, and 0 or a
  // negative fails the last test.
  if (text.empty() || ec != std::errc() || end != last || value < 1) {
    engine().log().Warning("Test level input ignored: '" + text + "' is not a level number");
    return;
  }
  gameDataScriptable->SetCurrentLevel(value);
  engine().LoadScene(int(SceneNames::MainMenu));
}

// --- win ---

void GameManager::GameEnd_Won() {
  // A second report would move the level on again and record the coins twice; this test also keeps
  // a lost level from being won afterwards.
  if (gameplayState != GameplayState::OnGoing) return;
  auto& ui = AllGameplayUiRefrences;
  ShowOf(ui.PauseBtn, false);
  CheckTutorial4();
  gameplayState = GameplayState::Won;
  Show(ControllerCanves, false);
  // The claim leads through a video, so it is greyed out without a connection. The plain next
  // button stays usable and still pays the coins.
  if (ui::Button* claim = ui.BtnWinClaimNext.get()) claim->interactable = Reachable();

  if (!IsBonusMission) {
    SetText(ui.TotalHeadShotsText, std::to_string(TotalHeadShots));
    // An ordinary win pays 1000 plus 200 for each head shot and money box: 3 head shots and 1 box
    // make 1800. The sum is built in 64 bits, so it can't wrap before SaturatingAdd caps it.
    TotalKillsRewards = SaturatingAdd(1000, (int64_t(TotalHeadShots) + TotalMoneyBoxesShots) * 200);
  } else if (BonusMission == BonusItemType::Chicken) {
    SetText(ui.SpecialText, "CHICKEN");
    if (ui::Image* icon = ui.SpecialIconImage.get()) icon->sprite = ui.BonusChickenSprite;
    int hit = TotalBonusIniChickens - TotalBonusChickensToHit;
    SetText(ui.TotalHeadShotsText, std::to_string(hit));
    // Bonus levels have no base amount: 6 chickens pay 1800 and none pays 0. Targets below work
    // alike at 250 each, so 8 hits pay 2000.
    TotalKillsRewards = SaturatingAdd(0, int64_t(hit) * 300);
  } else {
    SetText(ui.SpecialText, "TARGET");
    if (ui::Image* icon = ui.SpecialIconImage.get()) icon->sprite = ui.BonusTargetSprite;
    SetText(ui.TotalHeadShotsText, std::to_string(TotalBonusTargetHits));
    TotalKillsRewards = SaturatingAdd(0, int64_t(TotalBonusTargetHits) * 250);
  }
  // The win is saved at once, and its coins with it as owed: a kill on the win screen then
  // costs the player nothing, as the next start pays them.
  gameDataScriptable->GotoNextLevelOwing(TotalKillsRewards);
  SetText(ui.TotalKillsRewardsText, std::to_string(TotalKillsRewards));
  StartCoroutine(WinRoutine());
  if (LevelAds::Present()) LevelAds::SendLevel_EndWin("normal");
}

engine::Routine GameManager::WinRoutine() {
  auto& ui = AllGameplayUiRefrences;
  // GameEnd_Won has already moved the level on, so the one just won is one less: after winning
  // level 12 the current level is 13. The win buttons work it out the same way for their reports
  // and ad rules.
  int won = gameDataScriptable->CurrentLevelNumber - 1;
  co_await YieldWaitSecondsScript::waitForSeconds2_5;
  Show(PlayerHudCanves, false);
  Show(ui.NumberOfArrowsBase, false);
  co_await YieldWaitSecondsScript::waitForSeconds1;
  if (Ads* ads = Ads::Instance.get(); ads && ads->OnLevelCompleteAd) {
    LevelAds::ShowIntersitial("OnLevelComplete");
    if (LevelAds::CanShowInterstitial()) ReportLevelActions(won, {"interstitialAd", "OnLevelComplete"});
  }
  Show(ui.WinScreen, true);
  Ambience(false);
  // The chest is animated only when a money box was shot. Otherwise its animator is switched off
  // and the routine goes straight on to the rating check.
  if (TotalMoneyBoxesShots <= 0) {
    if (anim::Animator* chest = ui.ChestBoxAnimator.get()) chest->SetEnabled(false);
  } else {
    co_await YieldWaitSecondsScript::waitForSeconds2_2;
    if (anim::Animator* chest = ui.ChestBoxAnimator.get()) chest->SetEnabled(true);
    co_await YieldWaitSecondsScript::waitForSeconds1_5;
  }
  // The service is looked up again because it may have gone during the waits. The level has to
  // match exactly, so the rating is requested on winning that one level and not on later ones.
  if (Ads* ads = Ads::Instance.get(); ads && ads->RATE_US_LEVEL == won)
    if (BrivexMediation::RateUsAPIScript* review = BrivexMediation::RateUsAPIScript::Instance.get()) review->RequestReview();
}

void GameManager::OnBtnWin(bool isRewardedCall) {
  // One way out only: a second press, or the plain exit after a claim, must not pay again.
  if (leftLevel_) return;
  leftLevel_ = true;
  int won = gameDataScriptable->CurrentLevelNumber - 1;
  if (!isRewardedCall) ReportLevelActions(won, {"WinScreen", "NextButton"});
  // Both amounts are equal: the plain exit pays just the debt recorded at the win. Paying before
  // the ad and the scene change means that a kill during either finds the debt settled, and the
  // next start does not pay it twice.
  gameDataScriptable->PayOwedCoins(TotalKillsRewards, TotalKillsRewards);
  Show(AllGameplayUiRefrences.WinScreen, false);
  // GototMainMenu only starts a coroutine that waits before loading, so the ad code below still
  // runs in this scene. When the new-area panel is up, its own button leads to the menu instead.
  if (!NewAreaUnlockedShow()) GototMainMenu();
  Ads* ads = Ads::Instance.get();
  if (!ads) return;
  if (ads->IsGameStartedFirstTime) {
    // With AD_SHOW_AFTER_LEVEL at 3, winning levels 1 to 3 shows no ad here and level 4 is the
    // first that does. When IsGameStartedFirstTime is false, the branch below applies no such
    // limit.
    if (ads->AD_SHOW_AFTER_LEVEL >= won) return;
    LevelAds::ShowIntersitial("OnWinNextButton");
    if (LevelAds::CanShowInterstitial()) ReportLevelActions(won, {"InterstitialAd", "WinScreen_NextButton"});
  } else {
    LevelAds::ShowIntersitial("OnWinNextButton");
    if (LevelAds::CanShowInterstitial()) ReportLevelActions(won, {"interstitialAd", "WinScreen_NextButton"});
  }
}

void GameManager::OnBtnWinClaim() {
  // The flag is tested here but not set, so the plain exit stays open while the video is pending.
  // Whichever of the two pays first sets it and shuts the other out.
  if (leftLevel_) return;
  auto& ui = AllGameplayUiRefrences;
  int won = gameDataScriptable->CurrentLevelNumber - 1;
  ReportLevelActions(won, {"WinScreen", "2xClaimButton"});
  if (RewardsScrollerScript* s = rewardsScrollerScript.get()) s->OnBtnGiveRewardShow(ui.BtnWinClaimNext.get());
  else if (ui::Button* b = ui.BtnWinClaimNext.get()) b->interactable = false;
  engine::Ref<GameManager> self(this);
  LevelAds::ShowRewardedVideo("Win Claim Reward", [self] {
    if (GameManager* gm = self.get()) gm->WinClaimReward();
  });
}

void GameManager::WinClaimReward() { OnBtnWinClaim_Proceess(); }

void GameManager::OnBtnWinClaim_Proceess() {
  if (leftLevel_) return;
  leftLevel_ = true;
  // Without a scroller the claim pays the plain amount, as if multiplied by 1.
  int multiplier = rewardsScrollerScript ? rewardsScrollerScript->MultiValue : 1;
  int owed = TotalKillsRewards;  // the plain amount recorded at the win
  // The field now takes the multiplied amount for the screen, which is why the plain one was put
  // aside: 1800 owed at a multiplier of 3 pays 5400 while the debt falls by 1800.
  TotalKillsRewards = SaturatingAdd(0, int64_t(owed) * multiplier);
  SetText(AllGameplayUiRefrences.TotalKillsRewardsText, std::to_string(TotalKillsRewards));
  gameDataScriptable->PayOwedCoins(owed, TotalKillsRewards);
  Show(AllGameplayUiRefrences.CoinAnimation, true);
  StartCoroutine(WinClaimRoutine());
}

// Gives the coin animation time to play before the win screen closes. This exit leads straight to
// the menu, without the new-area panel or the interstitial of the plain one.
engine::Routine GameManager::WinClaimRoutine() {
  co_await YieldWaitSecondsScript::waitForSeconds3;
  Show(AllGameplayUiRefrences.WinScreen, false);
  GototMainMenu();
}

// Looks at the current level, which after a win is already the next one: winning level 29 makes it
// 30 and brings up the prison picture. A true result means that the panel is open and
// OnBtnNewAreaNext will lead on, so the caller must not start the menu itself.
bool GameManager::NewAreaUnlockedShow() {
  const std::string* sprite = nullptr;
  switch (gameDataScriptable->CurrentLevelNumber) {
    // Leaves sprite null, so the picture already set on the image is kept, and the panel still
    // opens.
    case 13: break;
    case 30: sprite = &PrisonSprite; break;
    case 42: sprite = &SnowSprite; break;
    case 52: sprite = &CastleSprite; break;
    case 62: sprite = &AncientSprite; break;
    case 67: sprite = &ArabSprite; break;
    case 72: sprite = &IndustrialSprite; break;
    case 77: sprite = &ChristmasSprite; break;
    default: return false;
  }
  if (sprite)
    if (ui::Image* img = JungleImg.get()) img->sprite = *sprite;
  Show(NewAreaUnlockedBase, true);
  return true;
}

void GameManager::OnBtnNewAreaNext() {
  Show(NewAreaUnlockedBase, false);
  GototMainMenu();
}

// --- loss and revive ---

void GameManager::GameEnd_Lose(bool Died) {
  if (gameplayState != GameplayState::OnGoing) return;
  auto& ui = AllGameplayUiRefrences;
  ShowOf(ui.PauseBtn, false);
  gameplayState = GameplayState::Lose;
  Show(ControllerCanves, false);
  // Only this revive needs a connection; the free one plays no video.
  if (ui::Button* revive = ui.BtnLoseRevive_ad.get()) revive->interactable = Reachable();
  ReportLevelActions(gameDataScriptable->CurrentLevelNumber,
                     {"LoseScreen", Died ? "DiedByHealth" : "OutOfArrow"});
  Show(ui.YouDiedTextObj, Died);
  Show(ui.OutOfArrowsTextObj, !Died);
  StartCoroutine(LoseRoutine());
  if (LevelAds::Present()) LevelAds::SendLevel_EndLose("normal");
}

engine::Routine GameManager::LoseRoutine() {
  auto& ui = AllGameplayUiRefrences;
  co_await YieldWaitSecondsScript::waitForSeconds1_5;
  Show(PlayerHudCanves, false);
  Show(ui.NumberOfArrowsBase, false);
  storage::SettingsStore* store = engine().Service<storage::SettingsStore>();
  // The key turns to 1 once a revive has gone through. Until then the lose screen offers the free
  // revive alone, and afterwards the ad revive and the retry button take its place. Without a
  // store each loss counts as the first.
  bool firstLoss = !store || store->GetInt(StoredKeys::FreeFirstLose, 0) == 0;
  ShowOf(ui.BtnLoseRevive_free, firstLoss);
  ShowOf(ui.BtnLoseRevive_ad, !firstLoss);
  ShowOf(ui.BtnLoseNext, !firstLoss);
  co_await YieldWaitSecondsScript::waitForSeconds0_6;
  Show(ui.LoseScreen, true);
  Ambience(false);
  co_await YieldWaitSecondsScript::waitForSeconds0_3;
}

void GameManager::OnBtnLoseRevive() {
  LevelAds::SendActions({"LoseScreen", "ReviveButton"});
  // While the video plays, this state keeps GameEnd_Won and GameEnd_Lose out, as both need
  // OnGoing, yet OnBtnLoseRevive_Process still accepts it.
  gameplayState = GameplayState::Revive;
  engine::Ref<GameManager> self(this);
  LevelAds::ShowRewardedVideo("Lose Player Revive", [self] {
    if (GameManager* gm = self.get()) gm->LosePlayerRevive();
  });
}

void GameManager::LosePlayerRevive() { OnBtnLoseRevive_Process(); }

void GameManager::OnBtnLoseRevive_Process() {
  // Only a level that has been lost can be revived.
  if (gameplayState != GameplayState::Lose && gameplayState != GameplayState::Revive) return;
  auto& ui = AllGameplayUiRefrences;
  LevelAds::SendActions({"LoseScreen", "ReviveFreeButton"});
  // Written on the ad path as well, so a revive of either kind uses up the free one.
  if (auto* store = engine().Service<storage::SettingsStore>()) store->SetInt(StoredKeys::FreeFirstLose, 1);
  if (ControllerManager* cm = Controller()) cm->SetHealth(cm->MaxHealth, false);
  ShowOf(ui.PauseBtn, true);
  Show(ui.NumberOfArrowsBase, true);
  // After an out-of-arrows loss the count is 0 or less; without this refill the next
  // CallCheckForArrows would end the level again.
  NumberOfArrows = gameDataScriptable->CurrentArrows;
  SetNumberOfArrowsText();
  Ambience(true);
  Show(ui.LoseScreen, false);
  Show(ControllerCanves, true);
  Show(PlayerHudCanves, true);
  // From here wins and losses are accepted again, and a repeated revive call is turned away by the
  // test at the top, so it can't refill health and arrows during play.
  gameplayState = GameplayState::OnGoing;
}

void GameManager::OnBtnLoseNext() {
  if (leftLevel_) return;
  leftLevel_ = true;
  // A loss does not move the level on, so this is the level just played and needs no minus one,
  // unlike on the win screen.
  int level = gameDataScriptable->CurrentLevelNumber;
  ReportLevelActions(level, {"LoseScreen", "RetryButton"});
  Show(AllGameplayUiRefrences.LoseScreen, false);
  if (!NewAreaUnlockedShow()) GototMainMenu();
  Ads* ads = Ads::Instance.get();
  if (!ads) return;
  // The same grace as on the win screen: the first AD_SHOW_AFTER_LEVEL levels, lost or won,
  // lead out without an interstitial.
  if (ads->IsGameStartedFirstTime && ads->AD_SHOW_AFTER_LEVEL >= level) return;
  LevelAds::ShowIntersitial("OnLoseRetryButton");
  if (LevelAds::CanShowInterstitial()) ReportLevelActions(level, {"interstitialAd", "LooseScreen_RetryButton"});
}
