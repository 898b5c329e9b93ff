/*
 * Chooses the network for each ad and decides when an ad may run. StartLoadingAds waits for the
 * networks, then StartRequestingAds takes the formats of AdsLoadingOrder one by one through a
 * table of rows, moving on at an answer or a timeout. Full-screen shows are held back by the
 * review switch, an unfit device and the shared IsAdShowing flag, and Max is preferred where both
 * networks can serve. Update counts down the wait that timed interstitials obey. Banners ignore
 * that flag and are hidden on both networks before one is shown.
 */
#include "services/ads/AdsManager.h"

#include <exception>

#include "platform/device/Device.h"
#include "services/ads/AdMobManager.h"
#include "services/ads/AdmobBannerScript.h"
#include "services/ads/AdmobSqaureBannerScript.h"
#include "services/ads/MaxBannerScript.h"
#include "services/ads/MaxSqaureBannerScript.h"
#include "services/ads/MaxManager.h"
#include "services/ads/RandomAdsScript.h"
#include "services/ads/RequestTimeOut.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

using Order = BrivexMediation::AdsLoadingOrder;

namespace {
// Which of the manager's references holds network N.
template <class N>
struct Net;
// These specializations let the templates below reach either network the same way; the pointer may
// be null, so each template tests it.
template <>
struct Net<AdMobManager> {
  static AdMobManager* Of(const AdsManager& m) { return m.AdmobManager.get(); }
};
template <>
struct Net<MaxManager> {
  static MaxManager* Of(const AdsManager& m) { return m.maxAds.get(); }
};

// A missing network is neither in use nor ready, and counts as answered so nothing waits on it.
template <class N, bool (N::*F)() const>
bool Has(const AdsManager& m) {
  N* n = Net<N>::Of(m);
  return n && (n->*F)();
}
template <class N, bool (N::*F)() const>
bool AnsweredOrGone(const AdsManager& m) {
  N* n = Net<N>::Of(m);
  return !n || (n->*F)();
}
template <class N, void (N::*F)()>
void Load(AdsManager& m) {
  if (N* n = Net<N>::Of(m)) (n->*F)();
}
// Separate from Load because LoadBanner takes an argument: the size is read from the manager at
// the moment of the request.
template <class N>
void LoadSizedBanner(AdsManager& m) {
  if (N* n = Net<N>::Of(m)) n->LoadBanner(m.SimpleBannerSize);
}

// One row per format the start-up loading knows: its names in the log and on the timer, and
// how to ask its network whether it is in use, has answered, is ready, and to request it.
struct FormatRow {
  Order order;
  // Marks the rows that StartRequestingAds requests only on a device above 2 GB.
  bool max;
  const char* log;
  const char* timer;
  bool (*inUse)(const AdsManager&);
  bool (*answered)(const AdsManager&);
  bool (*ready)(const AdsManager&);
  void (*request)(AdsManager&);
};

using A = AdMobManager;
using X = MaxManager;
// Rows are found by their `order` value, not by their position. A format added to the enumeration
// also needs a row here, or the start-up loading logs it as not in use and skips it.
const FormatRow kFormats[] = {
    {Order::AdmobBanner, false, "AdmobBanner CallBack", "AdmobBannerTimeOut", Has<A, &A::IsUsingBanner>,
     AnsweredOrGone<A, &A::IsAnyBannerCallBackReceived>, Has<A, &A::IsBannerLoaded>, LoadSizedBanner<A>},
    {Order::AdmobSqaureBanner, false, "AdmobSqaureBanner", "AdmobSqaureBannerTimeOut", Has<A, &A::IsUsingSqaureBanner>,
     AnsweredOrGone<A, &A::IsAnySqaureBannerCallBackReceived>, Has<A, &A::IsSqaureBannerLoaded>,
     Load<A, &A::LoadSqaureBanners>},
    {Order::AdmobInterstitial, false, "AdmobIntersitial", "AdmobIntersitialTimeOut", Has<A, &A::IsUsingInterstitial>,
     AnsweredOrGone<A, &A::IsAnyInterstitialCallBackReceived>, Has<A, &A::IsInterstitialLoaded>,
     Load<A, &A::RequestInterstitial>},
    {Order::AdmobRewardedVideo, false, "AdmobRewardedVideo", "AdmobRewardedVideoTimeOut",
     Has<A, &A::IsUsingRewardedVideo>, AnsweredOrGone<A, &A::IsAnyRewardedVideoCallBackReceived>,
     Has<A, &A::IsVideoLoaded>, Load<A, &A::RequestRewardBasedVideo>},
    {Order::AdmobRewardedInterstitial, false, "AdmobRewardedInterstitial", "AdmobRewardedInterstitialTimeOut",
     Has<A, &A::IsUsingRewardedIntersitial>, AnsweredOrGone<A, &A::IsAnyRewardedInterstitialCallBackReceived>,
     Has<A, &A::IsRewardedInterstitialLoaded>, Load<A, &A::LoadRewardedInterstitial>},
    {Order::MaxBanner, true, "MaxBanner", "MaxBannerTimeOut", Has<X, &X::IsUsingBanner>,
     AnsweredOrGone<X, &X::IsAnyBannerCallBackReceived>, Has<X, &X::IsBannerLoaded>, LoadSizedBanner<X>},
    {Order::MaxSqaureBanner, true, "MaxSqaureBanner", "MaxSquareBannerTimeOut", Has<X, &X::IsUsingSqaureBanner>,
     AnsweredOrGone<X, &X::IsAnySqaureBannerCallBackReceived>, Has<X, &X::IsSqaureBannerLoaded>,
     Load<X, &X::LoadMRecAds>},
    {Order::MaxInterstitial, true, "MaxIntersitial", "MaxIntersitialTimeOut", Has<X, &X::IsUsingInterstitial>,
     AnsweredOrGone<X, &X::IsAnyInterstitialCallBackReceived>, Has<X, &X::IsInterstitialLoaded>,
     Load<X, &X::LoadInterstitial>},
    {Order::MaxRewardedVideo, true, "MaxRewardedVideo", "MaxRewardedVideoTimeOut", Has<X, &X::IsUsingRewardedVideo>,
     AnsweredOrGone<X, &X::IsAnyRewardedVideoCallBackReceived>, Has<X, &X::IsVideoLoaded>,
     Load<X, &X::LoadRewardedAd>},
};

// With Never as inUse, StartRequestingAds skips the row before it would call request or wait for
// an answer.
bool Never(const AdsManager&) { return false; }
bool Always(const AdsManager&) { return true; }
void Nothing(AdsManager&) {}
// A value outside the list is logged as not in use and skipped.
const FormatRow kUnknownFormat{Order::AdmobBanner, false, "", "", Never, Always, Never, Nothing};

// Returns a reference to a constant with static lifetime, so the timers and waits of
// StartRequestingAds can keep a pointer to the row.
const FormatRow& RowFor(Order e) {
  for (const FormatRow& r : kFormats)
    if (r.order == e) return r;
  return kUnknownFormat;
}

const char* B(bool v) { return v ? "True" : "False"; }
}  // namespace

void AdsManager::Awake() {
  // One launch per services object: nothing is on screen and the start-up ad is still due.
  IsSplashAdShown = false;
  // The handlers set this when they show a full-screen ad and clear it when the ad is over. A
  // value left set would block every such ad here.
  IsAdShowing = false;
}

void AdsManager::Update() {
  // Keeps falling below zero until a reset. After a reset to 30, CanShowAdNow turns true once 30
  // seconds of frame time have passed; it is refreshed here, so a reset shows in it from the next
  // Update.
  AdTimeExtra -= time().deltaTime;
  CanShowAdNow = AdTimeExtra <= 0;
}

int AdsManager::SystemMemory() const {
  auto* d = engine().Service<device::Device>();
  return d ? d->systemMemorySize() : 0;
}

// Without an SDKManager the review switch counts as off.
bool AdsManager::ReviewOn() const {
  SDKManager* m = sDKManager.get();
  return m && m->REVIEW_BOOL;
}

// ---------------------------------------------------------------------------------------
engine::Routine AdsManager::StartLoadingAds() {
  // Named waits: GCC 12 destroys a temporary awaited inside a loop or branch twice.
  bool bothNetworks = IsDeviceAbove2GB();
  // AdMob is always waited for. Max is waited for only above 2 GB, because on smaller devices its
  // rows are skipped anyway and the wait would serve nothing.
  engine::WaitUntil networksUp{[bothNetworks] {
    return SDKManager::AdmobIsInitialized && (!bothNetworks || SDKManager::MaxMediationIsInitialized);
  }};
  co_await networksUp;
  Print::Log({Print::adstatus, "Ads Loading Started With Strategy waituntill Delay"});
  co_await StartRequestingAds();
}

engine::Routine AdsManager::StartRequestingAds() {
  // One mark per list position, cleared for each run, so a format listed twice gets two separate
  // timeouts.
  timedOut_.assign(AdsLoadingOrder.size(), false);
  for (size_t i = 0; i < AdsLoadingOrder.size(); ++i) {
    const FormatRow* r = &RowFor(AdsLoadingOrder[i]);
    // A Max format on a small device is skipped even when it is in use, and its log line then
    // reads IsUsing True.
    bool skip = !r->inUse(*this) || (r->max && !IsDeviceAbove2GB());
    if (skip) {
      Print::Log({Print::adstatus, r->log, "IsUsing", B(r->inUse(*this))});
      continue;
    }
    r->request(*this);
    // The timer lives on its own object and can outlast this manager, so its callback goes through
    // a Ref and tests it. The index is tested as well, since a later run may have sized the list
    // differently.
    engine::Ref<AdsManager> self(this);
    StartRequestTimeOut(r->timer, AdRequestTimeOutValue, [self, i, r] {
      // Nothing here stops the timer after an answer, so the callback asks again and marks only a
      // format that is still silent.
      AdsManager* m = self.get();
      if (m && i < m->timedOut_.size() && !r->answered(*m)) m->timedOut_[i] = true;
    });
    // Ends on an answer, on the timeout, or when the format stops being in use. One format is
    // therefore requested at a time, and a silent network delays the next by about
    // AdRequestTimeOutValue at most.
    engine::WaitUntil answered{[this, i, r] { return !r->inUse(*this) || r->answered(*this) || timedOut_[i]; }};
    co_await answered;
    // An answer can also be a failed load, which is logged as False with TimedOut False.
    Print::Log({Print::adstatus, r->log, B(r->ready(*this)), "TimedOut", B(timedOut_[i])});
  }
}

void AdsManager::StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack) {
  engine::GameObject& go = engine().CreateGameObject(timerName);
  // A scene change must not remove the timer: with a silent network, the wait in
  // StartRequestingAds would then have no timeout to end it.
  engine().DontDestroyOnLoad(go);
  go.AddComponent<RequestTimeOut>().StartTimer(_time, std::move(FinishedCallBack));
}

// ---------------------------------------------------------------------------------------
void AdsManager::ResetAdTimer() {
  // Without an SDKManager the running countdown is left as it is.
  if (SDKManager* m = sDKManager.get()) AdTimeExtra = m->AD_TIME;
}

void AdsManager::ResetTimerOnStartAdTime() {
  SDKManager* m = sDKManager.get();
  if (!m) return;
  // The first session can have its own wait. With START_AD_TIME 30 and AD_TIME 60, session 1
  // starts at 30 and session 2 at 60; with START_AD_TIME 0, session 1 also gets 60.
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
// The format must be in use as well as loaded. The ad's age is left to the handler's Show.
bool AdsManager::IsAppOpenLoaded() const {
  return AdmobManager && AdmobManager->IsUsingAppOpen() && AdmobManager->IsAppOpenLoaded();
}

void AdsManager::ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer,
                                 bool _resettimer) {
  // The countdown matters only to callers that pass _withtimer; the other conditions hold for
  // every caller.
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing || (_withtimer && !CanShowAdNow)) return;
  Print::Log({Print::adcall, "Interstitial Placement", placement});
  try {
    // Max serves only the Mediation type. That type falls back to AdMob when Max has nothing
    // ready, while other types go straight to AdMob.
    if (IsMaxInterstitialLoaded() && type == InterstitialType::Mediation) maxAds->ShowInterstitial(placement);
    else if (AdmobManager && AdmobManager->IsInterstitialLoaded()) AdmobManager->ShowInterstitial(placement);
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowMediationAd: ") + e.what());
    // Leaves before the reset, so a show that threw does not start a new wait.
    return;
  }
  if (_resettimer) ResetAdTimer();
}

void AdsManager::ShowRewardedVideo(const std::string& Placement, RewardCallBack callback) {
  if (ReviewOn() || !IsDeviceValid() || IsAdShowing) return;
  Print::Log({Print::adcall, "Video Placement", Placement});
  try {
    // Max comes first, then AdMob. With neither ready, the viewer gets a toast and the callback is
    // dropped without being called, so no reward is given.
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
    // The loaded test already covers a missing AdmobManager, so the pointer needs no test of its
    // own.
    if (IsRewardedInterstitialLoaded()) AdmobManager->ShowRewardedInterstitial(Placement, std::move(callback));
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowRewardedInterstitial: ") + e.what());
  }
}

// Has no AdMob fallback and neither reads nor resets the countdown.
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
  // A first session, review mode or an unfit device finishes the step at once, without the
  // one-second delay used below.
  if (sessionnumber == 1 || ReviewOn() || !IsDeviceValid()) {
    IsSplashAdShown = true;
    return;
  }
  try {
    // serverValue asks for the splash interstitial; if that is not loaded, the app-open ad gets
    // its chance, just as when serverValue is false.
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
  // The two networks number their anchors differently, so the flag must match the network that
  // receives the result. BottomCenter is 7 for Max and 1 for AdMob; a 7 given to
  // AdmobBannerBase::Show is outside its 0 to 6 and falls back to the banner's default anchor.
  switch (p) {
    case BannerPosition::TopCenter: return IsMediationBanners ? 1 : 0;
    case BannerPosition::BottomCenter: return IsMediationBanners ? 7 : 1;
    case BannerPosition::TopLeft: return IsMediationBanners ? 0 : 2;
    case BannerPosition::TopRight: return IsMediationBanners ? 2 : 3;
    case BannerPosition::Center: return IsMediationBanners ? 3 : 6;
  }
  // A value outside the enumeration is treated as BottomCenter.
  return IsMediationBanners ? 7 : 1;
}

void AdsManager::ShowBanners(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition) {
  // Hides as well as refuses, so banners already on screen go away when review mode is on.
  if (ReviewOn() || !IsDeviceValid()) {
    HideBanner();
    HideSqaureBanner();
    return;
  }
  // Each case also hides the kind that was not asked for, so the call sets the whole banner state
  // and does not add to it.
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
  // Both networks are hidden first. Otherwise a switch between them could leave two banners up,
  // and AdmobBannerBase::Show turns away a banner still marked as showing, so it could not be
  // moved.
  HideBanner();
  if (!status) return;
  auto [x, y] = SimpleBannerPosition;
  if (maxAds && maxAds->IsBannerLoaded())
    maxAds->ShowBanner(ConvertBannerPosition(adPosition, false, true), UseSimpleBannerFixedPosition, x, y);
  else if (AdmobManager && AdmobManager->IsUsingBanner() && AdmobManager->IsBannerLoaded())
    AdmobManager->ShowBanner(ConvertBannerPosition(adPosition, false, false), UseSimpleBannerFixedPosition, x, y);
}

void AdsManager::ShowSqaureBanner(bool status, BannerPosition adPosition) {
  // Same order as in ShowBanner: hide both networks, then show on Max if it is loaded, else on
  // AdMob.
  HideSqaureBanner();
  if (!status) return;
  auto [x, y] = SqaureBannerPosition;
  if (maxAds && maxAds->IsSqaureBannerLoaded())
    maxAds->ShowSquareBanner(ConvertBannerPosition(adPosition, true, true), UseSqaureBannerFixPosition, x, y);
  else if (AdmobManager && AdmobManager->IsUsingSqaureBanner() && AdmobManager->IsSqaureBannerLoaded())
    AdmobManager->ShowSquareBanner(ConvertBannerPosition(adPosition, true, false), UseSqaureBannerFixPosition, x, y);
}

// Packs the state into one number: bits 0 to 3 say what is loaded, bits 4 to 7 what is marked as
// showing. A Max simple banner that is loaded and showing gives 1 + 16 = 17. A missing network
// leaves its loaded bits at 0.
unsigned AdsManager::BannersState() const {
  unsigned bits = 0;
  auto bit = [&bits](int i, bool on) {
    if (on) bits |= 1u << i;
  };
  if (MaxManager* m = maxAds.get()) {
    bit(0, m->IsBannerLoaded());
    bit(1, m->IsSqaureBannerLoaded());
  }
  if (AdMobManager* a = AdmobManager.get()) {
    bit(2, a->IsUsingBanner() && a->IsBannerLoaded());
    bit(3, a->IsUsingSqaureBanner() && a->IsSqaureBannerLoaded());
  }
  bit(4, MaxBannerScript::SimpleBannerIsShowing);
  bit(5, MaxSqaureBannerScript::SqaureBannerIsShowing);
  bit(6, AdmobBannerScript::SimpleBannerIsShowing);
  bit(7, AdmobSqaureBannerScript::SqaureBannerIsShowing);
  return bits;
}

// Goes to both networks because no record is kept here of which one showed the banner.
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
  // A missing network turns its start-up step into a no-op, so the sequence can call each step
  // without checking.
  if (AdMobManager* a = m_.AdmobManager.get()) a->InitializeAdmob();
}
void AdsManager::Steps::InitializeMaxMediation() {
  if (MaxManager* x = m_.maxAds.get()) x->InitializeMaxMediation();
}
void AdsManager::Steps::ArmRandomAds() {
  // The timer is started only through this step, and nothing happens when no RandomAdsScript is
  // set.
  if (RandomAdsScript* r = m_.randomAds.get()) r->StartTimerFunction();
}

}  // namespace BrivexMediation
