#pragma once
// The persistent services object of the first scene, on a harness with simulated services:
// SDKManager with its remote values, consent handler, connectivity checker and low-memory
// companion, and the game-facing CustomAdsScript.

#include <memory>
#include <optional>

#include "platform/device/Device.h"
#include "services/ads/CustomAdsScript.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/GDPRConsentHandler.h"
#include "services/startup/InternetChecker.h"
#include "services/startup/LowMemoryScript.h"
#include "services/startup/RemoteValuesScript.h"
#include "services/startup/SDKManager.h"
#include "tests/support/ServicesFixture.h"

namespace services_test {

class ServicesWorld {
 public:
  explicit ServicesWorld(sdk::ServicesConfig config = {}, std::optional<device::DeviceProfile> phone = {})
      : services(h, std::move(config)) {
    if (phone) {
      device = std::make_unique<device::Device>(*phone);
      h.engine().Provide<device::Device>(device.get());
    }
    using namespace BrivexMediation;
    engine::Engine& e = h.engine();
    e.BeginConstruction();
    root = &e.CreateGameObject("Services");
    sdkManager = &root->AddComponent<SDKManager>();
    remote = &root->AddComponent<RemoteValuesScript>();
    consent = &root->AddComponent<GDPRConsentHandler>();
    checker = &root->AddComponent<InternetChecker>();
    root->AddComponent<LowMemoryScript>();
    ads = &root->AddComponent<CustomAdsScript>();
    sdkManager->remotevaluesManager = remote;
    sdkManager->gDPRConsentHandler = consent;
    remote->sDKManager = sdkManager;
    checker->sDKManager = sdkManager;
    ads->sDKManager = sdkManager;
    e.EndConstruction();
  }

  // The harness lets its device and stores go before its engine, so the services object is
  // destroyed here, while the components' OnDestroy can still reach them.
  ~ServicesWorld() {
    h.engine().Destroy(root);
    h.RunFrames(1);
  }

  device::Device& phone() { return device ? *device : h.device(); }
  sdk::EventLog& events() { return services.events(); }
  // Starts the services as the first scene does.
  void Start() { ads->StartMediationPlugin(); }

  std::unique_ptr<device::Device> device;  // outlives the engine, which may still ask for it
  testing_support::Harness h;
  testing_support::ServicesFixture services;
  engine::GameObject* root = nullptr;
  BrivexMediation::SDKManager* sdkManager = nullptr;
  BrivexMediation::RemoteValuesScript* remote = nullptr;
  BrivexMediation::GDPRConsentHandler* consent = nullptr;
  BrivexMediation::InternetChecker* checker = nullptr;
  BrivexMediation::CustomAdsScript* ads = nullptr;
};

}  // namespace services_test
