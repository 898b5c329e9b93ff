// The MAX format handlers and MaxManager.

#include <exception>

#include "platform/device/Device.h"
#include "platform/sdk/AdNetworks.h"
#include "services/ads/AdsManager.h"
#include "services/ads/MaxBannerScript.h"
#include "services/ads/MaxIntersititialScript.h"
#include "services/ads/MaxManager.h"
#include "services/ads/MaxRewardedVideoScript.h"
#include "services/ads/MaxSqaureBannerScript.h"
#include "services/ads/OnMainThread.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

// A method of its own so that Invoke can run it by pointer after a delay; the full-screen handlers
// use it to end the "ad showing" state a second after an ad is over.
void MaxAdScript::DisableAdsShowingBool() { AdsManager::IsAdShowing = false; }

// Looked up on each call rather than stored, and null when the engine has no AdNetworks service,
// so callers test the result or go through CanLoad first.
sdk::MaxAds* MaxAdScript::Kit() const {
  auto* n = engine().Service<sdk::AdNetworks>();
  return n ? &n->max() : nullptr;
}

// Includes the Kit() test, which is why both Load methods and IsLoaded below may dereference Kit()
// without another check once this is true.
bool MaxAdScript::CanLoad() const { return IsUsing && SDKManager::MaxMediationIsInitialized && Kit(); }

// ---------------------------------------------------------------------------------------
void MaxFullScreenScript::HookCallBacks() {
  sdk::MaxAds* kit = Kit();
  if (!kit) return;
  // The callbacks hold this handle and not `this`, because an event can arrive after the component
  // is gone; OnMainThread resolves it just before running the action.
  engine::Ref<MaxFullScreenScript> self(this);
  // Every event names its unit; one for another unit of the same kind is not ours.
  auto mine = [](MaxFullScreenScript& h, const std::string& unit) { return unit == h.ADID; };
  sdk::MaxCallbacks cb;
  // The pattern for all the events below: the arguments are references that may end with the
  // callback, so the queued action captures copies. The unit is compared inside the action because
  // ADID belongs to the component and is read on the main thread.
  cb.OnAdLoadedEvent = [self, mine](const std::string& u, const sdk::MaxAdInfo&) {
    OnMainThread(self, [u, mine](MaxFullScreenScript& h) {
      if (mine(h, u)) h.OnLoaded();
    });
  };
  cb.OnAdLoadFailedEvent = [self, mine](const std::string& u, const sdk::MaxErrorInfo& e) {
    OnMainThread(self, [u, e, mine](MaxFullScreenScript& h) {
      if (mine(h, u)) h.OnLoadFailed(e);
    });
  };
  cb.OnAdHiddenEvent = [self, mine](const std::string& u, const sdk::MaxAdInfo&) {
    OnMainThread(self, [u, mine](MaxFullScreenScript& h) {
      if (mine(h, u)) h.OnHidden();
    });
  };
  cb.OnAdDisplayFailedEvent = [self, mine](const std::string& u, const sdk::MaxErrorInfo& e, const sdk::MaxAdInfo&) {
    OnMainThread(self, [u, e, mine](MaxFullScreenScript& h) {
      if (mine(h, u)) h.OnDisplayFailed(e);
    });
  };
  // Revenue is moved to the main thread too: the analytics layer and the stored revenue sum
  // it updates are main-thread state.
  cb.OnAdRevenuePaidEvent = [self, mine](const std::string& u, const sdk::MaxAdInfo& info) {
    OnMainThread(self, [u, info, mine](MaxFullScreenScript& h) {
      if (mine(h, u)) h.Revenue(info);
    });
  };
  // The reward's own contents are ignored; the event only triggers OnReward, and what the player
  // gets is up to the listener given to ShowAd.
  cb.OnAdReceivedRewardEvent = [self, mine](const std::string& u, const sdk::MaxReward&, const sdk::MaxAdInfo&) {
    OnMainThread(self, [u, mine](MaxFullScreenScript& h) {
      if (mine(h, u)) h.OnReward();
    });
  };
  // Registered for the kind and not for the unit, so HookCallBacks has to run before the first
  // Load for its result to reach this handler.
  kit->SetCallbacks(kind_, std::move(cb));
}

// Also the target of the retry timer. The conditions are tested anew at each call, so a retry that
// falls due after IsUsing was cleared does nothing, and the chain of retries stops there.
void MaxFullScreenScript::Load() {
  if (!CanLoad()) return;
  Kit()->Load(kind_, ADID);
}

bool MaxFullScreenScript::IsLoaded() const { return CanLoad() && Kit()->IsReady(kind_, ADID); }

// Returns silently when the unit is not ready: no listener is stored and `action` is never called.
// IsUsing is not tested here; MaxManager does that before it forwards a show.
void MaxFullScreenScript::ShowAd(const std::string& where, RewardCallBack action) {
  sdk::MaxAds* kit = Kit();
  if (!kit || !kit->IsReady(kind_, ADID)) return;
  bool rewarded = kind_ == sdk::MaxAdKind::Rewarded;
  if (rewarded) Print::Log({Print::adcall, adName, " is", "True"});
  else Print::Log({Print::adcall, adName, "True"});
  // Set before Show, together with the placement, so that both are in place by the time any event
  // of this show is handled.
  AdsManager::IsAdShowing = true;
  placement = where;
  if (rewarded) {
    // Cleared even when `action` is null, so a listener left by an earlier show that ended without
    // a reward cannot be paid for this one.
    rewardListeners_.clear();
    if (action) rewardListeners_.push_back(std::move(action));
  }
  try {
    kit->Show(kind_, ADID, where);
  } catch (...) {
    AdsManager::IsAdShowing = false;  // no hidden event follows a refused show
    throw;
  }
}

void MaxFullScreenScript::OnLoaded() {
  // Means that MAX has answered, not that an ad is there: OnLoadFailed sets it as well.
  callbackreceived = true;
  Print::Log({Print::servercallback, adName, " loaded"});
  retry_ = 0;
}

void MaxFullScreenScript::OnLoadFailed(const sdk::MaxErrorInfo& e) {
  callbackreceived = true;
  // Counted before the delay is computed, so the first failure asks for the delay of attempt 1 and
  // a second failure in a row for attempt 2.
  ++retry_;
  Print::Log({Print::servercallback, adName, " failed to load with error code", sdk::ToString(e.Code)});
  Invoke(&MaxFullScreenScript::Load, RetryDelaySeconds(retry_));
}

void MaxFullScreenScript::OnHidden() {
  Print::Log({Print::servercallback, adName, " dismissed"});
  // The next ad is requested at once, while IsAdShowing stays true for one more second, so code
  // that reads the flag still sees an ad just after the close.
  Load();
  Invoke(&MaxAdScript::DisableAdsShowingBool, 1.0f);
}

void MaxFullScreenScript::OnDisplayFailed(const sdk::MaxErrorInfo& e) {
  const char* text = kind_ == sdk::MaxAdKind::Rewarded ? " failed to display with error code"
                                                       : " failed to display with error code: ";
  Print::Log({Print::servercallback, adName, text, sdk::ToString(e.Code)});
  // ShowAd had already set IsAdShowing, and a failed display is handled here rather than in
  // OnHidden, so this path must clear the flag and load again itself.
  Invoke(&MaxAdScript::DisableAdsShowingBool, 1.0f);
  Load();
}

void MaxFullScreenScript::OnReward() {
  Print::Log({Print::servercallback, adName, " received reward"});
  Invoke(&MaxAdScript::DisableAdsShowingBool, 1.0f);
  // The pointer names the empty base method, but the call is virtual and reaches
  // MaxRewardedVideoScript::GiveReward, which pays rewardListeners_ through GiveRewardTo. At 0.5 s
  // it comes before the flag is cleared at 1 s.
  Invoke(&MaxFullScreenScript::GiveReward, 0.5f);
}

void MaxFullScreenScript::GiveRewardTo(const char* errorPrefix) {
  PayRewardListeners(rewardListeners_, errorPrefix);
}

// `placement` is the one ShowAd stored last, since MAX's revenue event is not asked for it.
void MaxIntersititialScript::Revenue(const sdk::MaxAdInfo& info) { AnalyticsManager::InterstitialMaxEvent(info, placement); }
void MaxRewardedVideoScript::Revenue(const sdk::MaxAdInfo& info) { AnalyticsManager::RewardedMaxEvent(info, placement); }

// ---------------------------------------------------------------------------------------
void MaxAdViewScript::HookCallBacks() {
  sdk::MaxAds* kit = Kit();
  if (!kit) return;
  engine::Ref<MaxAdViewScript> self(this);
  sdk::MaxCallbacks cb;
  cb.OnAdLoadedEvent = [self](const std::string& u, const sdk::MaxAdInfo&) {
    OnMainThread(self, [u](MaxAdViewScript& h) {
      if (u != h.ADID) return;
      // Kept as a flag because Show and IsLoaded test it instead of asking the kit, as the
      // full-screen handlers do with IsReady.
      h.isloaded = h.callbackreceived = true;
      Print::Log({Print::servercallback, h.adName, " loaded"});
    });
  };
  cb.OnAdLoadFailedEvent = [self](const std::string& u, const sdk::MaxErrorInfo& e) {
    OnMainThread(self, [u, e](MaxAdViewScript& h) {
      if (u != h.ADID) return;
      // A failed load withdraws an earlier success, so Show refuses until the next loaded event.
      h.isloaded = false;
      h.callbackreceived = true;
      Print::Log({Print::servercallback, h.adName, h.kind().failedText, sdk::ToString(e.Code)});
    });
  };
  cb.OnAdRevenuePaidEvent = [self](const std::string& u, const sdk::MaxAdInfo& info) {
    OnMainThread(self, [u, info](MaxAdViewScript& h) {
      if (u == h.ADID) h.Revenue(info);
    });
  };
  kit->SetCallbacks(kind().kind, std::move(cb));
}

// The view is created and configured by the first call that passes CanLoad. Later calls create
// nothing and only hide a view that is on screen.
void MaxAdViewScript::Load() {
  if (!CanLoad()) return;
  sdk::MaxAds& kit = *Kit();
  if (!created_) {
    // Set before the kit is called, so CreateAdView runs at most once for this handler.
    created_ = true;
    kit.CreateAdView(kind().kind, ADID, kind().createdAt);
    Configure(kit);
  }
  Hide();
}

// Does nothing while the view is already showing, so a new position takes effect only after Hide.
void MaxAdViewScript::Show(int position, bool usefixedposition, float x, float y) {
  sdk::MaxAds* kit = Kit();
  if (!kit || showing() || !isloaded) return;
  showing() = true;
  // Only 0 to 8 are cast to a MAX position. Anything else falls back to where the view was
  // created: for the banner, 4 is used as given, while -1 or 9 gives TopCenter.
  sdk::MaxAdViewPosition p = position >= 0 && position <= 8 ? sdk::MaxAdViewPosition(position) : kind().createdAt;
  kit->ShowAdView(kind().kind, ADID);
  if (usefixedposition) kit->UpdateAdViewPosition(kind().kind, ADID, x, y);
  else kit->UpdateAdViewPosition(kind().kind, ADID, p);
  Print::Log({Print::adcall, adName, isloaded ? "True" : "False", "Position", sdk::ToString(p)});
}

// Leaves created_ and isloaded as they are, so the same view can be shown again without another
// Load.
void MaxAdViewScript::Hide() {
  sdk::MaxAds* kit = Kit();
  if (!kit || !showing()) return;
  showing() = false;
  kit->HideAdView(kind().kind, ADID);
}

bool MaxAdViewScript::IsLoaded() const { return IsUsing && SDKManager::MaxMediationIsInitialized && isloaded; }

void MaxBannerScript::Configure(sdk::MaxAds& kit) {
  if (_bannersize == BannerSize::Simple_320x50) kit.SetBannerWidth(ADID, 320);
  else kit.SetBannerExtraParameter(ADID, "adaptive_banner", "false");
}
void MaxBannerScript::Revenue(const sdk::MaxAdInfo& info) { AnalyticsManager::BannerMaxEvent(info); }
void MaxSqaureBannerScript::Revenue(const sdk::MaxAdInfo& info) { AnalyticsManager::MrecMaxEvent(info); }

// ---------------------------------------------------------------------------------------
namespace {
template <class T>
bool Using(const engine::Ref<T>& h) {
  // get() gives null for a handle with no live object, so an unassigned handler counts as not in
  // use. The forwarding methods below rely on this before they dereference.
  T* t = h.get();
  return t && t->IsUsing;
}
}  // namespace


// A missing device service is thrown as an error so that it takes the same path as a failed read:
// it is logged and the caller gets an empty id instead of an exception.
std::string MaxManager::GetAndroidAdvertiserId() {
  try {
    auto* d = engine().Service<device::Device>();
    if (!d) throw std::runtime_error("no device");
    return d->advertisingId();
  } catch (const std::exception& e) {
    Print::Log({Print::error, "GetAndroidAdvertiserId", e.what()});
    return "";
  }
}

void MaxManager::InitializeMaxMediation() {
  // Cleared first and set again only in OnInitialized, so a failed initialisation leaves CanLoad
  // false and every Load without effect.
  SDKManager::MaxMediationIsInitialized = false;
  auto* networks = engine().Service<sdk::AdNetworks>();
  std::string id = GetAndroidAdvertiserId();
  Print::Log({Print::analytics, "gadId", id});
  try {
    if (!networks) throw std::runtime_error("the MAX kit is not part of this build");
    sdk::MaxAds& kit = networks->max();
    // Needs both testing mode and an id that was really read; otherwise no test device is
    // registered.
    if (SDKManager::InTestingMode() && !id.empty()) kit.SetTestDeviceAdvertisingIdentifiers({id});
    kit.SetSdkKey(MaxSdkKey);
    // With this off, MAX may raise its events on other threads, which is why every callback here
    // goes through OnMainThread. The settings are made before InitializeSdk, which starts the kit.
    kit.SetInvokeEventsOnMainThread(false);
    engine::Ref<MaxManager> self(this);
    kit.InitializeSdk([self] { OnMainThread(self, [](MaxManager& m) { m.OnInitialized(); }); });
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Error On MaxSdk.InitializeSdk: ") + e.what());
  }
}

// Runs on the main thread once MAX reports that it has started. Only handlers in use at this
// moment are hooked, so IsUsing has to be set beforehand. Hooking in the same call as raising the
// flag leaves no room for a main-thread Load in between.
void MaxManager::OnInitialized() {
  SDKManager::MaxMediationIsInitialized = true;
  if (Using(maxBannerScript)) maxBannerScript->HookCallBacks();
  if (Using(maxSqaureBannerScript)) maxSqaureBannerScript->HookCallBacks();
  if (Using(maxIntersititialScript)) maxIntersititialScript->HookCallBacks();
  if (Using(maxRewardedVideoScript)) maxRewardedVideoScript->HookCallBacks();
  if (auto* canvas = MaxDebuggerCanvas.get()) canvas->SetActive(ShowMaxDebugger);
  if (ShowMaxDebugger) OpenMaxDebbuger();
}

void MaxManager::OpenMaxDebbuger() {
  if (!ShowMaxDebugger) return;
  if (auto* n = engine().Service<sdk::AdNetworks>()) n->max().ShowMediationDebugger();
}

void MaxManager::LoadBanner(int bs) {
  if (!Using(maxBannerScript)) return;
  // Any value other than the 320x50 one becomes Adaptive. Configure reads the size only when the
  // view is created, so a size passed after that is stored but does not alter the view.
  maxBannerScript->_bannersize = bs == int(BannerSize::Simple_320x50) ? BannerSize::Simple_320x50 : BannerSize::Adaptive;
  maxBannerScript->Load();
}
void MaxManager::LoadMRecAds() {
  if (Using(maxSqaureBannerScript)) maxSqaureBannerScript->Load();
}
void MaxManager::LoadInterstitial() {
  if (Using(maxIntersititialScript)) maxIntersititialScript->Load();
}
void MaxManager::LoadRewardedAd() {
  if (Using(maxRewardedVideoScript)) maxRewardedVideoScript->Load();
}
void MaxManager::ShowBanner(int bannerPosition, bool usefixedposition, float x, float y) {
  if (Using(maxBannerScript)) maxBannerScript->Show(bannerPosition, usefixedposition, x, y);
}
void MaxManager::ShowSquareBanner(int MrecPosition, bool usefixedposition, float x, float y) {
  if (Using(maxSqaureBannerScript)) maxSqaureBannerScript->Show(MrecPosition, usefixedposition, x, y);
}
void MaxManager::HideBanner() {
  if (Using(maxBannerScript)) maxBannerScript->Hide();
}
void MaxManager::HideSquareBanner() {
  if (Using(maxSqaureBannerScript)) maxSqaureBannerScript->Hide();
}
void MaxManager::ShowInterstitial(const std::string& placement) {
  if (Using(maxIntersititialScript)) maxIntersititialScript->Show(placement);
}
// When the handler is not in use, `action` is dropped without being called, just as when the ad is
// not ready.
void MaxManager::ShowRewardedAd(const std::string& placement, RewardCallBack action) {
  if (Using(maxRewardedVideoScript)) maxRewardedVideoScript->Show(placement, std::move(action));
}

bool MaxManager::IsBannerLoaded() const { return Using(maxBannerScript) && maxBannerScript->IsLoaded(); }
bool MaxManager::IsSqaureBannerLoaded() const { return Using(maxSqaureBannerScript) && maxSqaureBannerScript->IsLoaded(); }
bool MaxManager::IsInterstitialLoaded() const {
  return Using(maxIntersititialScript) && maxIntersititialScript->IsLoaded();
}
bool MaxManager::IsVideoLoaded() const { return Using(maxRewardedVideoScript) && maxRewardedVideoScript->IsLoaded(); }
// A format that is not in use counts as answered, so a caller waiting for this is not held up by a
// banner that will never load. The three methods below follow the same rule.
bool MaxManager::IsAnyBannerCallBackReceived() const {
  return !Using(maxBannerScript) || maxBannerScript->callbackreceived;
}
bool MaxManager::IsAnySqaureBannerCallBackReceived() const {
  return !Using(maxSqaureBannerScript) || maxSqaureBannerScript->callbackreceived;
}
bool MaxManager::IsAnyInterstitialCallBackReceived() const {
  return !Using(maxIntersititialScript) || maxIntersititialScript->callbackreceived;
}
bool MaxManager::IsAnyRewardedVideoCallBackReceived() const {
  return !Using(maxRewardedVideoScript) || maxRewardedVideoScript->callbackreceived;
}
bool MaxManager::IsUsingBanner() const { return Using(maxBannerScript); }
bool MaxManager::IsUsingSqaureBanner() const { return Using(maxSqaureBannerScript); }
bool MaxManager::IsUsingInterstitial() const { return Using(maxIntersititialScript); }
bool MaxManager::IsUsingRewardedVideo() const { return Using(maxRewardedVideoScript); }

}  // namespace BrivexMediation
