/*
 * Picks at most one ad for a player coming back to the game and manages the pauses around the
 * rewarded one. Update counts RITimer down and derives CanShowRI from it, and the two private rule
 * methods combine that flag with the loaded state and the settings. OnApplicationPause walks the
 * choices in order; the rewarded choice continues in ShowRewardAd, whose callback pays through
 * GiveReturnReward, which hides its panel by a second coroutine.
 */
#include "services/ads/ApplicationPauseADScript.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/flow/GameDataScriptable.h"
#include "services/ads/AdMobManager.h"
#include "services/ads/AdsManager.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void ApplicationPauseADScript::Awake() {
  // The services object's builder wires the two managers beside it and the saved data; they
  // live as long as this object, so a script without them is a wiring fault, reported once.
  const char* missing = !sDKManager ? "SDKManager (sDKManager)"
                        : !adsManager ? "AdsManager (adsManager)"
                        : !gameDataScriptable ? "saved data (gameDataScriptable)"
                                              : nullptr;
  if (!missing) return;
  engine().ReportError("ApplicationPauseADScript",
                       "object '" + name() + "' has no " + missing + "; the return-from-background ad is off");
  SetEnabled(false);
}

// RITimer keeps falling below zero, which still counts as over. CanShowRI changes only here, so a
// timer reset takes effect at the next Update.
void ApplicationPauseADScript::Update() {
  RITimer -= time().deltaTime;
  CanShowRI = RITimer <= 0;
}

void ApplicationPauseADScript::ResetAdTimer() { RITimer = sDKManager->RewardedInterTimer; }

// A RewardedInterTimer of 0 passes and a negative one switches the rule off.
// EnableMaxApplicationAds is needed even when only the rewarded interstitial is loaded.
bool ApplicationPauseADScript::RewardedReturn() const {
  const SDKManager& m = *sDKManager;
  const AdsManager& a = *adsManager;
  return (a.IsRewardedInterstitialLoaded() || a.IsMaxVideoLoaded()) && m.EnableMaxApplicationAds && CanShowRI &&
         m.RewardedInterTimer >= 0 && SDKManager::SeassionNumber() > 1;
}

bool ApplicationPauseADScript::InterstitialReturn() const {
  const SDKManager& m = *sDKManager;
  const AdsManager& a = *adsManager;
  return a.IsMaxInterstitialLoaded() && m.EnableMaxApplicationAds && CanShowRI && m.RewardedInterTimer >= 0 &&
         SDKManager::SeassionNumber() > 1;
}

void ApplicationPauseADScript::OnApplicationPause(bool paused) {
  if (paused || AdsManager::IsAdShowing) return;
  AdsManager* a = adsManager.get();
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
  // The callback may run after this object is gone, so it holds a Ref and pays nothing once that
  // reads null.
  engine::Ref<ApplicationPauseADScript> self(this);
  auto reward = [self] {
    if (auto* s = self.get()) s->GiveReturnReward();
  };
  // Asked again because the loaded state can change during the two-second wait; MAX wins when both
  // are ready.
  if (a->IsMaxVideoLoaded() && m->EnableMaxApplicationAds)
    a->ShowOnlyMaxRewardedVideoForApplicationPauseAD("OnAppPauseMaxReward", reward);
  else
    a->ShowRewardedInterstitial("OnAppPauseReward", reward);
  // The cool-down restarts when the show is requested, whether or not a reward follows.
  RITimer = m->RewardedInterTimer;
}

void ApplicationPauseADScript::GiveReturnReward() {
  gameDataScriptable->AddGoldValue(2);
  gameDataScriptable->UpdateCashTextValues();
  if (auto* p = AfterRIPanel.get()) p->SetActive(true);
  StartCoroutine(HideAfterPanel());
}

engine::Routine ApplicationPauseADScript::HideAfterPanel() {
  co_await YieldWaitSecondsScript::waitForSeconds2;
  if (auto* p = AfterRIPanel.get()) p->SetActive(false);
}

}  // namespace BrivexMediation
