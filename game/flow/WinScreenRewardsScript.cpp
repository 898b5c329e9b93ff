/*
 * Runs the reward box from filling to payout. Start loads the stored fill and list position, and
 * the "StartFillUp" animation event starts the routine that raises the fill, saves it and opens
 * the pop-up once the box is full. Both pop-up buttons end in ClaimNoThanksRoutine, which closes
 * the pop-up and hands over to GameManager; isOnClaimReward tells it which way the player went.
 * The methods use store_ and gameDataScriptable without testing them, so they depend on the check
 * in Awake.
 */
#include "game/flow/WinScreenRewardsScript.h"

#include "core/StoredKeys.h"
#include "core/YieldWaitSecondsScript.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelAds.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/engine/Random.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void WinScreenRewardsScript::Awake() {
  if (!instance) instance = this;
  // The box pays into the saved data and keeps its fill in the settings store; the Controller
  // scene's builder gives it both, so a box without them is a wiring fault, reported once.
  store_ = engine().Service<storage::SettingsStore>();
  if (!gameDataScriptable || !store_) {
    engine().ReportError("WinScreenRewardsScript", "object '" + name() + "' has no " +
                                                       (gameDataScriptable ? "settings store" : "saved data (gameDataScriptable)") +
                                                       "; the reward box stays off");
    SetEnabled(false);
  }
}

void WinScreenRewardsScript::OnDestroy() {
  // Only the object that holds the slot clears it; a second box being destroyed leaves the first
  // one registered.
  if (instance.get() == this) instance.reset();
}

void WinScreenRewardsScript::Start() {
  // The default of -1 marks a value that was never stored, so a first run begins with an empty box
  // at the first reward.
  if (store_->GetFloat(StoredKeys::FillUpValue, -1) <= -1) store_->SetFloat(StoredKeys::FillUpValue, 0);
  if (store_->GetInt(StoredKeys::RewardsListValue, -1) < 0) store_->SetInt(StoredKeys::RewardsListValue, 0);
  FillAmountValue = store_->GetFloat(StoredKeys::FillUpValue, 0);
  CurrentRewardIndex = store_->GetInt(StoredKeys::RewardsListValue, 0);
  if (ui::Image* fill = BoxFiller.get()) fill->SetFillAmount(FillAmountValue);
  if (ui::Button* claim = ClaimRewardButton.get()) {
    claim->onClick.AddListener([this] { OnClaimRewardButton(); });
    device::Device* d = engine().Service<device::Device>();
    // Claiming needs a video, so the button is dead while offline. The state is read once here,
    // and without a device service the button stays usable.
    claim->interactable = !d || d->internetReachability() != device::NetworkReachability::NotReachable;
  }
  if (ui::Button* no = ClaimNoThanks.get()) no->onClick.AddListener([this] { OnClaimNoThanks(); });
}

bool WinScreenRewardsScript::OnAnimationEvent(const std::string& handler, const std::string&) {
  if (handler != "StartFillUp") return false;
  StartFillUp();
  return true;
}

void WinScreenRewardsScript::StartFillUp() { StartCoroutine(FillUpRoutine()); }

engine::Routine WinScreenRewardsScript::FillUpRoutine() {
  FillAmountValueNew = FillAmountValue + FillAmountValueIncPerWin;
  for (;;) {
    if (audio::AudioSource* src = audioSrc.get(); src && fillSfx) src->PlayOneShot(fillSfx);
    FillAmountValue += FillAmountInc;
    if (ui::Image* fill = BoxFiller.get()) fill->SetFillAmount(FillAmountValue);
    co_await engine::NextFrame;
    if (FillAmountValue >= FillAmountValueNew) break;
  }
  // Snapping keeps the sum of the steps exact across wins.
  FillAmountValue = FillAmountValueNew;
  if (ui::Image* fill = BoxFiller.get()) fill->SetFillAmount(FillAmountValue);
  // Saved before the check, so a partly filled box carries over; a full one is set back to 0 right
  // after.
  store_->SetFloat(StoredKeys::FillUpValue, FillAmountValue);
  CheckIfBoxIsFilled();
}

// With the default 0.5 per win the box opens on every second win. The stored fill and list
// position move on as soon as the pop-up opens, not on the claim, so a reward that is turned down
// is used up. The stored fill restarts at 0, and anything above 1 is dropped.
void WinScreenRewardsScript::CheckIfBoxIsFilled() {
  if (FillAmountValue < 1) return;
  SelectRewardToShow();
  if (engine::GameObject* pop = RewardsPopUp.get()) pop->SetActive(true);
  store_->SetFloat(StoredKeys::FillUpValue, 0);
  store_->SetInt(StoredKeys::RewardsListValue, store_->GetInt(StoredKeys::RewardsListValue, 0) + 1);
}

// Rewards come in list order until the list runs out, then at random from the extra list. If that
// is empty too, CurrentReward keeps its earlier value, which by default is a stash of 0 coins.
void WinScreenRewardsScript::SelectRewardToShow() {
  if (CurrentRewardIndex >= 0 && size_t(CurrentRewardIndex) < AllRewardsList.size()) {
    CurrentReward = AllRewardsList[size_t(CurrentRewardIndex)];
  } else if (!ExtraRewardsList.empty()) {
    engine::Random* random = engine().Service<engine::Random>();
    CurrentReward = ExtraRewardsList[random ? size_t(random->Range(0, int(ExtraRewardsList.size()))) : 0];
  }
  if (ui::Image* img = RewardsToShowImage.get()) {
    auto* idle = img->GetComponent<anim::Animator>();
    if (CurrentReward.RewardTypeIs == WinScreenRewardsType::Skin) {
      // The animator goes off before the skin picture is centred at normal size, so it cannot move
      // it again. Other rewards are drawn at double size with the animator running.
      if (idle) idle->SetEnabled(false);
      img->transform().SetLocalPosition(engine::Vector3::zero());
      img->transform().SetLocalScale(engine::Vector3::one());
    } else {
      img->transform().SetLocalScale(engine::Vector3{2, 2, 2});
      if (idle) idle->SetEnabled(true);
    }
    img->sprite = CurrentReward.RewardsImage;
    // Follows the sprite change because the native size is that of the current sprite.
    img->SetNativeSize();
  }
  std::string text;
  switch (CurrentReward.RewardTypeIs) {
    case WinScreenRewardsType::Skin: text = "You unlocked a new skin"; break;
    case WinScreenRewardsType::Arrow: text = "You unlocked a new arrow"; break;
    case WinScreenRewardsType::Bow: text = "You unlocked a new bow"; break;
    case WinScreenRewardsType::Coins:
      text = "You got coins stash of " + std::to_string(CurrentReward.RewardsIfCoinsAmmount);
      break;
  }
  if (ui::Text* t = RewardsToShowText.get()) t->SetText(text);
}

// Coins return early because they have no item list. Any other reward is unlocked and also
// selected at once.
void WinScreenRewardsScript::SelectedRewardsGiveCall() {
  if (CurrentReward.RewardTypeIs == WinScreenRewardsType::Coins) {
    gameDataScriptable->AddGoldValue(CurrentReward.RewardsIfCoinsAmmount);
    return;
  }
  const char* list = RewardItemList(CurrentReward.RewardTypeIs);
  gameDataScriptable->SetUnlockItemDataOf(list, CurrentReward.RewardsId);
  gameDataScriptable->SetSelectItemDataOf(list, CurrentReward.RewardsId);
}

void WinScreenRewardsScript::OnClaimRewardButton() {
  // The video may outlast this object, so the callback holds a Ref and gives up if the box is
  // gone.
  engine::Ref<WinScreenRewardsScript> self(this);
  LevelAds::ShowRewardedVideo("Win Box Reward", [self] {
    WinScreenRewardsScript* box = self.get();
    if (!box) return;
    box->SelectedRewardsGiveCall();
    box->OnClaimNoThanks();
    // Setting the flag after OnClaimNoThanks still works, because the routine reads it only after
    // its quarter-second wait.
    box->isOnClaimReward = true;
    LevelAds::SendActions({"WinScreen_Filler", "ClaimButton"});
  });
}

void WinScreenRewardsScript::OnClaimNoThanks() { StartCoroutine(ClaimNoThanksRoutine()); }

engine::Routine WinScreenRewardsScript::ClaimNoThanksRoutine() {
  co_await YieldWaitSecondsScript::waitForSeconds0_25;
  if (engine::GameObject* pop = RewardsPopUp.get()) pop->SetActive(false);
  // The flag is read once, so GameManager and the reporting below act on the same answer. It is
  // cleared after a claim, ready for the next one.
  bool claimed = isOnClaimReward;
  if (GameManager* gm = gameManager.get()) gm->OnBtnWin(claimed);
  if (!claimed) LevelAds::SendActions({"WinScreen_Filler", "CloseButton"});
  else isOnClaimReward = false;
}

// Pays out and closes like a finished claim, but shows no video and sends no claim action.
void WinScreenRewardsScript::OnClaimRewardButton_Process() {
  SelectedRewardsGiveCall();
  isOnClaimReward = true;
  OnClaimNoThanks();
}
