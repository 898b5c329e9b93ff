// CustomAdsScript's ad requests: each goes to the ads manager, which applies the guards.

#include "services/ads/AdsManager.h"
#include "services/ads/CustomAdsScript.h"

namespace BrivexMediation {

// Both timer flags pass through untouched; the cool-down is judged in the ads manager, not here.
void CustomAdsScript::ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer,
                                      bool ResetTimer) {
  if (AdsManager* a = adsManager.get()) a->ShowIntersitial(placement, type, WithTimer, ResetTimer);
}

// Fixes the type to Admob and otherwise takes the same path as ShowIntersitial.
void CustomAdsScript::ShowAdmobAds(const std::string& placement, bool WithTimer, bool ResetTimer) {
  ShowIntersitial(placement, InterstitialType::Admob, WithTimer, ResetTimer);
}

// Tests the manager first, then the loaded state, then the cool-down flag: a loaded ad during the
// cool-down still gives false.
bool CustomAdsScript::CanShowInterstitial() const {
  AdsManager* a = adsManager.get();
  return a && a->IsInterstitialLoaded() && a->CanShowAdNow;
}

bool CustomAdsScript::IsInterstitialLoaded() const {
  AdsManager* a = adsManager.get();
  return a && a->IsInterstitialLoaded();
}

// Without an ads manager the callback is dropped unrun, so callers must not wait on it to
// continue.
void CustomAdsScript::ShowRewardedVideo(const std::string& EventTextToSend, RewardCallBack callback) {
  if (AdsManager* a = adsManager.get()) a->ShowRewardedVideo(EventTextToSend, std::move(callback));
}

bool CustomAdsScript::IsRewardedVideoLoaded() const {
  AdsManager* a = adsManager.get();
  return a && a->IsVideoLoaded();
}

void CustomAdsScript::ShowBanner(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition) {
  if (AdsManager* a = adsManager.get()) a->ShowBanners(bannerType, bannerPosition, mrecPosition);
}

// Zero also means that there is no ads manager, so it doesn't prove an ad can be shown;
// CanShowInterstitial answers that.
float CustomAdsScript::AdTimerLeft() const {
  AdsManager* a = adsManager.get();
  return a ? float(a->AdTimeExtraForUse()) : 0.0f;
}

}  // namespace BrivexMediation
