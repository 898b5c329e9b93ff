// The AdMob format handlers: full-screen cycle, app-open, banners.

#include <exception>

#include "platform/sdk/AdNetworks.h"
#include "services/ads/AdmobAppOpenScript.h"
#include "services/ads/AdmobBannerScript.h"
#include "services/ads/AdmobIntersititialScript.h"
#include "services/ads/AdmobRewardedInterstitialScript.h"
#include "services/ads/AdmobRewardedVideoScript.h"
#include "services/ads/AdmobSqaureBannerScript.h"
#include "services/ads/AdsManager.h"
#include "services/ads/OnMainThread.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

namespace {
// std::to_string writes six decimals, so trailing zeros are cut and then a bare point: 1.5 goes
// "1.500000" to "1.5", and 10 goes "10.000000" to "10." to "10". The loop stops at the point,
// which keeps the zero of 10.
std::string Num(double v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

// ---------------------------------------------------------------------------------------
void AdmobAdScript::DisableAdsShowingBool() { AdsManager::IsAdShowing = false; }

// Null when the engine has no AdNetworks service. The Load methods dereference the result
// unchecked because CanLoad has already tested it.
sdk::MobileAds* AdmobAdScript::Kit() const {
  auto* n = engine().Service<sdk::AdNetworks>();
  return n ? &n->admob() : nullptr;
}

// When this is false, a Load returns without scheduling a retry, so it takes another call to Load
// to try again.
bool AdmobAdScript::CanLoad() const { return IsUsing && SDKManager::AdmobIsInitialized && Kit(); }

// ---------------------------------------------------------------------------------------
void AdmobFullScreenScript::Load() {
  if (!CanLoad()) return;
  // The old ad goes before the new request, so IsLoaded is false until the new result arrives.
  Destroy();
  // Numbers this request so that an older one can be told apart: if request 1 is still pending
  // when Load runs again, the count becomes 2 and the late result carrying 1 is dropped.
  int gen = ++generation_;
  // The network answers later, so the callbacks carry a Ref to the handler instead of a bare this.
  engine::Ref<AdmobFullScreenScript> self(this);
  Kit()->Load(format_, ADID, [self, gen](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
    OnMainThread(self, [ad, error, gen](AdmobFullScreenScript& h) {
      if (gen == h.generation_) h.OnLoaded(ad, error);
    });
  });
}

void AdmobFullScreenScript::OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
  callbackreceived = true;
  // An ad that comes together with an error still counts as a failure. A missing ad without an
  // error is logged with a default AdError.
  if (!ad || error) {
    // Counted before the delay is worked out: the first failure gives RetryDelaySeconds(1) = 2 s,
    // the third 8 s, and from the sixth on it stays at 64 s.
    ++retry_;
    Invoke(&AdmobFullScreenScript::Load, RetryDelaySeconds(retry_));
    LogLoadFailed(error.value_or(sdk::AdError{}));
    return;
  }
  ad_ = ad;
  engine::Ref<AdmobFullScreenScript> self(this);
  // The close and failure events keep the number of the load that produced this ad, so they stop
  // acting once a newer load has begun.
  int gen = generation_;
  sdk::FullScreenContentEvents ev;
  ev.OnAdFullScreenContentClosed = [self, gen] {
    OnMainThread(self, [gen](AdmobFullScreenScript& h) {
      if (gen == h.generation_) h.OnClosed();
    });
  };
  ev.OnAdFullScreenContentFailed = [self, gen](const sdk::AdError& e) {
    OnMainThread(self, [gen, e](AdmobFullScreenScript& h) {
      if (gen == h.generation_) h.OnShowFailed(e);
    });
  };
  // Paid events carry no generation test. OnClosed starts the next load at once, and revenue
  // reported after that would otherwise be dropped.
  ev.OnAdPaid = [self](const sdk::AdValue& v) { OnMainThread(self, [v](AdmobFullScreenScript& h) { h.Paid(v); }); };
  ad_->SetEvents(std::move(ev));
  LogLoaded();
}

// Holding an ad is not enough, since the network may still say it cannot be shown. IsAdShowing is
// not considered here; ShowAd tests it.
bool AdmobFullScreenScript::IsLoaded() const { return IsUsing && ad_ && ad_->CanShowAd(); }

// A repeated call finds ad_ null and does nothing. The reward listeners are left alone, so a
// reward still waiting for its delay survives the release.
void AdmobFullScreenScript::Destroy() {
  if (ad_) ad_->Destroy();
  ad_.reset();
}

void AdmobFullScreenScript::ShowAd(const std::string& where, RewardCallBack action, bool rewarded) {
  // IsAdShowing is shared with the other full-screen formats, so one of them on screen blocks this
  // one. A refusal keeps the previous placement and listeners, and `action` is dropped without
  // being called.
  if (!ad_ || !ad_->CanShowAd() || AdsManager::IsAdShowing) {
    Print::Log({Print::adcall, adName, " is not ready"});
    return;
  }
  // Raised before the kit is called, so no other full-screen ad can start while this one is
  // opening.
  AdsManager::IsAdShowing = true;
  placement = where;
  std::function<void(const sdk::Reward&)> earned;
  if (rewarded) {
    // A viewer who closed the previous ad early leaves its listener behind. Without the clear, the
    // reward of this show would pay that listener too.
    rewardListeners_.clear();
    if (action) rewardListeners_.push_back(std::move(action));
    engine::Ref<AdmobFullScreenScript> self(this);
    earned = [self](const sdk::Reward& r) { OnMainThread(self, [r](AdmobFullScreenScript& h) { h.OnEarned(r); }); };
  }
  Print::Log({Print::adcall, adName, "True"});
  try {
    ad_->Show(std::move(earned));
  } catch (...) {
    // No close event will ever come for a show the kit refused: release the flag now, or
    // every later ad of the run would be blocked.
    AdsManager::IsAdShowing = false;
    // The caller gets the exception and has to report it, unlike AdmobAppOpenScript::Show, which
    // reports standard exceptions itself.
    throw;
  }
}

// The next load starts immediately, while IsAdShowing stays set for one more second and holds back
// other full-screen ads. Load also advances the generation, so a second closing event of the same
// ad has no effect.
void AdmobFullScreenScript::OnClosed() {
  LogClosed();
  Invoke(&AdmobAdScript::DisableAdsShowingBool, 1.0f);
  Load();
}

// Ends like a close, because an ad that failed to open would otherwise keep IsAdShowing set and
// block later ads.
void AdmobFullScreenScript::OnShowFailed(const sdk::AdError& e) {
  LogShowFailed(e);
  Invoke(&AdmobAdScript::DisableAdsShowingBool, 1.0f);
  Load();
}

// The listeners stay in rewardListeners_ during the 0.5 s delay. A close event in that time runs
// Load, which does not touch them, so the order of the close and reward events does not matter.
void AdmobFullScreenScript::OnEarned(const sdk::Reward& r) {
  Print::Log({Print::servercallback, adName, " Rewarded event received for ", Num(r.Amount), r.Type});
  Invoke(&AdmobFullScreenScript::GiveReward, 0.5f);
  Invoke(&AdmobAdScript::DisableAdsShowingBool, 1.0f);
}

// The list is emptied before the listeners run, so if two earned events schedule two payouts, the
// second finds nothing to pay.
void AdmobFullScreenScript::GiveRewardTo(const char* errorPrefix) {
  PayRewardListeners(rewardListeners_, errorPrefix);
}

void AdmobFullScreenScript::LogLoaded() { Print::Log({Print::servercallback, adName, " Loaded event received"}); }

void AdmobFullScreenScript::LogLoadFailed(const sdk::AdError& e) {
  Print::Log({Print::servercallback, adName, " Failed To Load", e.Message, "Response", e.ResponseInfo, "Code",
              std::to_string(e.Code)});
}

void AdmobFullScreenScript::LogShowFailed(const sdk::AdError& e) {
  Print::Log({Print::servercallback, adName, " Failed To Opened event received", e.Message, "Code", std::to_string(e.Code)});
}

// ShowAd stores the placement before it calls the kit, so a paid event raised during the show
// already finds it.
void AdmobIntersititialScript::Paid(const sdk::AdValue& value) {
  AnalyticsManager::InterstitialAdmobEvent(value, ADID, placement);
}

void AdmobRewardedVideoScript::LogLoadFailed(const sdk::AdError& e) {
  Print::Log({Print::servercallback, adName, " FailedToLoad event received with message", e.Message});
}
void AdmobRewardedVideoScript::LogClosed() { Print::Log({Print::servercallback, adName, " Closed event received"}); }
void AdmobRewardedVideoScript::Paid(const sdk::AdValue& value) {
  AnalyticsManager::RewardedAdmobEvent(value, ADID, placement);
}

void AdmobRewardedInterstitialScript::LogLoaded() {
  Print::Log({Print::servercallback, adName, " Video Loaded event received"});
}
void AdmobRewardedInterstitialScript::LogLoadFailed(const sdk::AdError& e) {
  Print::Log({Print::servercallback, adName, " FailedToLoad event received with message", e.Message});
}
void AdmobRewardedInterstitialScript::LogClosed() {
  Print::Log({Print::servercallback, adName, " Closed event received"});
}
void AdmobRewardedInterstitialScript::LogShowFailed(const sdk::AdError&) {
  Print::Log({Print::servercallback, adName, " Open Failed event received"});
}
void AdmobRewardedInterstitialScript::Paid(const sdk::AdValue& value) {
  AnalyticsManager::RewardedInterstitialAdmobEvent(value, ADID, placement);
}

// ---------------------------------------------------------------------------------------
void AdmobAppOpenScript::Load() {
  if (!CanLoad()) return;
  Destroy();
  // Same numbering as in the full-screen handlers: results and closing events of an earlier load
  // no longer match and are ignored.
  int gen = ++generation_;
  engine::Ref<AdmobAppOpenScript> self(this);
  Kit()->Load(sdk::AdMobFormat::AppOpen, ADID,
              [self, gen](std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
                OnMainThread(self, [ad, error, gen](AdmobAppOpenScript& h) {
                  if (gen == h.generation_) h.OnLoaded(ad, error);
                });
              });
}

void AdmobAppOpenScript::OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error) {
  if (!ad || error) {
    ++appopenRetryAttempt;
    Invoke(&AdmobAppOpenScript::Load, RetryDelaySeconds(appopenRetryAttempt));
    Print::Log({Print::servercallback, adName + " Is Not Loaded", "Error", error ? error->Message : ""});
    return;
  }
  request_appOpenAd = ad;
  // Start of the ad's age, which IsAdAvailable measures on the same engine clock.
  loadTime = engine().clock().Now();
  engine::Ref<AdmobAppOpenScript> self(this);
  int gen = generation_;
  sdk::FullScreenContentEvents ev;
  ev.OnAdFullScreenContentClosed = [self, gen] {
    OnMainThread(self, [gen](AdmobAppOpenScript& h) {
      if (gen == h.generation_) h.OnGone();
    });
  };
  // A failed opening is logged and then handled as a close, so the ad is released and replaced in
  // both cases.
  ev.OnAdFullScreenContentFailed = [self, gen](const sdk::AdError& e) {
    OnMainThread(self, [gen, e](AdmobAppOpenScript& h) {
      if (gen != h.generation_) return;
      Print::Log({Print::servercallback, h.adName + " Failed To Open", e.Message});
      h.OnGone();
    });
  };
  ev.OnAdPaid = [self](const sdk::AdValue& v) {
    OnMainThread(self, [v](AdmobAppOpenScript& h) { AnalyticsManager::AppOpenAdmobEvent(v, h.ADID); });
  };
  request_appOpenAd->SetEvents(std::move(ev));
  Print::Log({Print::servercallback, adName + " Loaded"});
}

// Ignores the ad's age, so this can be true while IsAdAvailable is false.
bool AdmobAppOpenScript::IsLoaded() const { return IsUsing && request_appOpenAd != nullptr; }

bool AdmobAppOpenScript::IsAdAvailable() const {
  // The limit itself is excluded: an ad aged exactly kMaxAgeSeconds has expired.
  return request_appOpenAd && engine().clock().Now() - loadTime < kMaxAgeSeconds;
}

void AdmobAppOpenScript::Show() {
  // Read once, so the logged value is the one the decision used.
  bool available = IsAdAvailable();
  if (!available || AdsManager::IsAdShowing) {
    Print::Log({Print::adcall, adName + " not available", "IsAdAvailable", available ? "True" : "False", "isShowingAd",
                AdsManager::IsAdShowing ? "True" : "False"});
    return;
  }
  Print::Log({Print::adcall, adName + " shown"});
  AdsManager::IsAdShowing = true;
  try {
    request_appOpenAd->Show();
  } catch (const std::exception& e) {
    AdsManager::IsAdShowing = false;  // no close event follows a refused show
    AnalyticsManager::SendErrorsEvent(std::string("Error On ShowOpenAd: ") + e.what());
  }
}

void AdmobAppOpenScript::OnGone() {
  // Released here and not left to Load, which returns before its own Destroy when CanLoad is
  // false.
  Destroy();
  Invoke(&AdmobAdScript::DisableAdsShowingBool, 1.0f);
  Load();
}

void AdmobAppOpenScript::Destroy() {
  if (request_appOpenAd) request_appOpenAd->Destroy();
  request_appOpenAd.reset();
}

// ---------------------------------------------------------------------------------------
void AdmobBannerBase::Load() {
  if (!CanLoad()) return;
  // Also clears the showing flag, so the new view starts as not shown.
  DestroyView();
  int gen = ++generation_;
  Kind k = kind();
  view_ = Kit()->CreateBanner(ADID, k.size, k.anchor);
  engine::Ref<AdmobBannerBase> self(this);
  sdk::BannerEvents ev;
  ev.OnBannerAdLoaded = [self, gen] { OnMainThread(self, [gen](AdmobBannerBase& h) { h.OnLoaded(gen); }); };
  ev.OnBannerAdLoadFailed = [self, gen](const sdk::AdError& e) {
    OnMainThread(self, [gen, e](AdmobBannerBase& h) { h.OnFailed(gen, e); });
  };
  ev.OnAdPaid = [self](const sdk::AdValue& v) { OnMainThread(self, [v](AdmobBannerBase& h) { h.Paid(v); }); };
  // Attached before LoadAd so that no load result can arrive without a handler.
  view_->SetEvents(std::move(ev));
  view_->LoadAd();
  HideView(k.hideError);
}

void AdmobBannerBase::OnLoaded(int gen) {
  // Tested here because the lambdas pass the number on. A refresh keeps the number of its load, so
  // each refresh gets through and hides the banner again.
  if (gen != generation_) return;
  callbackreceived = true;
  Print::Log({Print::servercallback, adName, " Loaded event received"});
  // A new or refreshed banner stays hidden until the game shows it again.
  HideView(kind().hideError);
  // Must follow the hide: with the flag still set, Show would turn the hidden banner away as
  // already showing.
  showing() = false;
}

void AdmobBannerBase::OnFailed(int gen, const sdk::AdError& e) {
  if (gen != generation_) return;
  callbackreceived = true;
  ++retryAttempts;
  Invoke(&AdmobBannerBase::Load, RetryDelaySeconds(retryAttempts));
  Print::Log({Print::servercallback, adName, " Failed To Load", e.Message, "Response", e.ResponseInfo, "Code",
              std::to_string(e.Code)});
}

// A standard exception from the view becomes an error event and goes no further, so the caller's
// remaining steps still run.
void AdmobBannerBase::HideView(const char* errorPrefix) {
  if (!view_) return;
  try {
    view_->Hide();
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(errorPrefix + std::string(e.what()));
  }
}

void AdmobBannerBase::Show(int adPosition, bool usefixedposition, float x, float y) {
  if (!view_) return;
  if (showing()) {
    Print::Log({Print::adcall, adName, " is not ready"});
    return;
  }
  showing() = true;
  lastPosition = adPosition;
  // Values 0 to 6 are taken as an sdk::AdPosition; others use the kind's own anchor. For example,
  // 6 is used as it is, while 7 or -1 puts the simple banner at the bottom.
  sdk::AdPosition anchor = adPosition >= 0 && adPosition <= 6 ? sdk::AdPosition(adPosition) : kind().anchor;
  try {
    // The fixed point is cut to whole units, so 12.9 becomes 12. The anchor is then unused for
    // placing, though the log line below still names it.
    if (usefixedposition) view_->SetPosition(int(x), int(y));
    else view_->SetPosition(anchor);
    view_->Show();
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(kind().showError + std::string(e.what()));
  }
  Print::Log({Print::adcall, adName, ShownValue(), "Position", sdk::ToString(anchor)});
}

void AdmobBannerBase::Hide() {
  // A banner that is not marked as showing is already hidden by Load or OnLoaded, so there is
  // nothing to do.
  if (!view_ || !showing()) return;
  showing() = false;
  HideView(kind().hideError);
}

bool AdmobBannerBase::IsLoaded() const { return IsUsing && view_ != nullptr; }

// The flag is cleared even without a view, so it cannot stay set for a banner that no longer
// exists.
void AdmobBannerBase::DestroyView() {
  if (view_) view_->Destroy();
  view_.reset();
  showing() = false;
}

void AdmobBannerScript::Paid(const sdk::AdValue& value) { AnalyticsManager::BannerAdmobEvent(value, ADID); }
void AdmobSqaureBannerScript::Paid(const sdk::AdValue& value) { AnalyticsManager::SqaureBannerAdmobEvent(value, ADID); }

}  // namespace BrivexMediation
