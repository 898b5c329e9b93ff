#include "platform/sdk/Services.h"

#include <atomic>
#include <map>
#include <mutex>

namespace sdk {

namespace {

template <class E, size_t N>
E Parse(const std::string& name, E (&all)[N], E fallback) {
  for (E e : all)
    if (name == ToString(e)) return e;
  return fallback;
}

std::string ParamsJson(const std::vector<Parameter>& ps) {
  EventArgs a;
  for (auto& p : ps) {
    if (auto* i = std::get_if<int64_t>(&p.value)) a.Int(p.name, *i);
    else if (auto* d = std::get_if<double>(&p.value)) a.Num(p.name, *d);
    else a.Str(p.name, std::get<std::string>(p.value));
  }
  return a.ToJson();
}

// ---------------------------------------------------------------------------------------
class SimFirebaseApp final : public FirebaseApp {
 public:
  SimFirebaseApp(const ServicesConfig& c, EventLog& log, ServiceWorker& w) : c_(c), log_(log), w_(w) {}
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    log_.Append("firebase", "CheckAndFixDependenciesAsync");
    static DependencyStatus all[] = {
        DependencyStatus::Available, DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
        DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
        DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableUpdating,
        DependencyStatus::UnavailableOther};
    DependencyStatus s = Parse(c_.dependencyStatus, all, DependencyStatus::UnavailableOther);
    w_.Schedule(c_.dependencyLatencySeconds, [done = std::move(done), s] { done(s); });
  }
  void SetLogLevel(FirebaseLogLevel level) override {
    log_.Append("firebase", "SetLogLevel", EventArgs().Str("level", ToString(level)));
  }

 private:
  const ServicesConfig& c_;
  EventLog& log_;
  ServiceWorker& w_;
};

class SimFirebaseAnalytics final : public FirebaseAnalytics {
 public:
  explicit SimFirebaseAnalytics(EventLog& log) : log_(log) {}
  void SetAnalyticsCollectionEnabled(bool enabled) override {
    log_.Append("firebase", "SetAnalyticsCollectionEnabled", EventArgs().Bool("enabled", enabled));
  }
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
    log_.Append("firebase", "LogEvent", EventArgs().Str("name", name).Json("parameters", ParamsJson(parameters)));
  }
  void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) override {
    EventArgs a;
    for (auto& [t, s] : consent) a.Str(ToString(t), ToString(s));
    log_.Append("firebase", "SetConsent", a);
  }

 private:
  EventLog& log_;
};

class SimRemoteConfig final : public RemoteConfig {
 public:
  SimRemoteConfig(const ServicesConfig& c, EventLog& log, ServiceWorker& w) : c_(c), log_(log), w_(w) {}

  void SetDefaultsAsync(const std::vector<std::pair<std::string, DefaultValue>>& defaults,
                        std::function<void()> done) override {
    EventArgs a;
    {
      std::lock_guard<std::mutex> l(m_);
      for (auto& [k, v] : defaults) {
        defaults_[k] = DefaultText(v);
        a.Str(k, DefaultText(v));
      }
    }
    log_.Append("firebase", "SetDefaultsAsync", EventArgs().Json("defaults", a.ToJson()));
    w_.Schedule(c_.setDefaultsLatencySeconds, std::move(done));
  }

  void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) override {
    log_.Append("firebase", "FetchAsync", EventArgs().Num("cacheExpirationSeconds", cacheExpirationSeconds));
    {
      std::lock_guard<std::mutex> l(m_);
      info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    w_.Schedule(c_.fetchLatencySeconds, [this, done = std::move(done)] {
      {
        std::lock_guard<std::mutex> l(m_);
        double now = w_.now();
        if (c_.fetchOutcome == "success") {
          info_.lastFetchStatus = LastFetchStatus::Success;
          info_.fetchTime = now;
          fetched_.clear();
          for (auto& sv : c_.serverValues) fetched_[sv.key] = sv.text;
          haveFetched_ = true;
        } else if (c_.fetchOutcome == "failure") {
          info_.lastFetchStatus = LastFetchStatus::Failure;
          static FetchFailureReason all[] = {FetchFailureReason::Invalid, FetchFailureReason::Throttled,
                                             FetchFailureReason::Error};
          info_.lastFetchFailureReason = Parse(c_.fetchFailureReason, all, FetchFailureReason::Error);
          if (info_.lastFetchFailureReason == FetchFailureReason::Throttled)
            info_.throttledEndTime = now + c_.throttledForSeconds;
        } else {
          info_.lastFetchStatus = LastFetchStatus::Pending;
        }
      }
      done();
    });
  }

  void ActivateAsync(std::function<void(bool)> done) override {
    log_.Append("firebase", "ActivateAsync");
    w_.Schedule(c_.activateLatencySeconds, [this, done = std::move(done)] {
      bool changed;
      {
        std::lock_guard<std::mutex> l(m_);
        changed = haveFetched_;
        if (haveFetched_) active_ = fetched_;
        haveFetched_ = false;
      }
      done(changed);
    });
  }

  ConfigInfo Info() const override {
    std::lock_guard<std::mutex> l(m_);
    return info_;
  }

  ConfigValue GetValue(const std::string& key) const override {
    std::lock_guard<std::mutex> l(m_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
    return {};
  }

 private:
  const ServicesConfig& c_;
  EventLog& log_;
  ServiceWorker& w_;
  mutable std::mutex m_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool haveFetched_ = false;
  ConfigInfo info_;
};

// ---------------------------------------------------------------------------------------
class SimGameAnalytics final : public GameAnalytics {
 public:
  SimGameAnalytics(const ServicesConfig& c, EventLog& log) : c_(c), log_(log) {}
  void Initialize() override { log_.Append("gameanalytics", "Initialize"); }
  void SubscribeMaxImpressions() override { log_.Append("gameanalytics", "SubscribeMaxImpressions"); }
  void NewDesignEvent(const std::string& eventId) override {
    log_.Append("gameanalytics", "NewDesignEvent", EventArgs().Str("eventId", eventId));
  }
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) override {
    log_.Append("gameanalytics", "NewProgressionEvent",
                EventArgs().Str("status", ToString(status)).Str("progression01", progression01));
  }
  void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement) override {
    log_.Append("gameanalytics", "NewAdEvent",
                EventArgs()
                    .Str("adAction", ToString(action))
                    .Str("adType", ToString(type))
                    .Str("adSdkName", sdkName)
                    .Str("adPlacement", placement));
  }
  void NewErrorEvent(GAErrorSeverity severity, const std::string& message) override {
    log_.Append("gameanalytics", "NewErrorEvent", EventArgs().Str("severity", ToString(severity)).Str("message", message));
  }
  void SetEnabledInfoLog(bool enabled) override {
    log_.Append("gameanalytics", "SetEnabledInfoLog", EventArgs().Bool("enabled", enabled));
  }
  void SetEnabledVerboseLog(bool enabled) override {
    log_.Append("gameanalytics", "SetEnabledVerboseLog", EventArgs().Bool("enabled", enabled));
  }
  GASettings Settings() const override {
    return {c_.gaPlatform, c_.gaOrganization, c_.gaStudio, c_.gaGameName, c_.gaBuild};
  }

 private:
  const ServicesConfig& c_;
  EventLog& log_;
};

class SimAdjust final : public Adjust {
 public:
  explicit SimAdjust(EventLog& log) : log_(log) {}
  void InitSdk(const AdjustConfig& c) override {
    log_.Append("adjust", "InitSdk",
                EventArgs()
                    .Str("appToken", c.appToken)
                    .Str("environment", ToString(c.environment))
                    .Str("logLevel", ToString(c.logLevel)));
  }
  void SetLogLevel(AdjustLogLevel level) override {
    log_.Append("adjust", "SetLogLevel", EventArgs().Str("logLevel", ToString(level)));
  }
  void TrackEvent(const AdjustEvent& e) override {
    EventArgs p;
    for (auto& [k, v] : e.callbackParameters) p.Str(k, v);
    log_.Append("adjust", "TrackEvent", EventArgs().Str("eventToken", e.eventToken).Json("callbackParameters", p.ToJson()));
  }
  void TrackAdRevenue(const AdjustAdRevenue& r) override {
    EventArgs a;
    a.Str("source", r.source).Num("revenue", r.revenue).Str("currency", r.currency);
    if (!r.adRevenueNetwork.empty()) a.Str("adRevenueNetwork", r.adRevenueNetwork);
    if (!r.adRevenueUnit.empty()) a.Str("adRevenueUnit", r.adRevenueUnit);
    log_.Append("adjust", "TrackAdRevenue", a);
  }
  void TrackThirdPartySharing(const AdjustThirdPartySharing& s) override {
    std::string opts = "[";
    for (size_t i = 0; i < s.granularOptions.size(); ++i) {
      auto& o = s.granularOptions[i];
      if (i) opts += ",";
      opts += EventArgs().Str("partner", o.partner).Str("key", o.key).Str("value", o.value).ToJson();
    }
    opts += "]";
    EventArgs a;
    if (s.enabled) a.Bool("enabled", *s.enabled);
    else a.Json("enabled", "null");
    log_.Append("adjust", "TrackThirdPartySharing", a.Json("granularOptions", opts));
  }

 private:
  EventLog& log_;
};

class SimAppMetrica final : public AppMetrica {
 public:
  explicit SimAppMetrica(EventLog& log) : log_(log) {}
  void ReportEvent(const std::string& name, const std::string& jsonValue) override {
    log_.Append("appmetrica", "ReportEvent", EventArgs().Str("message", name).Str("json", jsonValue));
  }
  void ReportAdRevenue(const AppMetricaAdRevenue& r) override {
    EventArgs a;
    a.Num("adRevenue", r.adRevenue).Str("currency", r.currency).Str("adType", ToString(r.adType));
    a.Str("adUnitId", r.adUnitId).Str("adNetwork", r.adNetwork);
    if (!r.adPlacementName.empty()) a.Str("adPlacementName", r.adPlacementName);
    log_.Append("appmetrica", "ReportAdRevenue", a);
  }
  void SendEventsBuffer() override { log_.Append("appmetrica", "SendEventsBuffer"); }

 private:
  EventLog& log_;
};

// ---------------------------------------------------------------------------------------
class SimConsent;
class SimConsentForm final : public ConsentForm {
 public:
  explicit SimConsentForm(SimConsent& owner) : owner_(owner) {}
  void Show(std::function<void(std::optional<FormError>)> dismissed) override;

 private:
  SimConsent& owner_;
};

class SimConsent final : public ConsentInformation {
 public:
  SimConsent(const ServicesConfig& c, EventLog& log, ServiceWorker& w, storage::SettingsStore& prefs)
      : c_(c), log_(log), w_(w), prefs_(prefs) {}

  void Update(const ConsentRequestParameters& r, std::function<void(std::optional<FormError>)> done) override {
    EventArgs a;
    a.Bool("tagForUnderAgeOfConsent", r.tagForUnderAgeOfConsent);
    if (r.debugSettings) {
      std::string ids = "[";
      for (size_t i = 0; i < r.debugSettings->testDeviceHashedIds.size(); ++i)
        ids += (i ? "," : "") + JsonQuote(r.debugSettings->testDeviceHashedIds[i]);
      ids += "]";
      const char* geo = r.debugSettings->geography == DebugGeography::EEA      ? "EEA"
                        : r.debugSettings->geography == DebugGeography::NotEEA ? "NotEEA"
                                                                                : "Disabled";
      a.Str("debugGeography", geo).Json("testDeviceHashedIds", ids);
    }
    log_.Append("consent", "Update", a);
    w_.Schedule(c_.consentUpdateLatencySeconds, [this, done = std::move(done)] {
      if (!c_.consentUpdateError.empty()) {
        done(FormError{1, c_.consentUpdateError});
        return;
      }
      {
        std::lock_guard<std::mutex> l(m_);
        static UmpConsentStatus all[] = {UmpConsentStatus::Unknown, UmpConsentStatus::NotRequired,
                                         UmpConsentStatus::Required, UmpConsentStatus::Obtained};
        status_ = Parse(c_.consentStatus, all, UmpConsentStatus::Unknown);
        available_ = c_.consentFormAvailable;
      }
      done(std::nullopt);
    });
  }
  UmpConsentStatus ConsentStatus() const override {
    std::lock_guard<std::mutex> l(m_);
    return status_;
  }
  bool IsConsentFormAvailable() const override {
    std::lock_guard<std::mutex> l(m_);
    return available_;
  }
  void Reset() override {
    log_.Append("consent", "Reset");
    std::lock_guard<std::mutex> l(m_);
    status_ = UmpConsentStatus::Unknown;
    available_ = false;
  }
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) override {
    log_.Append("consent", "Load");
    w_.Schedule(c_.consentLoadLatencySeconds, [this, done = std::move(done)] {
      if (!c_.consentLoadError.empty()) done(nullptr, FormError{2, c_.consentLoadError});
      else done(std::make_shared<SimConsentForm>(*this), std::nullopt);
    });
  }

  void ShowForm(std::function<void(std::optional<FormError>)> dismissed) {
    log_.Append("consent", "Show");
    w_.Schedule(c_.consentShowLatencySeconds, [this, dismissed = std::move(dismissed)] {
      if (!c_.consentShowError.empty()) {
        dismissed(FormError{3, c_.consentShowError});
        return;
      }
      // The form writes its answers before it reports the dismissal, as the real one does.
      if (c_.answerPurposeConsentsSet) prefs_.SetString("IABTCF_PurposeConsents", c_.answerPurposeConsents);
      if (c_.answerGdprAppliesSet) prefs_.SetInt("IABTCF_gdprApplies", c_.answerGdprApplies);
      {
        std::lock_guard<std::mutex> l(m_);
        status_ = UmpConsentStatus::Obtained;
      }
      dismissed(std::nullopt);
    });
  }

 private:
  const ServicesConfig& c_;
  EventLog& log_;
  ServiceWorker& w_;
  storage::SettingsStore& prefs_;
  mutable std::mutex m_;
  UmpConsentStatus status_ = UmpConsentStatus::Unknown;
  bool available_ = false;
};

void SimConsentForm::Show(std::function<void(std::optional<FormError>)> dismissed) {
  owner_.ShowForm(std::move(dismissed));
}

// ---------------------------------------------------------------------------------------
class SimReview final : public ReviewManager {
 public:
  SimReview(const ServicesConfig& c, EventLog& log, ServiceWorker& w) : c_(c), log_(log), w_(w) {}
  void RequestReviewFlow(std::function<void(std::shared_ptr<PlayReviewInfo>, ReviewErrorCode)> done) override {
    log_.Append("review", "RequestReviewFlow");
    ReviewErrorCode code = Code(c_.reviewRequestError);
    int id = ++flows_;
    w_.Schedule(c_.reviewRequestLatencySeconds, [done = std::move(done), code, id] {
      done(code == ReviewErrorCode::NoError ? std::make_shared<PlayReviewInfo>(PlayReviewInfo{id}) : nullptr, code);
    });
  }
  void LaunchReviewFlow(std::shared_ptr<PlayReviewInfo> info, std::function<void(ReviewErrorCode)> done) override {
    log_.Append("review", "LaunchReviewFlow", EventArgs().Int("reviewInfo", info ? info->id : 0));
    ReviewErrorCode code = info ? Code(c_.reviewLaunchError) : ReviewErrorCode::ErrorLaunchingFlow;
    w_.Schedule(c_.reviewLaunchLatencySeconds, [done = std::move(done), code] { done(code); });
  }

 private:
  static ReviewErrorCode Code(const std::string& name) {
    static ReviewErrorCode all[] = {ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound,
                                    ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow};
    return Parse(name, all, ReviewErrorCode::ErrorRequestingFlow);
  }
  const ServicesConfig& c_;
  EventLog& log_;
  ServiceWorker& w_;
  std::atomic<int> flows_{0};
};

class SimMax final : public MaxSdk {
 public:
  explicit SimMax(EventLog& log) : log_(log) {}
  void SetHasUserConsent(bool v) override { log_.Append("max", "SetHasUserConsent", EventArgs().Bool("value", v)); }
  void SetDoNotSell(bool v) override { log_.Append("max", "SetDoNotSell", EventArgs().Bool("value", v)); }
  void SetVerboseLogging(bool v) override { log_.Append("max", "SetVerboseLogging", EventArgs().Bool("value", v)); }

 private:
  EventLog& log_;
};

}  // namespace

struct Services::Impl {
  Impl(const ServicesConfig& c, EventLog& log, storage::SettingsStore& prefs)
      : app(c, log, firebaseWorker),
        analytics(log),
        remoteConfig(c, log, firebaseWorker),
        ga(c, log),
        adjust(log),
        appMetrica(log),
        consent(c, log, consentWorker, prefs),
        review(c, log, reviewWorker),
        max(log),
        firebaseWorker("firebase"),
        consentWorker("consent"),
        reviewWorker("review") {}
  SimFirebaseApp app;
  SimFirebaseAnalytics analytics;
  SimRemoteConfig remoteConfig;
  SimGameAnalytics ga;
  SimAdjust adjust;
  SimAppMetrica appMetrica;
  SimConsent consent;
  SimReview review;
  SimMax max;
  // Last, so the threads stop before the services their completions use.
  ServiceWorker firebaseWorker, consentWorker, reviewWorker;
};

Services::Services(ServicesConfig config, storage::SettingsStore& defaultPreferences, const std::string& dataDir)
    : config_(std::move(config)),
      defaultPrefs_(defaultPreferences),
      events_(dataDir.empty() ? std::make_unique<EventLog>() : std::make_unique<EventLog>(dataDir)) {
  impl_ = std::make_unique<Impl>(config_, *events_, defaultPrefs_);
  workers_ = {&impl_->firebaseWorker, &impl_->consentWorker, &impl_->reviewWorker};
}

Services::~Services() {
  // The workers stop before the services their completions refer to go away.
  impl_.reset();
}

FirebaseApp& Services::firebaseApp() { return impl_->app; }
FirebaseAnalytics& Services::firebaseAnalytics() { return impl_->analytics; }
RemoteConfig& Services::remoteConfig() { return impl_->remoteConfig; }
GameAnalytics& Services::gameAnalytics() { return impl_->ga; }
Adjust& Services::adjust() { return impl_->adjust; }
AppMetrica& Services::appMetrica() { return impl_->appMetrica; }
ConsentInformation& Services::consentInformation() { return impl_->consent; }
ReviewManager& Services::reviewManager() { return impl_->review; }
MaxSdk& Services::max() { return impl_->max; }

void Services::AdvanceTo(double gameSeconds, double realSeconds) {
  events_->SetTimes(gameSeconds, realSeconds);
  for (ServiceWorker* w : workers_) w->AdvanceTo(realSeconds);
}

}  // namespace sdk
