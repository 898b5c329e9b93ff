// The event log around an ad back-end (see LoggedServices.h).

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LoggedServices.h"

namespace sdk {

namespace {

// Stands in for one loaded ad. It shares ownership of the inner ad but only refers to the log, so
// the log must outlive every ad handed out. Queries and SetEvents go straight through; Show and
// Destroy leave a record.
class LoggedFullScreenAd final : public FullScreenAd {
 public:
  LoggedFullScreenAd(std::shared_ptr<FullScreenAd> in, EventLog& log) : in_(std::move(in)), log_(log) {}
  AdMobFormat format() const override { return in_->format(); }
  const std::string& adUnitId() const override { return in_->adUnitId(); }
  bool CanShowAd() const override { return in_->CanShowAd(); }
  void SetEvents(FullScreenContentEvents events) override { in_->SetEvents(std::move(events)); }
  void Show(std::function<void(const Reward&)> onEarned) override {
    // Logged before forwarding, so this record comes ahead of any that a callback adds while the
    // inner Show runs.
    log_.Append("admob", "Show", EventArgs().Str("format", ToString(format())).Str("adUnitId", adUnitId()));
    in_->Show(std::move(onEarned));
  }
  void Destroy() override {
    log_.Append("admob", "Destroy", EventArgs().Str("format", ToString(format())).Str("adUnitId", adUnitId()));
    in_->Destroy();
  }

 private:
  std::shared_ptr<FullScreenAd> in_;
  EventLog& log_;
};

// The banner counterpart of LoggedFullScreenAd, with the same ownership. Both log under "admob",
// so the ops here carry the word Banner: ShowBanner and DestroyBanner cannot be mistaken for a
// full-screen ad's Show and Destroy.
class LoggedBannerView final : public BannerView {
 public:
  LoggedBannerView(std::shared_ptr<BannerView> in, EventLog& log) : in_(std::move(in)), log_(log) {}
  const std::string& adUnitId() const override { return in_->adUnitId(); }
  void SetEvents(BannerEvents events) override { in_->SetEvents(std::move(events)); }
  void LoadAd() override {
    log_.Append("admob", "LoadBanner", EventArgs().Str("adUnitId", adUnitId()));
    in_->LoadAd();
  }
  void Show() override {
    log_.Append("admob", "ShowBanner", EventArgs().Str("adUnitId", adUnitId()));
    in_->Show();
  }
  void Hide() override {
    log_.Append("admob", "HideBanner", EventArgs().Str("adUnitId", adUnitId()));
    in_->Hide();
  }
  void SetPosition(AdPosition position) override {
    log_.Append("admob", "SetPosition", EventArgs().Str("adUnitId", adUnitId()).Str("position", ToString(position)));
    in_->SetPosition(position);
  }
  // Shares its op name with the overload above; the arguments tell them apart. That one logs
  // "position", this one "x" and "y", as in {"adUnitId":"u","x":10,"y":20}.
  void SetPosition(int x, int y) override {
    log_.Append("admob", "SetPosition", EventArgs().Str("adUnitId", adUnitId()).Int("x", x).Int("y", y));
    in_->SetPosition(x, y);
  }
  void Destroy() override {
    log_.Append("admob", "DestroyBanner", EventArgs().Str("adUnitId", adUnitId()));
    in_->Destroy();
  }
  bool visible() const override { return in_->visible(); }

 private:
  std::shared_ptr<BannerView> in_;
  EventLog& log_;
};

// Besides logging its own calls, wraps each object the back-end creates, so calls made later on an
// ad or a banner are logged too.
class LoggedMobileAds final : public MobileAds {
 public:
  LoggedMobileAds(MobileAds& in, EventLog& log) : in_(in), log_(log) {}
  void SetRaiseAdEventsOnMainThread(bool value) override {
    log_.Append("admob", "SetRaiseAdEventsOnMainThread", EventArgs().Bool("value", value));
    in_.SetRaiseAdEventsOnMainThread(value);
  }
  void Initialize(std::function<void()> onComplete) override {
    log_.Append("admob", "Initialize");
    in_.Initialize(std::move(onComplete));
  }
  void Load(AdMobFormat format, const std::string& adUnitId, FullScreenAdLoaded done) override {
    log_.Append("admob", "Load", EventArgs().Str("format", ToString(format)).Str("adUnitId", adUnitId));
    // The callback captures a pointer to the log and not `this`, so a load that ends late needs
    // the log alive but not this wrapper.
    EventLog* log = &log_;
    in_.Load(format, adUnitId,
             [log, done = std::move(done)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
               // A null ad must stay null: wrapped, it would look like a loaded ad to `done`, and
               // the first forwarded call would dereference null. The error is passed on unlogged.
               if (ad) ad = std::make_shared<LoggedFullScreenAd>(std::move(ad), *log);
               done(std::move(ad), std::move(error));
             });
  }
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override {
    log_.Append("admob", "CreateBanner",
                EventArgs().Str("adUnitId", adUnitId).Str("size", ToString(size)).Str("position", ToString(position)));
    // The record above is already written by now, so it shows that a banner was asked for, not
    // that one was made. A null view is returned as null for the same reason as in Load.
    std::shared_ptr<BannerView> view = in_.CreateBanner(adUnitId, size, position);
    return view ? std::make_shared<LoggedBannerView>(std::move(view), log_) : nullptr;
  }

 private:
  MobileAds& in_;
  EventLog& log_;
};

class LoggedMaxAds final : public MaxAds {
 public:
  LoggedMaxAds(MaxAds& in, EventLog& log) : in_(in), log_(log) {}
  void SetSdkKey(const std::string& key) override {
    // The key's length only: the log is a readable trail, not a place for secrets.
    log_.Append("max", "SetSdkKey", EventArgs().Int("length", int64_t(key.size())));
    in_.SetSdkKey(key);
  }
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override {
    // EventArgs builds objects only, so the array is put together by hand. The comma goes before
    // every element but the first, and JsonQuote adds the quotes and escapes: ids a and b give
    // ["a","b"], no ids give [].
    std::string list = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i) list += ',';
      list += JsonQuote(ids[i]);
    }
    log_.Append("max", "SetTestDeviceAdvertisingIdentifiers", EventArgs().Json("ids", list + "]"));
    in_.SetTestDeviceAdvertisingIdentifiers(ids);
  }
  void SetInvokeEventsOnMainThread(bool value) override {
    log_.Append("max", "SetInvokeEventsOnMainThread", EventArgs().Bool("value", value));
    in_.SetInvokeEventsOnMainThread(value);
  }
  void InitializeSdk(std::function<void()> onInitialized) override {
    log_.Append("max", "InitializeSdk");
    in_.InitializeSdk(std::move(onInitialized));
  }
  bool IsInitialized() const override { return in_.IsInitialized(); }
  void ShowMediationDebugger() override {
    log_.Append("max", "ShowMediationDebugger");
    in_.ShowMediationDebugger();
  }
  // The callbacks reach the back-end unwrapped, so what it reports through them is not logged
  // here.
  void SetCallbacks(MaxAdKind kind, MaxCallbacks callbacks) override { in_.SetCallbacks(kind, std::move(callbacks)); }
  void Load(MaxAdKind kind, const std::string& id) override {
    // Only Rewarded is told apart; any other kind is recorded under the interstitial name. Show
    // below follows the same rule.
    log_.Append("max", kind == MaxAdKind::Rewarded ? "LoadRewardedAd" : "LoadInterstitial",
                EventArgs().Str("adUnitId", id));
    in_.Load(kind, id);
  }
  bool IsReady(MaxAdKind kind, const std::string& id) const override { return in_.IsReady(kind, id); }
  void Show(MaxAdKind kind, const std::string& id, const std::string& placement) override {
    log_.Append("max", kind == MaxAdKind::Rewarded ? "ShowRewardedAd" : "ShowInterstitial",
                EventArgs().Str("adUnitId", id).Str("placement", placement));
    in_.Show(kind, id, placement);
  }
  void CreateAdView(MaxAdKind kind, const std::string& id, MaxAdViewPosition position) override {
    log_.Append("max", ViewOp("Create", kind), EventArgs().Str("adUnitId", id).Str("position", ToString(position)));
    in_.CreateAdView(kind, id, position);
  }
  void SetBannerWidth(const std::string& id, float width) override {
    // The float widens to double on its way into the log, so a width of 0.1f is recorded as
    // roughly 0.100000001 and not 0.1. The x and y of UpdateAdViewPosition behave alike.
    log_.Append("max", "SetBannerWidth", EventArgs().Str("adUnitId", id).Num("width", width));
    in_.SetBannerWidth(id, width);
  }
  void SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) override {
    log_.Append("max", "SetBannerExtraParameter", EventArgs().Str("adUnitId", id).Str("key", key).Str("value", value));
    in_.SetBannerExtraParameter(id, key, value);
  }
  void ShowAdView(MaxAdKind kind, const std::string& id) override {
    log_.Append("max", ViewOp("Show", kind), EventArgs().Str("adUnitId", id));
    in_.ShowAdView(kind, id);
  }
  void HideAdView(MaxAdKind kind, const std::string& id) override {
    log_.Append("max", ViewOp("Hide", kind), EventArgs().Str("adUnitId", id));
    in_.HideAdView(kind, id);
  }
  void UpdateAdViewPosition(MaxAdKind kind, const std::string& id, MaxAdViewPosition position) override {
    // The verb and the suffix enclose the kind: UpdateMRecPosition or UpdateBannerPosition. The
    // temporary string lives until Append returns, which its string_view parameter relies on.
    log_.Append("max", ViewOp("Update", kind) + std::string("Position"),
                EventArgs().Str("adUnitId", id).Str("position", ToString(position)));
    in_.UpdateAdViewPosition(kind, id, position);
  }
  void UpdateAdViewPosition(MaxAdKind kind, const std::string& id, float x, float y) override {
    log_.Append("max", ViewOp("Update", kind) + std::string("Position"),
                EventArgs().Str("adUnitId", id).Num("x", x).Num("y", y));
    in_.UpdateAdViewPosition(kind, id, x, y);
  }
  bool AdViewVisible(MaxAdKind kind, const std::string& id) const override { return in_.AdViewVisible(kind, id); }

 private:
  // Builds the op name from verb and kind: "Create" with MRec gives CreateMRec. Every kind other
  // than MRec reads as Banner.
  static std::string ViewOp(const char* verb, MaxAdKind kind) {
    return std::string(verb) + (kind == MaxAdKind::MRec ? "MRec" : "Banner");
  }
  MaxAds& in_;
  EventLog& log_;
};

// Ties the two wrappers to one provider. Calls on the provider itself, such as closing an ad or
// listening for screen cover, are forwarded without a record.
class LoggedAdNetworks final : public AdNetworkProvider {
 public:
  // The inner accessors are called once, here, and the references kept, so the objects they return
  // must live as long as this one.
  LoggedAdNetworks(AdNetworkProvider& in, EventLog& log) : in_(in), admob_(in.admob(), log), max_(in.max(), log) {}
  MobileAds& admob() override { return admob_; }
  MaxAds& max() override { return max_; }
  void SetScreenCoverListener(std::function<void(bool)> listener) override {
    in_.SetScreenCoverListener(std::move(listener));
  }
  AdScreens screens() const override { return in_.screens(); }
  bool CloseFullScreenAd() override { return in_.CloseFullScreenAd(); }
  // The inner provider's own workers; the wrappers add none.
  std::vector<ServiceWorker*> workers() override { return in_.workers(); }

 private:
  AdNetworkProvider& in_;
  LoggedMobileAds admob_;
  LoggedMaxAds max_;
};

}  // namespace

// The caller owns the result, which only borrows `inner` and `log`: both must outlive it.
std::unique_ptr<AdNetworkProvider> MakeLoggedAdNetworks(AdNetworkProvider& inner, EventLog& log) {
  return std::make_unique<LoggedAdNetworks>(inner, log);
}

}  // namespace sdk
