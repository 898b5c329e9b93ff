/*
 * Runs a cycle in which Update spends tempTime and clears StartTimer on expiry, and ShowRandomAd
 * re-arms it at its end, so no second coroutine starts while one is running.
 */
#include "services/ads/RandomAdsScript.h"

#include "core/StoredKeys.h"
#include "core/YieldWaitSecondsScript.h"
#include "platform/storage/SettingsStore.h"
#include "services/ads/CustomAdsScript.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void RandomAdsScript::StartTimerFunction() {
  SDKManager* m = sDKManager.get();
  // Without a manager the period counts as -1, which leaves the timer disarmed.
  double period = m ? m->RANDOM_ADS_TIMER : -1;
  ShowAdsAfter = tempTime = period;
  StartTimer = period != -1;
}

void RandomAdsScript::Update() {
  if (!StartTimer) return;
  tempTime -= time().deltaTime;
  if (tempTime > 0) return;
  StartTimer = false;
  // A suppressed expiry starts a whole new period, so no ad is owed when the switch is cleared.
  if (DontShowRandomAd) StartTimerFunction();
  else StartCoroutine(ShowRandomAd());
}

engine::Routine RandomAdsScript::ShowRandomAd() {
  CustomAdsScript* ads = CustomAdsScript::Instance.get();
  if (ads && ads->CanShowInterstitial()) {
    if (auto* cover = LoadingImage.get()) cover->SetActive(true);
    co_await engine::WaitForSecondsRealtime{2};
    if (auto* cover = LoadingImage.get()) cover->SetActive(false);
    auto* prefs = engine().Service<storage::SettingsStore>();
    int level = prefs ? prefs->GetInt(StoredKeys::Level, 1) : 1;
    AnalyticsManager::SendActions("normal", std::to_string(level), {"interstitialAd", "RandomAds"});
    // Fetched again because the object may have been destroyed during the two-second wait.
    if (CustomAdsScript* a = CustomAdsScript::Instance.get())
      a->ShowIntersitial("RandomAds", InterstitialType::Mediation, false, true);
  }
  co_await YieldWaitSecondsScript::waitForSeconds2;
  StartTimerFunction();
}

}  // namespace BrivexMediation
