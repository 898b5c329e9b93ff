#pragma once
// Back-ends that stand between the event log and the simulated kits: each keeps a trail of the
// calls it receives (in an event log of its own) and hands them on. A test picks them as a
// phone build would pick its bindings, and compares the trail with the game's log.

#include <memory>
#include <vector>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/LoggedServices.h"
#include "platform/sdk/Services.h"

namespace testing_support {

// The simulated services behind a trail of the relay's own.
class ServicesRelay final : public sdk::ServiceProvider {
 public:
  ServicesRelay(const sdk::ServicesConfig& c, storage::SettingsStore& prefs, sdk::EventLog& seen)
      : inner_(sdk::MakeSimulatedServices(c, prefs)), relay_(sdk::MakeLoggedServices(*inner_, seen)) {}
  sdk::FirebaseApp& firebaseApp() override { return relay_->firebaseApp(); }
  sdk::FirebaseAnalytics& firebaseAnalytics() override { return relay_->firebaseAnalytics(); }
  sdk::RemoteConfig& remoteConfig() override { return relay_->remoteConfig(); }
  sdk::GameAnalytics& gameAnalytics() override { return relay_->gameAnalytics(); }
  sdk::Adjust& adjust() override { return relay_->adjust(); }
  sdk::AppMetrica& appMetrica() override { return relay_->appMetrica(); }
  sdk::ConsentInformation& consentInformation() override { return relay_->consentInformation(); }
  sdk::ReviewManager& reviewManager() override { return relay_->reviewManager(); }
  sdk::MaxSdk& max() override { return relay_->max(); }
  std::vector<sdk::ServiceWorker*> workers() override { return inner_->workers(); }

 private:
  std::unique_ptr<sdk::ServiceProvider> inner_, relay_;
};

class AdsRelay final : public sdk::AdNetworkProvider {
 public:
  AdsRelay(const sdk::AdNetworksConfig& c, const device::Device* d, sdk::EventLog& seen)
      : inner_(sdk::MakeSimulatedAdNetworks(c, d)), relay_(sdk::MakeLoggedAdNetworks(*inner_, seen)) {}
  sdk::MobileAds& admob() override { return relay_->admob(); }
  sdk::MaxAds& max() override { return relay_->max(); }
  void SetScreenCoverListener(std::function<void(bool)> l) override { relay_->SetScreenCoverListener(std::move(l)); }
  sdk::AdScreens screens() const override { return relay_->screens(); }
  bool CloseFullScreenAd() override { return relay_->CloseFullScreenAd(); }
  std::vector<sdk::ServiceWorker*> workers() override { return inner_->workers(); }

 private:
  std::unique_ptr<sdk::AdNetworkProvider> inner_, relay_;
};

}  // namespace testing_support
