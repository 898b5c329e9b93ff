/*
 * Puts a recording layer in front of a set of service back-ends. Each wrapper implements the
 * interface of the object it holds, appends a record to the shared EventLog, then forwards the
 * call with its arguments; plain queries are forwarded without a record. LoggedServices builds one
 * wrapper per service from the inner provider and returns them from its accessors, so callers use
 * them like the real services. Callbacks pass through as given, except that a loaded consent form
 * is wrapped so its Show is recorded too. Wrappers refer to back-ends and log without owning them,
 * so both must live longer.
 */
#include "platform/sdk/LoggedServices.h"

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"

namespace sdk {

namespace {

// Serialises event parameters into one JSON object, keeping their types: level as the integer 3
// and mode as the text easy give {"level":3,"mode":"easy"}.
std::string ParamsJson(const std::vector<Parameter>& ps) {
  EventArgs a;
  for (auto& p : ps) {
    // get_if returns null unless the variant holds that type, so the branches try integer, then
    // double, and what remains is text. A new alternative in Parameter::value needs a branch of
    // its own, or std::get throws on it.
    if (auto* i = std::get_if<int64_t>(&p.value)) a.Int(p.name, *i);
    else if (auto* d = std::get_if<double>(&p.value)) a.Num(p.name, *d);
    else a.Str(p.name, std::get<std::string>(p.value));
  }
  return a.ToJson();
}

class LoggedFirebaseApp final : public FirebaseApp {
 public:
  LoggedFirebaseApp(FirebaseApp& in, EventLog& log) : in_(in), log_(log) {}
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    log_.Append("firebase", "CheckAndFixDependenciesAsync");
    // The status arrives through `done` untouched and is not logged; the record shows only that
    // the check was started.
    in_.CheckAndFixDependenciesAsync(std::move(done));
  }
  void SetLogLevel(FirebaseLogLevel level) override {
    log_.Append("firebase", "SetLogLevel", EventArgs().Str("level", ToString(level)));
    in_.SetLogLevel(level);
  }

 private:
  FirebaseApp& in_;
  EventLog& log_;
};

class LoggedFirebaseAnalytics final : public FirebaseAnalytics {
 public:
  LoggedFirebaseAnalytics(FirebaseAnalytics& in, EventLog& log) : in_(in), log_(log) {}
  void SetAnalyticsCollectionEnabled(bool enabled) override {
    log_.Append("firebase", "SetAnalyticsCollectionEnabled", EventArgs().Bool("enabled", enabled));
    in_.SetAnalyticsCollectionEnabled(enabled);
  }
  // The default for `parameters` is declared on the base class only, so leaving it out works
  // through a FirebaseAnalytics reference but not on this type directly.
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
    // The parameters get an object of their own, so one that is itself called "name" cannot clash
    // with the event's name.
    log_.Append("firebase", "LogEvent", EventArgs().Str("name", name).Json("parameters", ParamsJson(parameters)));
    in_.LogEvent(name, parameters);
  }
  void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) override {
    EventArgs a;
    // One field per pair, the consent type as key and the status as value:
    // {"AdStorage":"Granted","AdUserData":"Denied"}.
    for (auto& [t, s] : consent) a.Str(ToString(t), ToString(s));
    log_.Append("firebase", "SetConsent", a);
    in_.SetConsent(consent);
  }

 private:
  FirebaseAnalytics& in_;
  EventLog& log_;
};

class LoggedRemoteConfig final : public RemoteConfig {
 public:
  LoggedRemoteConfig(RemoteConfig& in, EventLog& log) : in_(in), log_(log) {}
  void SetDefaultsAsync(const std::vector<std::pair<std::string, DefaultValue>>& defaults,
                        std::function<void()> done) override {
    EventArgs a;
    // Each default is logged as quoted text whatever its type, so the record does not tell a
    // number from the same digits given as text. The back-end still receives the typed values.
    for (auto& [k, v] : defaults) a.Str(k, DefaultText(v));
    log_.Append("firebase", "SetDefaultsAsync", EventArgs().Json("defaults", a.ToJson()));
    in_.SetDefaultsAsync(defaults, std::move(done));
  }
  void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) override {
    log_.Append("firebase", "FetchAsync", EventArgs().Num("cacheExpirationSeconds", cacheExpirationSeconds));
    in_.FetchAsync(cacheExpirationSeconds, std::move(done));
  }
  void ActivateAsync(std::function<void(bool)> done) override {
    log_.Append("firebase", "ActivateAsync");
    // Whether anything changed is told to `done` alone; the log does not show it.
    in_.ActivateAsync(std::move(done));
  }
  ConfigInfo Info() const override { return in_.Info(); }
  // Reads leave no record, so the log cannot tell which keys the game looked up.
  ConfigValue GetValue(const std::string& key) const override { return in_.GetValue(key); }

 private:
  RemoteConfig& in_;
  EventLog& log_;
};

class LoggedGameAnalytics final : public GameAnalytics {
 public:
  LoggedGameAnalytics(GameAnalytics& in, EventLog& log) : in_(in), log_(log) {}
  void Initialize() override {
    log_.Append("gameanalytics", "Initialize");
    in_.Initialize();
  }
  void SubscribeMaxImpressions() override {
    log_.Append("gameanalytics", "SubscribeMaxImpressions");
    in_.SubscribeMaxImpressions();
  }
  void NewDesignEvent(const std::string& eventId) override {
    log_.Append("gameanalytics", "NewDesignEvent", EventArgs().Str("eventId", eventId));
    in_.NewDesignEvent(eventId);
  }
  void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) override {
    // The status goes in by name, so a query for it must compare with "Start" or "Complete", not
    // with the enum's number.
    log_.Append("gameanalytics", "NewProgressionEvent",
                EventArgs().Str("status", ToString(status)).Str("progression01", progression01));
    in_.NewProgressionEvent(status, progression01);
  }
  void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName, const std::string& placement) override {
    // The logged keys differ from the C++ parameter names: `action` is found under adAction,
    // `sdkName` under adSdkName. Anything that reads the log depends on these spellings.
    log_.Append("gameanalytics", "NewAdEvent",
                EventArgs()
                    .Str("adAction", ToString(action))
                    .Str("adType", ToString(type))
                    .Str("adSdkName", sdkName)
                    .Str("adPlacement", placement));
    in_.NewAdEvent(action, type, sdkName, placement);
  }
  void NewErrorEvent(GAErrorSeverity severity, const std::string& message) override {
    log_.Append("gameanalytics", "NewErrorEvent", EventArgs().Str("severity", ToString(severity)).Str("message", message));
    in_.NewErrorEvent(severity, message);
  }
  void SetEnabledInfoLog(bool enabled) override {
    log_.Append("gameanalytics", "SetEnabledInfoLog", EventArgs().Bool("enabled", enabled));
    in_.SetEnabledInfoLog(enabled);
  }
  void SetEnabledVerboseLog(bool enabled) override {
    log_.Append("gameanalytics", "SetEnabledVerboseLog", EventArgs().Bool("enabled", enabled));
    in_.SetEnabledVerboseLog(enabled);
  }
  GASettings Settings() const override { return in_.Settings(); }

 private:
  GameAnalytics& in_;
  EventLog& log_;
};

class LoggedAdjust final : public Adjust {
 public:
  LoggedAdjust(Adjust& in, EventLog& log) : in_(in), log_(log) {}
  void InitSdk(const AdjustConfig& c) override {
    // These three fields are what the record holds; the back-end gets the whole config.
    log_.Append("adjust", "InitSdk",
                EventArgs()
                    .Str("appToken", c.appToken)
                    .Str("environment", ToString(c.environment))
                    .Str("logLevel", ToString(c.logLevel)));
    in_.InitSdk(c);
  }
  void SetLogLevel(AdjustLogLevel level) override {
    log_.Append("adjust", "SetLogLevel", EventArgs().Str("logLevel", ToString(level)));
    in_.SetLogLevel(level);
  }
  void TrackEvent(const AdjustEvent& e) override {
    // The callback parameters are collected into an object of their own, apart from the event
    // token, so their keys cannot clash with it.
    EventArgs p;
    for (auto& [k, v] : e.callbackParameters) p.Str(k, v);
    log_.Append("adjust", "TrackEvent", EventArgs().Str("eventToken", e.eventToken).Json("callbackParameters", p.ToJson()));
    in_.TrackEvent(e);
  }
  void TrackAdRevenue(const AdjustAdRevenue& r) override {
    EventArgs a;
    a.Str("source", r.source).Num("revenue", r.revenue).Str("currency", r.currency);
    // Network and unit are logged only when they hold text, so a missing key in the record means
    // an empty field. Source, revenue and currency are written every time.
    if (!r.adRevenueNetwork.empty()) a.Str("adRevenueNetwork", r.adRevenueNetwork);
    if (!r.adRevenueUnit.empty()) a.Str("adRevenueUnit", r.adRevenueUnit);
    log_.Append("adjust", "TrackAdRevenue", a);
    in_.TrackAdRevenue(r);
  }
  void TrackThirdPartySharing(const AdjustThirdPartySharing& s) override {
    // Builds a JSON array of objects by hand, with a comma before every element but the first. One
    // option gives [{"partner":"p","key":"k","value":"v"}]; none gives [].
    std::string opts = "[";
    for (size_t i = 0; i < s.granularOptions.size(); ++i) {
      auto& o = s.granularOptions[i];
      if (i) opts += ",";
      opts += EventArgs().Str("partner", o.partner).Str("key", o.key).Str("value", o.value).ToJson();
    }
    opts += "]";
    EventArgs a;
    // `enabled` has three states. The condition asks whether it is set, not whether it is true;
    // unset is written as null, so the record keeps it apart from an explicit false.
    if (s.enabled) a.Bool("enabled", *s.enabled);
    else a.Json("enabled", "null");
    log_.Append("adjust", "TrackThirdPartySharing", a.Json("granularOptions", opts));
    in_.TrackThirdPartySharing(s);
  }

 private:
  Adjust& in_;
  EventLog& log_;
};

class LoggedAppMetrica final : public AppMetrica {
 public:
  LoggedAppMetrica(AppMetrica& in, EventLog& log) : in_(in), log_(log) {}
  void ReportEvent(const std::string& name, const std::string& jsonValue) override {
    // The payload is logged with Str, not Json, so it appears as a quoted string: {"a":1} becomes
    // "{\"a\":1}". A payload that is not valid JSON therefore cannot spoil the record around it.
    // The event name is stored under "message".
    log_.Append("appmetrica", "ReportEvent", EventArgs().Str("message", name).Str("json", jsonValue));
    in_.ReportEvent(name, jsonValue);
  }
  void ReportAdRevenue(const AppMetricaAdRevenue& r) override {
    EventArgs a;
    a.Num("adRevenue", r.adRevenue).Str("currency", r.currency).Str("adType", ToString(r.adType));
    a.Str("adUnitId", r.adUnitId).Str("adNetwork", r.adNetwork);
    // Only the placement is left out when empty; an empty ad unit or network is still logged as
    // "".
    if (!r.adPlacementName.empty()) a.Str("adPlacementName", r.adPlacementName);
    log_.Append("appmetrica", "ReportAdRevenue", a);
    in_.ReportAdRevenue(r);
  }
  void SendEventsBuffer() override {
    log_.Append("appmetrica", "SendEventsBuffer");
    in_.SendEventsBuffer();
  }

 private:
  AppMetrica& in_;
  EventLog& log_;
};

// The form the kit loaded, logged when it is shown.
class LoggedConsentForm final : public ConsentForm {
 public:
  // Shares ownership of the kit's form, which thus lives at least as long as this wrapper. The log
  // is only referred to and must outlive the form.
  LoggedConsentForm(std::shared_ptr<ConsentForm> in, EventLog& log) : in_(std::move(in)), log_(log) {}
  void Show(std::function<void(std::optional<FormError>)> dismissed) override {
    log_.Append("consent", "Show");
    // The error the form may be dismissed with goes to the caller and is not logged.
    in_->Show(std::move(dismissed));
  }

 private:
  std::shared_ptr<ConsentForm> in_;
  EventLog& log_;
};

class LoggedConsent final : public ConsentInformation {
 public:
  LoggedConsent(ConsentInformation& in, EventLog& log) : in_(in), log_(log) {}
  void Update(const ConsentRequestParameters& r, std::function<void(std::optional<FormError>)> done) override {
    EventArgs a;
    a.Bool("tagForUnderAgeOfConsent", r.tagForUnderAgeOfConsent);
    // Without debug settings the record has neither debugGeography nor testDeviceHashedIds, so
    // their presence shows that debug settings were passed.
    if (r.debugSettings) {
      std::string ids = "[";
      for (size_t i = 0; i < r.debugSettings->testDeviceHashedIds.size(); ++i) {
        if (i) ids += ',';
        ids += JsonQuote(r.debugSettings->testDeviceHashedIds[i]);
      }
      ids += "]";
      // Any geography other than EEA and NotEEA is logged as Disabled, so a new enumerator would
      // read as Disabled until it is added here.
      const char* geo = r.debugSettings->geography == DebugGeography::EEA      ? "EEA"
                        : r.debugSettings->geography == DebugGeography::NotEEA ? "NotEEA"
                                                                                : "Disabled";
      a.Str("debugGeography", geo).Json("testDeviceHashedIds", ids);
    }
    log_.Append("consent", "Update", a);
    in_.Update(r, std::move(done));
  }
  UmpConsentStatus ConsentStatus() const override { return in_.ConsentStatus(); }
  bool IsConsentFormAvailable() const override { return in_.IsConsentFormAvailable(); }
  void Reset() override {
    log_.Append("consent", "Reset");
    in_.Reset();
  }
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) override {
    // The op is "Load", without the method's Form, and pairs with the "Show" that the wrapped form
    // logs under the same service.
    log_.Append("consent", "Load");
    // Captured in place of `this`, so the callback depends on the log's lifetime and not on this
    // wrapper's.
    EventLog* log = &log_;
    in_.LoadForm([log, done = std::move(done)](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
      // Null stays null: a wrapped null would pass for a loaded form and its Show would
      // dereference null.
      if (form) form = std::make_shared<LoggedConsentForm>(std::move(form), *log);
      done(std::move(form), std::move(error));
    });
  }

 private:
  ConsentInformation& in_;
  EventLog& log_;
};

class LoggedReview final : public ReviewManager {
 public:
  LoggedReview(ReviewManager& in, EventLog& log) : in_(in), log_(log) {}
  void RequestReviewFlow(std::function<void(std::shared_ptr<PlayReviewInfo>, ReviewErrorCode)> done) override {
    log_.Append("review", "RequestReviewFlow");
    // The review info is handed over unwrapped, so the object the caller later gives to
    // LaunchReviewFlow is the back-end's own.
    in_.RequestReviewFlow(std::move(done));
  }
  void LaunchReviewFlow(std::shared_ptr<PlayReviewInfo> info, std::function<void(ReviewErrorCode)> done) override {
    // The id has to be read here, before the next statement moves `info` away. A null info is
    // logged as 0 and still forwarded.
    log_.Append("review", "LaunchReviewFlow", EventArgs().Int("reviewInfo", info ? info->id : 0));
    in_.LaunchReviewFlow(std::move(info), std::move(done));
  }

 private:
  ReviewManager& in_;
  EventLog& log_;
};

// Logs under "max", as LoggedMaxAds in LoggedAdNetworks.cpp does, so with a shared log a search
// for that service finds the calls of both.
class LoggedMax final : public MaxSdk {
 public:
  LoggedMax(MaxSdk& in, EventLog& log) : in_(in), log_(log) {}
  void SetHasUserConsent(bool v) override {
    log_.Append("max", "SetHasUserConsent", EventArgs().Bool("value", v));
    in_.SetHasUserConsent(v);
  }
  void SetDoNotSell(bool v) override {
    log_.Append("max", "SetDoNotSell", EventArgs().Bool("value", v));
    in_.SetDoNotSell(v);
  }
  void SetVerboseLogging(bool v) override {
    log_.Append("max", "SetVerboseLogging", EventArgs().Bool("value", v));
    in_.SetVerboseLogging(v);
  }

 private:
  MaxSdk& in_;
  EventLog& log_;
};

// Holds all the wrappers by value, so the references its accessors return are valid for as long as
// this object lives.
class LoggedServices final : public ServiceProvider {
 public:
  // Each accessor of the inner provider is called once, here, and its reference kept for good. The
  // provider must not replace a service object afterwards, or the wrapper would go on calling the
  // old one.
  LoggedServices(ServiceProvider& in, EventLog& log)
      : in_(in),
        app_(in.firebaseApp(), log),
        analytics_(in.firebaseAnalytics(), log),
        remoteConfig_(in.remoteConfig(), log),
        ga_(in.gameAnalytics(), log),
        adjust_(in.adjust(), log),
        appMetrica_(in.appMetrica(), log),
        consent_(in.consentInformation(), log),
        review_(in.reviewManager(), log),
        max_(in.max(), log) {}
  FirebaseApp& firebaseApp() override { return app_; }
  FirebaseAnalytics& firebaseAnalytics() override { return analytics_; }
  RemoteConfig& remoteConfig() override { return remoteConfig_; }
  GameAnalytics& gameAnalytics() override { return ga_; }
  Adjust& adjust() override { return adjust_; }
  AppMetrica& appMetrica() override { return appMetrica_; }
  ConsentInformation& consentInformation() override { return consent_; }
  ReviewManager& reviewManager() override { return review_; }
  MaxSdk& max() override { return max_; }
  // The wrappers do their logging on the calling thread and have no workers, so the inner
  // provider's list is complete.
  std::vector<ServiceWorker*> workers() override { return in_.workers(); }

 private:
  ServiceProvider& in_;
  LoggedFirebaseApp app_;
  LoggedFirebaseAnalytics analytics_;
  LoggedRemoteConfig remoteConfig_;
  LoggedGameAnalytics ga_;
  LoggedAdjust adjust_;
  LoggedAppMetrica appMetrica_;
  LoggedConsent consent_;
  LoggedReview review_;
  LoggedMax max_;
};

}  // namespace

// The caller owns the returned provider but must keep `inner` and `log` alive longer than it. Only
// calls made through the result are logged; those made on `inner` directly bypass the log.
std::unique_ptr<ServiceProvider> MakeLoggedServices(ServiceProvider& inner, EventLog& log) {
  return std::make_unique<LoggedServices>(inner, log);
}

}  // namespace sdk
