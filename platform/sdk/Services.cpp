/*
 * Answers the game's service calls from configuration values and puts the event log around
 * whichever back-end is in use. In the simulated back-end, a call that has an answer schedules a
 * completion on one of three workers, and the kits that only take reports do nothing.
 * Services::AdvanceTo moves the workers' time forward, which runs the due completions and so
 * raises the callbacks on the worker threads. State shared between callers and completions sits
 * behind a mutex in each service, released before a callback runs. The configuration and
 * preferences are held by reference throughout the simulation.
 */
#include "platform/sdk/Services.h"

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/sdk/LoggedServices.h"

namespace sdk {

namespace {

// Finds the value whose ToString spelling equals the name exactly, case included; a value left out
// of the array cannot be selected. With the fetch failure reasons, "Throttled" gives Throttled,
// while "throttled" gives the fallback, Error.
template <class E, size_t N>
E Parse(const std::string& name, E (&all)[N], E fallback) {
  for (E e : all)
    if (name == ToString(e)) return e;
  return fallback;
}

// ---------------------------------------------------------------------------------------
class SimFirebaseApp final : public FirebaseApp {
 public:
  SimFirebaseApp(const ServicesConfig& c, ServiceWorker& w) : c_(c), w_(w) {}
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    static DependencyStatus all[] = {
        DependencyStatus::Available, DependencyStatus::UnavailableDisabled, DependencyStatus::UnavailableInvalid,
        DependencyStatus::UnavailableMissing, DependencyStatus::UnavailablePermission,
        DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableUpdating,
        DependencyStatus::UnavailableOther};
    // The answer is fixed when the call is made, whereas a remote config fetch or a consent update
    // reads its outcome when its completion runs.
    DependencyStatus s = Parse(c_.dependencyStatus, all, DependencyStatus::UnavailableOther);
    w_.Schedule(c_.dependencyLatencySeconds, [done = std::move(done), s] { done(s); });
  }
  void SetLogLevel(FirebaseLogLevel) override {}

 private:
  // A reference, not a copy: the configuration must outlive the service, because completions read
  // it later too.
  const ServicesConfig& c_;
  ServiceWorker& w_;
};

// The kits that only receive reports: the simulation has nothing to answer.
class SimFirebaseAnalytics final : public FirebaseAnalytics {
 public:
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(const std::string&, const std::vector<Parameter>&) override {}
  void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>&) override {}
};

class SimRemoteConfig final : public RemoteConfig {
 public:
  SimRemoteConfig(const ServicesConfig& c, ServiceWorker& w) : c_(c), w_(w) {}

  void SetDefaultsAsync(const std::vector<std::pair<std::string, DefaultValue>>& defaults,
                        std::function<void()> done) override {
    {
      std::lock_guard<std::mutex> l(m_);
      // Defaults merge by key: a repeated key takes the newer text and other keys stay. They are
      // visible to GetValue at once; the latency below delays only the callback.
      for (auto& [k, v] : defaults) defaults_[k] = DefaultText(v);
    }
    w_.Schedule(c_.setDefaultsLatencySeconds, std::move(done));
  }

  // The first argument is ignored, so every call schedules a fetch, however recent the last one
  // was.
  void FetchAsync(double, std::function<void()> done) override {
    {
      std::lock_guard<std::mutex> l(m_);
      info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    w_.Schedule(c_.fetchLatencySeconds, [this, done = std::move(done)] {
      {
        std::lock_guard<std::mutex> l(m_);
        // This is the time last handed to the worker, in real seconds. Asking for it here does not
        // deadlock, because the worker releases its own mutex while a completion runs.
        double now = w_.now();
        if (c_.fetchOutcome == "success") {
          info_.lastFetchStatus = LastFetchStatus::Success;
          info_.fetchTime = now;
          // A successful fetch replaces the whole fetched set, so a key the server no longer sends
          // disappears from it. The game keeps reading the old active values until ActivateAsync
          // copies the new set over.
          fetched_.clear();
          for (auto& sv : c_.serverValues) fetched_[sv.key] = sv.text;
          haveFetched_ = true;
        } else if (c_.fetchOutcome == "failure") {
          info_.lastFetchStatus = LastFetchStatus::Failure;
          static FetchFailureReason all[] = {FetchFailureReason::Invalid, FetchFailureReason::Throttled,
                                             FetchFailureReason::Error};
          // A failure leaves the fetched values and haveFetched_ alone, so an earlier success that
          // was not yet activated still can be. If throttled at time 10 with throttledForSeconds
          // at 60, the end time is 70.
          info_.lastFetchFailureReason = Parse(c_.fetchFailureReason, all, FetchFailureReason::Error);
          if (info_.lastFetchFailureReason == FetchFailureReason::Throttled)
            info_.throttledEndTime = now + c_.throttledForSeconds;
        } else {
          // An outcome other than "success" or "failure" leaves the status Pending, yet the
          // callback below still runs.
          info_.lastFetchStatus = LastFetchStatus::Pending;
        }
      }
      // Called with m_ released, since the callback may well call Info or GetValue, which lock the
      // same non-recursive mutex.
      done();
    });
  }

  void ActivateAsync(std::function<void(bool)> done) override {
    w_.Schedule(c_.activateLatencySeconds, [this, done = std::move(done)] {
      bool changed;
      {
        std::lock_guard<std::mutex> l(m_);
        // Reports whether a fetched set was waiting, not whether any value differs. After one
        // successful fetch, the first activation passes true and a second passes false, leaving
        // the active values as they were.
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
    // Presence decides, not content: an activated server value hides the default even when its
    // text is empty. A key found in neither map gives a default-constructed ConfigValue.
    if (auto it = active_.find(key); it != active_.end()) return {it->second};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
    return {};
  }

 private:
  const ServicesConfig& c_;
  ServiceWorker& w_;
  mutable std::mutex m_;
  std::map<std::string, std::string> defaults_, fetched_, active_;
  bool haveFetched_ = false;
  ConfigInfo info_;
};

// ---------------------------------------------------------------------------------------
class SimGameAnalytics final : public GameAnalytics {
 public:
  explicit SimGameAnalytics(const ServicesConfig& c) : c_(c) {}
  void Initialize() override {}
  void SubscribeMaxImpressions() override {}
  void NewDesignEvent(const std::string&) override {}
  void NewProgressionEvent(GAProgressionStatus, const std::string&) override {}
  void NewAdEvent(GAAdAction, GAAdType, const std::string&, const std::string&) override {}
  void NewErrorEvent(GAErrorSeverity, const std::string&) override {}
  void SetEnabledInfoLog(bool) override {}
  void SetEnabledVerboseLog(bool) override {}
  GASettings Settings() const override {
    // The values are positional, so their order has to follow the fields of GASettings.
    return {c_.gaPlatform, c_.gaOrganization, c_.gaStudio, c_.gaGameName, c_.gaBuild};
  }

 private:
  const ServicesConfig& c_;
};

class SimAdjust final : public Adjust {
 public:
  void InitSdk(const AdjustConfig&) override {}
  void SetLogLevel(AdjustLogLevel) override {}
  void TrackEvent(const AdjustEvent&) override {}
  void TrackAdRevenue(const AdjustAdRevenue&) override {}
  void TrackThirdPartySharing(const AdjustThirdPartySharing&) override {}
};

class SimAppMetrica final : public AppMetrica {
 public:
  void ReportEvent(const std::string&, const std::string&) override {}
  void ReportAdRevenue(const AppMetricaAdRevenue&) override {}
  void SendEventsBuffer() override {}
};

// ---------------------------------------------------------------------------------------
class SimConsent;
// A thin handle: the state stays in the SimConsent that made it, so showing any form updates the
// one shared status. It holds a plain reference and must not be shown once that owner is gone.
// Show is defined after SimConsent because it needs the complete type.
class SimConsentForm final : public ConsentForm {
 public:
  explicit SimConsentForm(SimConsent& owner) : owner_(owner) {}
  void Show(std::function<void(std::optional<FormError>)> dismissed) override;

 private:
  SimConsent& owner_;
};

class SimConsent final : public ConsentInformation {
 public:
  SimConsent(const ServicesConfig& c, ServiceWorker& w, storage::SettingsStore& prefs)
      : c_(c), w_(w), prefs_(prefs) {}

  // The request parameters are ignored. A configured error is reported with code 1 and leaves the
  // previous status and form availability unchanged; loading uses code 2 and showing uses code 3.
  void Update(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> done) override {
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
  // Takes effect at once, without the worker, and clears only the in-memory state; answers already
  // written to the preferences stay.
  void Reset() override {
    std::lock_guard<std::mutex> l(m_);
    status_ = UmpConsentStatus::Unknown;
    available_ = false;
  }
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) override {
    // Only consentLoadError decides the result; the availability flag is not consulted. Each
    // successful load makes a new form object.
    w_.Schedule(c_.consentLoadLatencySeconds, [this, done = std::move(done)] {
      if (!c_.consentLoadError.empty()) done(nullptr, FormError{2, c_.consentLoadError});
      else done(std::make_shared<SimConsentForm>(*this), std::nullopt);
    });
  }

  void ShowForm(std::function<void(std::optional<FormError>)> dismissed) {
    w_.Schedule(c_.consentShowLatencySeconds, [this, dismissed = std::move(dismissed)] {
      if (!c_.consentShowError.empty()) {
        dismissed(FormError{3, c_.consentShowError});
        return;
      }
      // The form writes its answers before it reports the dismissal, as the real one does.
      if (c_.answerPurposeConsentsSet) prefs_.SetString("IABTCF_PurposeConsents", c_.answerPurposeConsents);
      // Each answer has its own flag, and without it the stored preference keeps whatever it held.
      // These writes happen on the consent worker's thread.
      if (c_.answerGdprAppliesSet) prefs_.SetInt("IABTCF_gdprApplies", c_.answerGdprApplies);
      {
        std::lock_guard<std::mutex> l(m_);
        // Completing the form gives Obtained whatever the answers were; what the player agreed to
        // is found only in the preferences.
        status_ = UmpConsentStatus::Obtained;
      }
      dismissed(std::nullopt);
    });
  }

 private:
  const ServicesConfig& c_;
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
  SimReview(const ServicesConfig& c, ServiceWorker& w) : c_(c), w_(w) {}
  void RequestReviewFlow(std::function<void(std::shared_ptr<PlayReviewInfo>, ReviewErrorCode)> done) override {
    ReviewErrorCode code = Code(c_.reviewRequestError);
    // Ids start at 1, and a request that will fail uses one up too. The counter is atomic, so
    // concurrent requests get distinct ids.
    int id = ++flows_;
    w_.Schedule(c_.reviewRequestLatencySeconds, [done = std::move(done), code, id] {
      done(code == ReviewErrorCode::NoError ? std::make_shared<PlayReviewInfo>(PlayReviewInfo{id}) : nullptr, code);
    });
  }
  void LaunchReviewFlow(std::shared_ptr<PlayReviewInfo> info, std::function<void(ReviewErrorCode)> done) override {
    // A null info fails with ErrorLaunchingFlow whatever the configuration says, and still reports
    // through the worker after the usual latency.
    ReviewErrorCode code = info ? Code(c_.reviewLaunchError) : ReviewErrorCode::ErrorLaunchingFlow;
    w_.Schedule(c_.reviewLaunchLatencySeconds, [done = std::move(done), code] { done(code); });
  }

 private:
  static ReviewErrorCode Code(const std::string& name) {
    static ReviewErrorCode all[] = {ReviewErrorCode::NoError, ReviewErrorCode::PlayStoreNotFound,
                                    ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::ErrorLaunchingFlow};
    // Both review steps share this lookup, so an unrecognised name reads as ErrorRequestingFlow in
    // either.
    return Parse(name, all, ReviewErrorCode::ErrorRequestingFlow);
  }
  const ServicesConfig& c_;
  ServiceWorker& w_;
  std::atomic<int> flows_{0};
};

class SimMax final : public MaxSdk {
 public:
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void SetVerboseLogging(bool) override {}
};

class SimulatedServices final : public ServiceProvider {
 public:
  // Members are built in declaration order, so the services receive references to workers that do
  // not exist yet. That is allowed only because they just store them; a service constructor must
  // not call Schedule.
  SimulatedServices(const ServicesConfig& c, storage::SettingsStore& prefs)
      : app(c, firebaseWorker),
        remoteConfig_(c, firebaseWorker),
        ga(c),
        consent(c, consentWorker, prefs),
        review(c, reviewWorker),
        firebaseWorker("firebase"),
        consentWorker("consent"),
        reviewWorker("review") {}
  FirebaseApp& firebaseApp() override { return app; }
  FirebaseAnalytics& firebaseAnalytics() override { return analytics; }
  RemoteConfig& remoteConfig() override { return remoteConfig_; }
  GameAnalytics& gameAnalytics() override { return ga; }
  Adjust& adjust() override { return adjust_; }
  AppMetrica& appMetrica() override { return appMetrica_; }
  ConsentInformation& consentInformation() override { return consent; }
  ReviewManager& reviewManager() override { return review; }
  MaxSdk& max() override { return max_; }
  // The order here is the order in which Services advances the workers. The pointers do not own
  // them and are valid only as long as this provider.
  std::vector<ServiceWorker*> workers() override { return {&firebaseWorker, &consentWorker, &reviewWorker}; }

 private:
  SimFirebaseApp app;
  SimFirebaseAnalytics analytics;
  SimRemoteConfig remoteConfig_;
  SimGameAnalytics ga;
  SimAdjust adjust_;
  SimAppMetrica appMetrica_;
  SimConsent consent;
  SimReview review;
  SimMax max_;
  // Last, so the threads stop before the services their completions use.
  ServiceWorker firebaseWorker, consentWorker, reviewWorker;
};

}  // namespace

// Both arguments are kept by reference, so they must outlive the returned provider.
std::unique_ptr<ServiceProvider> MakeSimulatedServices(const ServicesConfig& config,
                                                       storage::SettingsStore& defaultPreferences) {
  return std::make_unique<SimulatedServices>(config, defaultPreferences);
}

Services::Services(ServicesConfig config, storage::SettingsStore& defaultPreferences, const std::string& dataDir,
                   const ServiceProviderFactory& backend)
    : config_(std::move(config)),
      defaultPrefs_(defaultPreferences),
      events_(dataDir.empty() ? std::make_unique<EventLog>() : std::make_unique<EventLog>(dataDir)) {
  // An empty factory selects the simulation. The back-end is given the member config_, since the
  // parameter has been moved from, and may keep that reference for its whole life.
  backend_ = backend ? backend(config_, defaultPrefs_) : MakeSimulatedServices(config_, defaultPrefs_);
  if (!backend_) throw std::invalid_argument("the services provider made no back-end");
  logged_ = MakeLoggedServices(*backend_, *events_);
  // The list is taken once, from the back-end itself, so a worker added later would not be
  // advanced.
  workers_ = backend_->workers();
}

// Destroying the simulated back-end joins its threads; completions not yet due are dropped, so
// their callbacks never run.
Services::~Services() {
  // The back-end's threads stop before the log and the wrappers their callbacks reach go away.
  backend_.reset();
}

// The accessors go through the logging wrapper; returning the back-end's own object would leave
// its calls out of the log.
FirebaseApp& Services::firebaseApp() { return logged_->firebaseApp(); }
FirebaseAnalytics& Services::firebaseAnalytics() { return logged_->firebaseAnalytics(); }
RemoteConfig& Services::remoteConfig() { return logged_->remoteConfig(); }
GameAnalytics& Services::gameAnalytics() { return logged_->gameAnalytics(); }
Adjust& Services::adjust() { return logged_->adjust(); }
AppMetrica& Services::appMetrica() { return logged_->appMetrica(); }
ConsentInformation& Services::consentInformation() { return logged_->consentInformation(); }
ReviewManager& Services::reviewManager() { return logged_->reviewManager(); }
MaxSdk& Services::max() { return logged_->max(); }

void Services::AdvanceTo(double gameSeconds, double realSeconds) {
  // The log gets the new times before any completion runs, so that records made during this pass
  // are not stamped with the previous frame's times.
  events_->SetTimes(gameSeconds, realSeconds);
  // Latencies follow real time, not game time: a call made at 2.0 with a latency of 0.5 completes
  // in the first pass at 2.5 or later. Each worker finishes its due work before the next starts,
  // so what a consent completion schedules on the firebase worker waits for the next pass, even
  // with no delay.
  for (ServiceWorker* w : workers_) w->AdvanceTo(realSeconds);
}

}  // namespace sdk
