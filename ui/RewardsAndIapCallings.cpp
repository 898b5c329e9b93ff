#include "ui/RewardsAndIapCallings.h"

#include "game/flow/GameDataScriptable.h"
#include "game/flow/LevelAds.h"
#include "platform/anim/Animation.h"

// The callbacks hold a handle, not the component: a video that pays after the menu is gone
// finds nothing to do.
void RewardsAndIapCallings::OnFreeCoinsRewads(bool ismenu) {
  IsMainMenu = ismenu;
  engine::Ref<RewardsAndIapCallings> self = this;
  LevelAds::ShowRewardedVideo("Free Coins Reward", [self] {
    if (RewardsAndIapCallings* r = self.get()) r->FreeCoinsReward();
  });
}

void RewardsAndIapCallings::OnFreeArrowsRewards() {
  engine::Ref<RewardsAndIapCallings> self = this;
  LevelAds::ShowRewardedVideo("Free Extra Arrow Reward", [self] {
    if (RewardsAndIapCallings* r = self.get()) r->FreeExtraArrowReward();
  });
}

void RewardsAndIapCallings::FreeCoinsReward() { FreeCoinsRewads_Give(); }
void RewardsAndIapCallings::FreeExtraArrowReward() { FreeArrowsRewards_Give(); }

// The shower is left on: its own animation finishes it.
void RewardsAndIapCallings::FreeCoinsRewads_Give() {
  LevelAds::SendActions({"MainMenu", "FreeCoinRewarded"});
  if (gameDataScriptable) gameDataScriptable->AddGoldValue(FreeCoinsAmount);
  if (header) header();
  engine::GameObject* shower = (IsMainMenu ? MainMenuCoinAnimation : LevelSelectionCoinAnimation).get();
  if (!shower) return;
  shower->SetActive(true);
  if (anim::Animation* a = shower->GetComponent<anim::Animation>()) a->Play();
}

// Each gift schedules its own hide; a second gift inside the delay is hidden by the first one's.
void RewardsAndIapCallings::FreeArrowsRewards_Give() {
  LevelAds::SendActions({"MainMenu", "FreeArrowsRewarded"});
  if (gameDataScriptable) gameDataScriptable->AddArrowValue(FreeArrowsAmount);
  if (anim::Animation* a = ArrowRewardAnimation.get()) {
    a->gameObject().SetActive(true);
    a->Play();
  }
  Invoke(&RewardsAndIapCallings::TurnOffArrowRewardAnimation, ArrowAnimationSeconds);
}

void RewardsAndIapCallings::TurnOffArrowRewardAnimation() {
  if (anim::Animation* a = ArrowRewardAnimation.get()) a->gameObject().SetActive(false);
}
