#include "services/ads/AdsManager.h"

#include <exception>

#include "platform/device/Device.h"
#include "services/ads/AdMobManager.h"
#include "services/ads/MaxManager.h"
#include "services/ads/RandomAdsScript.h"
#include "services/ads/RequestTimeOut.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

using Order = BrivexMediation::AdsLoadingOrder;

namespace {
struct EntryNames {
  const char* log;
  const char* timer;
};
EntryNames Names(Order e) {
  switch (e) {
    case Order::AdmobBanner: return {"AdmobBanner CallBack", "AdmobBannerTimeOut"};
    case Order::AdmobSqaureBanner: return {"AdmobSqaureBanner", "AdmobSqaureBannerTimeOut"};
    case Order::AdmobInterstitial: return {"AdmobIntersitial", "AdmobIntersitialTimeOut"};
    case Order::AdmobRewardedVideo: return {"AdmobRewardedVideo", "AdmobRewardedVideoTimeOut"};
    case Order::AdmobRewardedInterstitial: return {"AdmobRewardedInterstitial", "AdmobRewardedInterstitialTimeOut"};
    case Order::MaxBanner: return {"MaxBanner", "MaxBannerTimeOut"};
    case Order::MaxSqaureBanner: return {"MaxSqaureBanner", "MaxSquareBannerTimeOut"};
    case Order::MaxInterstitial: return {"MaxIntersitial", "MaxIntersitialTimeOut"};
    case Order::MaxRewardedVideo: return {"MaxRewardedVideo", "MaxRewardedVideoTimeOut"};
  }
  return {"", ""};
}
const char* B(bool v) { return v ? "True" : "False"; }
}  // namespace

void AdsManager::Awake() {
  // One launch per services object: nothing is on screen and the start-up ad is still due.
  IsSplashAdShown = false;
  IsAdShowing = false;
}

void AdsManager::Update() {
  AdTimeExtra -= time().deltaTime;
  CanShowAdNow = AdTimeExtra <= 0;
}

int AdsManager::SystemMemory() const {
  auto* d = engine().Service<device::Device>();
  return d ? d->systemMemorySize() : 0;
}

bool AdsManager::ReviewOn() const {
  SDKManager* m = sDKManager.get();
  return m && m->REVIEW_BOOL;
}

// ---------------------------------------------------------------------------------------
engine::Routine AdsManager::StartLoadingAds() {
  // Named waits: GCC 12 destroys a temporary awaited inside a loop or branch twice.
  bool bothNetworks = IsDeviceAbove2GB();
  engine::WaitUntil networksUp{[bothNetworks] {
    return SDKManager::AdmobIsInitialized && (!bothNetworks || SDKManager::MaxMediationIsInitialized);
  }};
  co_await networksUp;
  Print::Log({Print::adstatus, "Ads Loading Started With Strategy waituntill Delay"});
  co_await StartRequestingAds();
}

engine::Routine AdsManager::StartRequestingAds() {
  timedOut_.assign(AdsLoadingOrder.size(), false);
  for (size_t i = 0; i < AdsLoadingOrder.size(); ++i) {
    Order e = AdsLoadingOrder[i];
    EntryNames n = Names(e);
    bool skip = !EntryInUse(e) || (IsMaxEntry(e) && !IsDeviceAbove2GB());
    if (skip) {
      Print::Log({Print::adstatus, n.log, "IsUsing", B(EntryInUse(e))});
      continue;
    }
    RequestEntry(e);
    engine::Ref<AdsManager> self(this);
    StartRequestTimeOut(n.timer, AdRequestTimeOutValue, [self, i, e] {
      AdsManager* m = self.get();
      if (m && i < m->timedOut_.size() && !m->EntryCallbackReceived(e)) m->timedOut_[i] = true;
    });
    engine::WaitUntil answered{[this, i, e] { return !EntryInUse(e) || EntryCallbackReceived(e) || timedOut_[i]; }};
    co_await answered;
    Print::Log({Print::adstatus, n.log, B(EntryReady(e)), "TimedOut", B(timedOut_[i])});
  }
  loadingFinished_ = true;
}

bool AdsManager::EntryInUse(Order e) const {
  AdMobManager* a = AdmobManager.get();
  MaxManager* x = maxAds.get();
  switch (e) {
    case Order::AdmobBanner: return a && a->IsUsingBanner();
    case Order::AdmobSqaureBanner: return a && a->IsUsingSqaureBanner();
    case Order::AdmobInterstitial: return a && a->IsUsingInterstitial();
    case Order::AdmobRewardedVideo: return a && a->IsUsingRewardedVideo();
    case Order::AdmobRewardedInterstitial: return a && a->IsUsingRewardedIntersitial();
    case Order::MaxBanner: return x && x->IsUsingBanner();
    case Order::MaxSqaureBanner: return x && x->IsUsingSqaureBanner();
    case Order::MaxInterstitial: return x && x->IsUsingInterstitial();
    case Order::MaxRewardedVideo: return x && x->IsUsingRewardedVideo();
  }
  return false;
}

bool AdsManager::EntryCallbackReceived(Order e) const {
  AdMobManager* a = AdmobManager.get();
  MaxManager* x = maxAds.get();
  switch (e) {
    case Order::AdmobBanner: return !a || a->IsAnyBannerCallBackReceived();
    case Order::AdmobSqaureBanner: return !a || a->IsAnySqaureBannerCallBackReceived();
    case Order::AdmobInterstitial: return !a || a->IsAnyInterstitialCallBackReceived();
    case Order::AdmobRewardedVideo: return !a || a->IsAnyRewardedVideoCallBackReceived();
    case Order::AdmobRewardedInterstitial: return !a || a->IsAnyRewardedInterstitialCallBackReceived();
    case Order::MaxBanner: return !x || x->IsAnyBannerCallBackReceived();
    case Order::MaxSqaureBanner: return !x || x->IsAnySqaureBannerCallBackReceived();
    case Order::MaxInterstitial: return !x || x->IsAnyInterstitialCallBackReceived();
    case Order::MaxRewardedVideo: return !x || x->IsAnyRewardedVideoCallBackReceived();
  }
  return true;
}

bool AdsManager::EntryReady(Order e) const {
  AdMobManager* a = AdmobManager.get();
  MaxManager* x = maxAds.get();
  switch (e) {
    case Order::AdmobBanner: return a && a->IsBannerLoaded();
    case Order::AdmobSqaureBanner: return a && a->IsSqaureBannerLoaded();
    case Order::AdmobInterstitial: return a && a->IsInterstitialLoaded();
    case Order::AdmobRewardedVideo: return a && a->IsVideoLoaded();
    case Order::AdmobRewardedInterstitial: return a && a->IsRewardedInterstitialLoaded();
    case Order::MaxBanner: return x && x->IsBannerLoaded();
    case Order::MaxSqaureBanner: return x && x->IsSqaureBannerLoaded();
    case Order::MaxInterstitial: return x && x->IsInterstitialLoaded();
    case Order::MaxRewardedVideo: return x && x->IsVideoLoaded();
  }
  return false;
}

void AdsManager::RequestEntry(Order e) {
  AdMobManager* a = AdmobManager.get();
  MaxManager* x = maxAds.get();
  switch (e) {
    case Order::AdmobBanner: if (a) a->LoadBanner(SimpleBannerSize); break;
    case Order::AdmobSqaureBanner: if (a) a->LoadSqaureBanners(); break;
    case Order::AdmobInterstitial: if (a) a->RequestInterstitial(); break;
    case Order::AdmobRewardedVideo: if (a) a->RequestRewardBasedVideo(); break;
    case Order::AdmobRewardedInterstitial: if (a) a->LoadRewardedInterstitial(); break;
    case Order::MaxBanner: if (x) x->LoadBanner(SimpleBannerSize); break;
    case Order::MaxSqaureBanner: if (x) x->LoadMRecAds(); break;
    case Order::MaxInterstitial: if (x) x->LoadInterstitial(); break;
    case Order::MaxRewardedVideo: if (x) x->LoadRewardedAd(); break;
  }
}

void AdsManager::StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack) {
  engine::GameObject& go = engine().CreateGameObject(timerName);
  engine().DontDestroyOnLoad(go);
  go.AddComponent<RequestTimeOut>().StartTimer(_time, std::move(FinishedCallBack));
}

// ---------------------------------------------------------------------------------------
void AdsManager::ResetAdTimer() {
  if (SDKManager* m = sDKManager.get()) AdTimeExtra = m->AD_TIME;
}

void AdsManager::ResetTimerOnStartAdTime() {
  SDKManager* m = sDKManager.get();
  if (!m) return;
  AdTimeExtra = m->START_AD_TIME > 0 && SDKManager::SeassionNumber() == 1 ? m->START_AD_TIME : m->AD_TIME;
}

bool AdsManager::IsMaxInterstitialLoaded() const { return maxAds && maxAds->IsInterstitialLoaded(); }
bool AdsManager::IsMaxVideoLoaded() const { return maxAds && maxAds->IsVideoLoaded(); }

bool AdsManager::IsInterstitialLoaded() const {
  return (AdmobManager && AdmobManager->IsInterstitialLoaded()) || IsMaxInterstitialLoaded();
}
bool AdsManager::IsVideoLoaded() const { return (AdmobManager && AdmobManager->IsVideoLoaded()) || IsMaxVideoLoaded(); }
bool AdsManager::IsRewardedInterstitialLoaded() const {
  return AdmobManager && AdmobManager->IsRewardedInterstitialLoaded();
}
bool AdsManager::IsSplashInterstitialLoaded() const {
  return AdmobManager && AdmobManager->IsSplashInterstitialLoaded();
}
bool AdsManager::IsAppOpenLoaded() const {
  return AdmobManager && AdmobManager->IsUsingAppOpen() && AdmobManager->IsAppOpenLoaded();
}

void AdsManager::ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer,
                                 bool _resettimer) {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing || (_withtimer && !CanShowAdNow)) return;
  Print::Log({Print::adcall, "Interstitial Placement", placement});
  try {
    if (IsMaxInterstitialLoaded() && type == InterstitialType::Mediation) maxAds->ShowInterstitial(placement);
    else if (AdmobManager && AdmobManager->IsInterstitialLoaded()) AdmobManager->ShowInterstitial(placement);
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowMediationAd: ") + e.what());
    return;
  }
  if (_resettimer) ResetAdTimer();
}

void AdsManager::ShowRewardedVideo(const std::string& Placement, RewardCallBack callback) {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing) return;
  Print::Log({Print::adcall, "Video Placement", Placement});
  try {
    if (IsMaxVideoLoaded()) {
      maxAds->ShowRewardedAd(Placement, std::move(callback));
    } else if (AdmobManager && AdmobManager->IsVideoLoaded()) {
      AdmobManager->ShowRewardBasedVideo(Placement, std::move(callback));
    } else if (SDKManager* m = sDKManager.get()) {
      m->ShowToast("No Video Available");
    } else if (auto* d = engine().Service<device::Device>()) {
      d->ShowToast("No Video Available");
    }
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowRewardedVideo: ") + e.what());
  }
}

void AdsManager::ShowRewardedInterstitial(const std::string& Placement, RewardCallBack callback) {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing) return;
  Print::Log({Print::adcall, "RewardedInterstitial Placement", Placement});
  try {
    if (IsRewardedInterstitialLoaded()) AdmobManager->ShowRewardedInterstitial(Placement, std::move(callback));
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowRewardedInterstitial: ") + e.what());
  }
}

void AdsManager::ShowOnlyMaxInterstitialForApplicationPauseAD(const std::string& placement) {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing) return;
  Print::Log({Print::adcall, "Interstitial Placement", placement});
  try {
    if (IsMaxInterstitialLoaded()) maxAds->ShowInterstitial(placement);
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowMediationAd: ") + e.what());
  }
}

void AdsManager::ShowOnlyMaxRewardedVideoForApplicationPauseAD(const std::string& Placement, RewardCallBack callback) {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing) return;
  Print::Log({Print::adcall, "Video Placement", Placement});
  try {
    if (IsMaxVideoLoaded()) maxAds->ShowRewardedAd(Placement, std::move(callback));
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowRewardedVideo: ") + e.what());
  }
}

void AdsManager::ShowSplashAd(int sessionnumber, bool serverValue) {
  if (sessionnumber == 1 || ReviewOn() || !IsDeviceValid()) {
    IsSplashAdShown = true;
    return;
  }
  try {
    if (serverValue && IsSplashInterstitialLoaded()) AdmobManager->ShowSplashInterstitial("AdmobSplashIntersitial");
    else if (IsAppOpenLoaded()) ShowAppOpen();
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowMediationAd: ") + e.what());
  }
  // The step finishes whether or not an ad was shown, so the start-up never waits on an ad.
  Invoke(&AdsManager::SplashAdIsShown, 1.0f);
}

void AdsManager::ShowAppOpen() {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing) return;
  try {
    if (IsAppOpenLoaded()) AdmobManager->ShowOpenAd();
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowMediationAd: ") + e.what());
  }
}

// ---------------------------------------------------------------------------------------
int AdsManager::ConvertBannerPosition(BannerPosition p, bool, bool IsMediationBanners) {
  switch (p) {
    case BannerPosition::TopCenter: return IsMediationBanners ? 1 : 0;
    case BannerPosition::BottomCenter: return IsMediationBanners ? 7 : 1;
    case BannerPosition::TopLeft: return IsMediationBanners ? 0 : 2;
    case BannerPosition::TopRight: return IsMediationBanners ? 2 : 3;
    case BannerPosition::Center: return IsMediationBanners ? 3 : 6;
  }
  return IsMediationBanners ? 7 : 1;
}

void AdsManager::ShowBanners(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition) {
  if (ReviewOn() || !IsDeviceValid()) {
    HideBanner();
    HideSqaureBanner();
    return;
  }
  switch (bannerType) {
    case BannerType::SimpleBanner:
      ShowBanner(true, bannerPosition);
      HideSqaureBanner();
      break;
    case BannerType::SqaureBanner:
      HideBanner();
      ShowSqaureBanner(true, mrecPosition);
      break;
    case BannerType::Both:
      ShowBanner(true, bannerPosition);
      ShowSqaureBanner(true, mrecPosition);
      break;
    default:
      HideBanner();
      HideSqaureBanner();
  }
}

void AdsManager::ShowBanner(bool status, BannerPosition adPosition) {
  HideBanner();
  if (!status) return;
  auto [x, y] = SimpleBannerPosition;
  if (maxAds && maxAds->IsBannerLoaded())
    maxAds->ShowBanner(ConvertBannerPosition(adPosition, false, true), UseSimpleBannerFixedPosition, x, y);
  else if (AdmobManager && AdmobManager->IsUsingBanner() && AdmobManager->IsBannerLoaded())
    AdmobManager->ShowBanner(ConvertBannerPosition(adPosition, false, false), UseSimpleBannerFixedPosition, x, y);
}

void AdsManager::ShowSqaureBanner(bool status, BannerPosition adPosition) {
  HideSqaureBanner();
  if (!status) return;
  auto [x, y] = SqaureBannerPosition;
  if (maxAds && maxAds->IsSqaureBannerLoaded())
    maxAds->ShowSquareBanner(ConvertBannerPosition(adPosition, true, true), UseSqaureBannerFixPosition, x, y);
  else if (AdmobManager && AdmobManager->IsUsingSqaureBanner() && AdmobManager->IsSqaureBannerLoaded())
    AdmobManager->ShowSquareBanner(ConvertBannerPosition(adPosition, true, false), UseSqaureBannerFixPosition, x, y);
}

void AdsManager::HideBanner() {
  if (maxAds) maxAds->HideBanner();
  if (AdmobManager) AdmobManager->HideBanner();
}

void AdsManager::HideSqaureBanner() {
  if (maxAds) maxAds->HideSquareBanner();
  if (AdmobManager) AdmobManager->HideSquareBanner();
}

// ---------------------------------------------------------------------------------------
void AdsManager::Steps::InitializeAdmob() {
  if (AdMobManager* a = m_.AdmobManager.get()) a->InitializeAdmob();
}
void AdsManager::Steps::InitializeMaxMediation() {
  if (MaxManager* x = m_.maxAds.get()) x->InitializeMaxMediation();
}
void AdsManager::Steps::ArmRandomAds() {
  if (RandomAdsScript* r = m_.randomAds.get()) r->StartTimerFunction();
}

}  // namespace BrivexMediation
