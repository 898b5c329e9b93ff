#include "services/ads/ApplicationPauseADScript.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/flow/GameDataScriptable.h"
#include "services/ads/AdMobManager.h"
#include "services/ads/AdsManager.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void ApplicationPauseADScript::Update() {
  RITimer -= time().deltaTime;
  CanShowRI = RITimer <= 0;
}

void ApplicationPauseADScript::ResetAdTimer() {
  if (SDKManager* m = sDKManager.get()) RITimer = m->RewardedInterTimer;
}

bool ApplicationPauseADScript::RewardedReturn() const {
  SDKManager* m = sDKManager.get();
  AdsManager* a = adsManager.get();
  return m && a && (a->IsRewardedInterstitialLoaded() || a->IsMaxVideoLoaded()) && m->EnableMaxApplicationAds &&
         CanShowRI && m->RewardedInterTimer >= 0 && SDKManager::SeassionNumber() > 1;
}

bool ApplicationPauseADScript::InterstitialReturn() const {
  SDKManager* m = sDKManager.get();
  AdsManager* a = adsManager.get();
  return m && a && a->IsMaxInterstitialLoaded() && m->EnableMaxApplicationAds && CanShowRI &&
         m->RewardedInterTimer >= 0 && SDKManager::SeassionNumber() > 1;
}

void ApplicationPauseADScript::OnApplicationPause(bool paused) {
  if (paused || AdsManager::IsAdShowing || !sDKManager) return;
  AdsManager* a = adsManager.get();
  if (!a) return;
  if (RewardedReturn()) {
    if (auto* p = BeforeRIPanel.get()) p->SetActive(true);
    StartCoroutine(ShowRewardAd());
  } else if (InterstitialReturn()) {
    a->ShowOnlyMaxInterstitialForApplicationPauseAD("OnApplicationPauseMaxInter");
  } else if (a->IsSplashInterstitialLoaded()) {
    a->ShowSplashAd(3, true);
  } else if (a->IsAppOpenLoaded()) {
    a->ShowAppOpen();
  }
}

engine::Routine ApplicationPauseADScript::ShowRewardAd() {
  co_await YieldWaitSecondsScript::waitForSeconds2;
  if (auto* p = BeforeRIPanel.get()) p->SetActive(false);
  AdsManager* a = adsManager.get();
  SDKManager* m = sDKManager.get();
  if (!a || !m) co_return;
  engine::Ref<ApplicationPauseADScript> self(this);
  auto reward = [self] {
    if (auto* s = self.get()) s->GiveReturnReward();
  };
  if (a->IsMaxVideoLoaded() && m->EnableMaxApplicationAds)
    a->ShowOnlyMaxRewardedVideoForApplicationPauseAD("OnAppPauseMaxReward", reward);
  else
    a->ShowRewardedInterstitial("OnAppPauseReward", reward);
  RITimer = m->RewardedInterTimer;
}

void ApplicationPauseADScript::GiveReturnReward() {
  if (gameDataScriptable) {
    gameDataScriptable->AddGoldValue(2);
    gameDataScriptable->UpdateCashTextValues();
  }
  if (auto* p = AfterRIPanel.get()) p->SetActive(true);
  StartCoroutine(HideAfterPanel());
}

engine::Routine ApplicationPauseADScript::HideAfterPanel() {
  co_await YieldWaitSecondsScript::waitForSeconds2;
  if (auto* p = AfterRIPanel.get()) p->SetActive(false);
}

}  // namespace BrivexMediation
