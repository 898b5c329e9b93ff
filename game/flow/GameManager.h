#pragma once
// Drives one level from its first frame to the win or lose screen and back to the main menu.
// It lives in the Controller scene, one per loaded level, reached through `instance`. It
// decides the kind of level (tutorial, ordinary, bonus), keeps the level's counters (arrows,
// head shots, money boxes, bonus hits, the bonus timer) and its GameplayState, runs the pause
// screen, the win and lose sequences with the revive, and the win screen's exits with the
// coins earned, and reports each step through CustomAdsScript. ControllerManager, the arrows
// and the enemies report to it. The Controller scene hands it the saved data before its first
// frame; one set up without it reports the error at Start and stays out of play.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "game/flow/GameplayUiRefrecnces.h"
#include "game/flow/WinScreenRewardsItemsData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class GameDataScriptable;
class MissionDataScriptable;
class RewardsScrollerScript;
class PlayerItemSelector;
class FlyingBoxScript;
class BonusItemScript;

// The level-start item offer's panel, buttons, texts and list, set by the Controller scene.
struct PopUpsUiRefrences {
  engine::Ref<engine::GameObject> GetShopItemPanal;
  engine::Ref<ui::Button> BtnGetShopItemYes;
  engine::Ref<ui::Button> BtnGetShopItemNo;
  engine::Ref<ui::Image> GetShopItemShowImage;
  engine::Ref<ui::Text> GetShopItemInfoText;
  std::string GetShopItemInfoTextPrefix = "Get ";
  std::string GetShopItemInfoTextPostfix = " for free!";
  std::vector<WinScreenRewardsItemsData> AllGetShopItemsList;
  WinScreenRewardsItemsData InUseGetShopItem;
};

class GameManager final : public engine::Component {
 public:
  GameplayUiRefrecnces AllGameplayUiRefrences;
  engine::Ref<engine::GameObject> ControllerCanves;
  engine::Ref<engine::GameObject> PlayerHudCanves;
  engine::Ref<engine::GameObject> HealthBaseObject;
  engine::Ref<engine::GameObject> TimerBaseObject;
  engine::Ref<ui::Text> TimerText;
  engine::Ref<engine::GameObject> BonusTextBase;
  engine::Ref<ui::Text> BonusText;
  int32_t NumberOfArrows = 0;
  bool UnlimitedArrows = false;
  engine::Ref<engine::GameObject> ExplosiveShotShowObject;
  engine::Ref<engine::GameObject> TrapShotShowObject;
  engine::Ref<engine::GameObject> MoneyBoxShotObject;
  engine::Ref<engine::GameObject> TargetBonusShotObject;
  engine::Ref<engine::GameObject> ChickenBonusShotObject;
  engine::Ref<ui::Button> ArrowRewardedButton;
  engine::Ref<engine::GameObject> SkinEquippedShowObject;
  engine::Ref<engine::GameObject> ArrowEquippedShowObject;
  engine::Ref<engine::GameObject> BowEquippedShowObject;
  engine::Ref<RewardsScrollerScript> rewardsScrollerScript;
  engine::Ref<PlayerItemSelector> playerItemSelectorScript;
  engine::Ref<FlyingBoxScript> FlyingBoxScriptObject;
  engine::Ref<engine::GameObject> FlyingBoxPanal;
  engine::Ref<ui::Button> BtnFlyingBoxYes;
  engine::Ref<ui::Button> BtnFlyingBoxNo;
  engine::Ref<ui::Image> FlyingBoxShowImage;
  engine::Ref<ui::Text> FlyingBoxInfoText;
  std::vector<WinScreenRewardsItemsData> AllFlyingBoxList;
  std::vector<WinScreenRewardsItemsData> ExtraFlyingBoxList;
  WinScreenRewardsItemsData InUseFlyingBox;
  engine::Ref<engine::GameObject> BonusTutorial_Target;
  engine::Ref<engine::GameObject> BonusTutorial_Chicken;
  std::vector<WinScreenRewardsItemsData> AllBonusMissionRewardsList;
  std::vector<WinScreenRewardsItemsData> ExtraBonusMissionRewardsList;
  WinScreenRewardsItemsData InUseBonusMissionReward;
  engine::Ref<BonusItemScript> CurrnetBonusItemHit;
  PopUpsUiRefrences AllPopUpsUiRefrences;
  engine::Ref<engine::GameObject> NewAreaUnlockedBase;
  engine::Ref<ui::Image> JungleImg;
  std::string PrisonSprite, SnowSprite, CastleSprite, AncientSprite, ArabSprite, IndustrialSprite, ChristmasSprite;
  engine::Ref<ui::Button> BtnNewAreaUnlockedNext;
  GameplayState gameplayState = GameplayState::OnGoing;
  int32_t TotalHeadShots = 0;
  int32_t TotalMoneyBoxesShots = 0;
  int32_t TotalKillsRewards = 0;
  bool IsInTutorial = false;
  bool IsBonusMission = false;
  BonusItemType BonusMission = BonusItemType::Target;
  int32_t TotalBonusTargetHits = 0;
  int32_t TotalBonusChickensToHit = -1;
  int32_t TotalBonusIniChickens = -1;
  int32_t TimerValue = -1;
  bool ShouldStartTimerForLevel = false;
  bool TimerStarted = false;
  // Never null once Start has run (checked there): every use below relies on it.
  GameDataScriptable* gameDataScriptable = nullptr;
  MissionDataScriptable* missionDataScriptable = nullptr;
  bool isFlyingBoxClaim = false;
  bool islevelStartDialogueClaim = false;
  static inline engine::PerEngine<engine::Ref<GameManager>> instance;

  // --- called by the archer, arrows and actors ---
  void AddKillToCounter(bool IsHeadShot, HitType hitType);
  void AddGoldOnMoneyBox();
  void DecreseArrow(int DecArrow);
  void CallCheckForArrows();
  void SetNumberOfArrowsText();
  void GameEnd_Won();
  void GameEnd_Lose(bool Died);
  void CheckAndStartBonusTimer();
  void SetupChickenValues(int TotalChickensInLevel);
  // A target or chicken was hit: remembers it, counts it (reward items do not count) and, for
  // a reward item, offers its reward.
  void AddToBonusShotCounter(BonusItemScript* BonusItem);
  // The counting part of a bonus hit: the kind of item hit and whether it carries a reward.
  void AddToBonusShot(BonusItemType type, bool IsReward);
  void SetBonusTextValue(BonusItemType type);
  void SpawnFlyingBox(bool ShouldSpawnFlyingBox);
  void FlyingBoxIsHit();

  // --- in-level offers ---
  void OnFlyingBoxReward_Accept();
  void OnFlyingBoxReward_Canceled();
  // Picks the bonus-item reward into InUseBonusMissionReward (reward targets and chickens call
  // it when they are armed).
  void SetupBonusMissionReward();
  WinScreenRewardsItemsData GetBonusMissionRewardItem();
  void ShowBonusItemReward();
  bool CheckAndSelectGetShopItem();
  void OnBtnGetShopItemYes();
  void OnBtnGetShopItemNo();
  void RewardOnArrowInGameplay();
  // A random entry of `main`; an entry that is coins or already owned is replaced by a random
  // entry of `extra`, taken as it is. Designer lists should not be empty: an empty extra list
  // keeps the main pick, an empty main list draws from `extra`, both empty give zero coins.
  WinScreenRewardsItemsData ChooseReward(const std::vector<WinScreenRewardsItemsData>& main,
                                         const std::vector<WinScreenRewardsItemsData>& extra);
  // Unlocks and equips an item reward (re-dressing the archer) or pays a coin reward.
  void GiveReward(const WinScreenRewardsItemsData& reward);
  // Whether the player owns the item a reward names; coins are never owned.
  bool OwnsReward(const WinScreenRewardsItemsData& reward) const;
  void CheckTutorial1();
  void CheckTutorial2();
  void CheckTutorial3();
  void CheckTutorial4();
  void SetPlayerCharacterUI();
  void ChangeTime(float TimeValue);

  // --- start of play ---
  void SetupAllUiButtons();
  void StartGamePlay();
  engine::Routine StartUpRoutine();
  // The level-start item offer; it opens on its own levels once the offers are in the game.
  void StartGamePlayPopUps();
  engine::Routine BonusTimerRoutine();

  // --- pause ---
  void OnPauseBtn();
  void OnResume();
  void OnHomeBtn();
  void GototMainMenu();
  engine::Routine GototMainMenuRoutine();
  void OnBtnNextLevel_Test();
  void OnBtnPrevLevel_Test();
  void OnBtnNewLevel_Test();
  void OnInputFieldCustomLevel_Test(const std::string& text);

  // --- win and loss ---
  engine::Routine WinRoutine();
  engine::Routine LoseRoutine();
  void OnBtnWin(bool isRewardedCall);
  void OnBtnWinClaim();
  void WinClaimReward();
  void OnBtnWinClaim_Proceess();
  engine::Routine WinClaimRoutine();
  void OnBtnLoseRevive();
  void LosePlayerRevive();
  void OnBtnLoseRevive_Process();
  void OnBtnLoseNext();
  bool NewAreaUnlockedShow();
  void OnBtnNewAreaNext();

  // Reports a list of action texts for a level (mode "normal").
  void ReportLevelActions(int levelNumber, std::vector<std::string> actions);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool Reachable() const;
  // The tutorial prompt for a step: `shown` is the one prompt left visible (0: none). Does
  // nothing once the tutorial is over.
  void ShowTutorialStep(int shown);
  bool leftLevel_ = false;  // a way out of the level has been taken (and the coins paid)
};
