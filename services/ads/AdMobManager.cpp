/*
 * Starts the AdMob kit and passes each load, show, hide and state query on to the handler of its
 * ad format. Initialisation runs in order: the ready flag is cleared, test unit ids are swapped in
 * if needed, and the kit is started with a callback. That callback moves to the main thread, sets
 * the flag and requests the splash interstitial and the app-open ad; the other formats wait for
 * their own load calls. A handler that is unset or switched off is skipped throughout.
 */
#include "services/ads/AdMobManager.h"

#include <exception>

#include "platform/sdk/AdNetworks.h"
#include "services/ads/AdmobAppOpenScript.h"
#include "services/ads/AdmobBannerScript.h"
#include "services/ads/AdmobIntersititialScript.h"
#include "services/ads/AdmobRewardedInterstitialScript.h"
#include "services/ads/AdmobRewardedVideoScript.h"
#include "services/ads/AdmobSqaureBannerScript.h"
#include "services/ads/OnMainThread.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

namespace {
// True only for a handler that is set and switched on. The null test comes first, so callers may
// use the reference straight after a true result.
template <class T>
bool Using(const engine::Ref<T>& h) {
  T* t = h.get();
  return t && t->IsUsing;
}
}  // namespace


void AdMobManager::InitializeAdmob() {
  // Cleared before anything can fail, so every early exit leaves AdMob marked as not ready and the
  // handlers' loads do nothing.
  SDKManager::AdmobIsInitialized = false;
  // Has to come before the kit starts, because OnInitialized loads ads at once with whatever ids
  // the handlers hold by then.
  SetAdIDs();
  auto* networks = engine().Service<sdk::AdNetworks>();
  try {
    // Thrown inside the try so that a missing kit takes the same path as a failing one: one error
    // event and the flag still false.
    if (!networks) throw std::runtime_error("the AdMob kit is not part of this build");
    sdk::MobileAds& kit = networks->admob();
    // With this off, kit callbacks may arrive on another thread, which is why the one below hands
    // its work to OnMainThread before touching any component.
    kit.SetRaiseAdEventsOnMainThread(false);
    engine::Ref<AdMobManager> self(this);
    kit.Initialize([self] { OnMainThread(self, [](AdMobManager& m) { m.OnInitialized(); }); });
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On MobileAds.Initialize: ") + e.what());
  }
}

void AdMobManager::OnInitialized() {
  // Set before the requests below, since a handler refuses to load while the flag is false.
  SDKManager::AdmobIsInitialized = true;
  if (IsUsingSplashInterstitial()) RequestSplashInterstitial();
  // Comes half a second after the splash request. LoadOpenAd checks the handler again, as it may
  // have been switched off in between.
  if (IsUsingAppOpen()) Invoke(&AdMobManager::LoadOpenAd, 0.5f);
}

void AdMobManager::SetAdIDs() {
  // Outside testing mode the ids given when the handlers were built stay in place.
  if (!SDKManager::InTestingMode()) return;
  auto* networks = engine().Service<sdk::AdNetworks>();
  if (!networks) return;
  const sdk::AdNetworkConfig& c = networks->config().admob;
  // Checks only that a handler exists, not that it is in use, so one switched on later already has
  // its test id.
  if (auto* h = appOpenScript.get()) h->ADID = c.TestUnit("appOpen");
  if (auto* h = bannerScript.get()) h->ADID = c.TestUnit("banner");
  // Square banners share the "banner" test unit, and the splash interstitial below shares the
  // ordinary "interstitial" one.
  if (auto* h = sqaureBannerScript.get()) h->ADID = c.TestUnit("banner");
  if (auto* h = intersititialScript.get()) h->ADID = c.TestUnit("interstitial");
  if (auto* h = splashInterstitialScript.get()) h->ADID = c.TestUnit("interstitial");
  if (auto* h = rewardedVideoScript.get()) h->ADID = c.TestUnit("rewarded");
  if (auto* h = rewardedInterstitialScript.get()) h->ADID = c.TestUnit("rewardedInterstitial");
}

void AdMobManager::LoadOpenAd() {
  if (Using(appOpenScript)) appOpenScript->Load();
}
void AdMobManager::LoadBanner(int bs) {
  if (!Using(bannerScript)) return;
  // Any value other than the simple 320 x 50 size becomes Adaptive, so an unknown number still
  // yields a valid size. It is set before Load so that the new banner can use it.
  bannerScript->_bannersize = bs == int(BannerSize::Simple_320x50) ? BannerSize::Simple_320x50 : BannerSize::Adaptive;
  bannerScript->Load();
}
void AdMobManager::LoadSqaureBanners() {
  if (Using(sqaureBannerScript)) sqaureBannerScript->Load();
}
void AdMobManager::RequestInterstitial() {
  if (Using(intersititialScript)) intersititialScript->Load();
}
void AdMobManager::RequestSplashInterstitial() {
  if (Using(splashInterstitialScript)) splashInterstitialScript->Load();
}
void AdMobManager::RequestRewardBasedVideo() {
  if (Using(rewardedVideoScript)) rewardedVideoScript->Load();
}
void AdMobManager::LoadRewardedInterstitial() {
  if (Using(rewardedInterstitialScript)) rewardedInterstitialScript->Load();
}

void AdMobManager::ShowOpenAd() {
  if (Using(appOpenScript)) appOpenScript->Show();
}
void AdMobManager::ShowSplashInterstitial(const std::string& placement) {
  if (Using(splashInterstitialScript)) splashInterstitialScript->Show(placement);
}
void AdMobManager::ShowInterstitial(const std::string& placement) {
  if (Using(intersititialScript)) intersititialScript->Show(placement);
}
// The callback is moved on to the handler. If the handler is not in use, the callback is dropped
// without being called, so a caller must not wait on it; the rewarded interstitial works the same
// way.
void AdMobManager::ShowRewardBasedVideo(const std::string& placement, RewardCallBack action) {
  if (Using(rewardedVideoScript)) rewardedVideoScript->Show(placement, std::move(action));
}
void AdMobManager::ShowRewardedInterstitial(const std::string& placement, RewardCallBack action) {
  if (Using(rewardedInterstitialScript)) rewardedInterstitialScript->Show(placement, std::move(action));
}
void AdMobManager::ShowBanner(int adPosition, bool usefixedposition, float x, float y) {
  if (Using(bannerScript)) bannerScript->Show(adPosition, usefixedposition, x, y);
}
void AdMobManager::ShowSquareBanner(int adPosition, bool usefixedposition, float x, float y) {
  if (Using(sqaureBannerScript)) sqaureBannerScript->Show(adPosition, usefixedposition, x, y);
}
void AdMobManager::HideBanner() {
  if (Using(bannerScript)) bannerScript->Hide();
}
void AdMobManager::HideSquareBanner() {
  if (Using(sqaureBannerScript)) sqaureBannerScript->Hide();
}

bool AdMobManager::IsSplashInterstitialLoaded() const {
  return Using(splashInterstitialScript) && splashInterstitialScript->IsLoaded();
}
bool AdMobManager::IsInterstitialLoaded() const { return Using(intersititialScript) && intersititialScript->IsLoaded(); }
bool AdMobManager::IsVideoLoaded() const { return Using(rewardedVideoScript) && rewardedVideoScript->IsLoaded(); }
bool AdMobManager::IsRewardedInterstitialLoaded() const {
  return Using(rewardedInterstitialScript) && rewardedInterstitialScript->IsLoaded();
}
// True means that an ad exists, not that it can be shown: the handler may hold one that is past
// its age limit.
bool AdMobManager::IsAppOpenLoaded() const { return Using(appOpenScript) && appOpenScript->IsLoaded(); }
bool AdMobManager::IsBannerLoaded() const { return Using(bannerScript) && bannerScript->IsLoaded(); }
bool AdMobManager::IsSqaureBannerLoaded() const { return Using(sqaureBannerScript) && sqaureBannerScript->IsLoaded(); }

// A format not in use counts as answered, so code that waits for a reply is not held up by one
// that will never come. With the banner switched off this is true at once; with it on, it follows
// the handler's `callbackreceived`. The four checks below follow the same rule.
bool AdMobManager::IsAnyBannerCallBackReceived() const { return !Using(bannerScript) || bannerScript->callbackreceived; }
bool AdMobManager::IsAnySqaureBannerCallBackReceived() const {
  return !Using(sqaureBannerScript) || sqaureBannerScript->callbackreceived;
}
bool AdMobManager::IsAnyInterstitialCallBackReceived() const {
  return !Using(intersititialScript) || intersititialScript->callbackreceived;
}
bool AdMobManager::IsAnyRewardedVideoCallBackReceived() const {
  return !Using(rewardedVideoScript) || rewardedVideoScript->callbackreceived;
}
bool AdMobManager::IsAnyRewardedInterstitialCallBackReceived() const {
  return !Using(rewardedInterstitialScript) || rewardedInterstitialScript->callbackreceived;
}

// False for an unset handler as well as for one switched off, so callers cannot tell the two
// apart.
bool AdMobManager::IsUsingAppOpen() const { return Using(appOpenScript); }
bool AdMobManager::IsUsingBanner() const { return Using(bannerScript); }
bool AdMobManager::IsUsingSqaureBanner() const { return Using(sqaureBannerScript); }
bool AdMobManager::IsUsingInterstitial() const { return Using(intersititialScript); }
bool AdMobManager::IsUsingSplashInterstitial() const { return Using(splashInterstitialScript); }
bool AdMobManager::IsUsingRewardedVideo() const { return Using(rewardedVideoScript); }
bool AdMobManager::IsUsingRewardedIntersitial() const { return Using(rewardedInterstitialScript); }

}  // namespace BrivexMediation
