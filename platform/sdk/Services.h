#pragma once
// The outside services of one run: Firebase (app, Analytics, Remote Config), GameAnalytics,
// Adjust, AppMetrica, the consent SDK, the in-app review and the mediation network's
// switches. The kits themselves come from a ServiceProvider that whoever builds the run picks
// (the simulated one unless told otherwise; a phone build's bindings to the vendors' kits);
// the game reaches them only through this object, which wraps the provider in the event log,
// so every call the kits receive is one record whichever provider serves it. The simulated
// provider behaves as its ServicesConfig says, with callbacks from each service's own worker
// thread at the engine time their latency says (see ServiceWorker.h).
//
// Wiring, once per run:
//   sdk::Services services(sdk::ServicesConfig::Load(file), platformDefaultPrefs, dataDir);
//   engine.Provide<sdk::Services>(&services);
//   engine.AddSystem<sdk::ServicesSystem>(engine, services);
// `services` must outlive the frames that run with it; give it an empty dataDir to keep the
// event log in memory only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdk/Adjust.h"
#include "platform/sdk/AppMetrica.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/Max.h"
#include "platform/sdk/Review.h"
#include "platform/sdk/ServiceWorker.h"
#include "platform/sdk/ServicesConfig.h"
#include "platform/storage/SettingsStore.h"

namespace sdk {

// The kits of the outside services as one back-end. Each call reaches the kit as the game
// made it; callbacks come on the kit's own threads (the game moves them to its main thread).
class ServiceProvider {
 public:
  virtual ~ServiceProvider() = default;
  virtual FirebaseApp& firebaseApp() = 0;
  virtual FirebaseAnalytics& firebaseAnalytics() = 0;
  virtual RemoteConfig& remoteConfig() = 0;
  virtual GameAnalytics& gameAnalytics() = 0;
  virtual Adjust& adjust() = 0;
  virtual AppMetrica& appMetrica() = 0;
  virtual ConsentInformation& consentInformation() = 0;
  virtual ReviewManager& reviewManager() = 0;
  virtual MaxSdk& max() = 0;
  // The threads that follow the engine's clock (a simulation's); real kits keep their own time.
  virtual std::vector<ServiceWorker*> workers() { return {}; }
};

// Makes the back-end of a run from the services file and the platform's default preferences
// (where the consent form leaves its answers). An empty factory picks the simulated kits.
using ServiceProviderFactory =
    std::function<std::unique_ptr<ServiceProvider>(const ServicesConfig&, storage::SettingsStore& defaultPreferences)>;
// The simulated kits: they behave as `config` says. `config` must outlive them.
std::unique_ptr<ServiceProvider> MakeSimulatedServices(const ServicesConfig& config,
                                                       storage::SettingsStore& defaultPreferences);

class Services {
 public:
  Services(ServicesConfig config, storage::SettingsStore& defaultPreferences, const std::string& dataDir = "",
           const ServiceProviderFactory& backend = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  const ServicesConfig& config() const { return config_; }
  EventLog& events() { return *events_; }
  // The platform's default preferences, where the consent form leaves the IAB TCF keys.
  storage::SettingsStore& defaultPreferences() { return defaultPrefs_; }

  FirebaseApp& firebaseApp();
  FirebaseAnalytics& firebaseAnalytics();
  RemoteConfig& remoteConfig();
  GameAnalytics& gameAnalytics();
  Adjust& adjust();
  AppMetrica& appMetrica();
  ConsentInformation& consentInformation();
  ReviewManager& reviewManager();
  MaxSdk& max();
  // The kits as the provider serves them, without the event log in between.
  ServiceProvider& backend() { return *backend_; }

  // Another simulated service (the ad networks) joins the frame hand-off. Not owned.
  void AddWorker(ServiceWorker& worker) { workers_.push_back(&worker); }
  // Before such a worker goes away.
  void RemoveWorker(ServiceWorker& worker) { std::erase(workers_, &worker); }
  // Main thread, once per frame: the record times, then every worker's new time. The workers
  // follow the real seconds, which run on while the game is paused.
  void AdvanceTo(double gameSeconds, double realSeconds);

 private:
  ServicesConfig config_;
  storage::SettingsStore& defaultPrefs_;
  std::unique_ptr<EventLog> events_;
  std::vector<ServiceWorker*> workers_;
  std::unique_ptr<ServiceProvider> logged_;
  // Last, so it goes first: its threads stop before the log their callbacks may still reach.
  std::unique_ptr<ServiceProvider> backend_;
};

// Hands the services the engine's time at the start of every frame, also while the game is
// paused: the outside world (a network's answer, an ad on screen) goes on without it.
class ServicesSystem final : public engine::EngineSystem {
 public:
  ServicesSystem(engine::Engine& e, Services& s) : engine_(e), services_(&s) {}
  void OnFrameBegin() override {
    if (services_) services_->AdvanceTo(engine_.time().time, engine_.clock().Now());
  }
  bool RunsWhilePaused() const override { return true; }
  // For an owner that lets the services go before the engine.
  void Detach() { services_ = nullptr; }

 private:
  engine::Engine& engine_;
  Services* services_;
};

}  // namespace sdk
