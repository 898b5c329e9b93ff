#pragma once
// The services object with both ad networks on a harness: simulated services and ad networks
// (quick loads, short ads, every format filled unless a case says otherwise; a full-screen ad
// pauses the engine while it is open, as in the game), the whole
// services prefab wired as the first scene wires it, and an optional phone of its own.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/StoredKeys.h"
#include "game/flow/GameDataScriptable.h"
#include "platform/device/Device.h"
#include "platform/sdk/AdNetworks.h"
#include "services/ads/AdMobManager.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CustomAdsScript.h"
#include "services/ads/MaxManager.h"
#include "scenes/splash/ServicesPrefab.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/InternetChecker.h"
#include "services/startup/SDKManager.h"
#include "tests/support/ServicesFixture.h"

namespace ads_test {

// Quick networks: loads take 0.1 s, full-screen ads last 2 s, rewards come after 1 s.
inline sdk::AdNetworksConfig QuickNetworks() {
  sdk::AdFormatBehaviour quick;
  quick.loadLatencySeconds = 0.1;
  quick.showLatencySeconds = 0.05;
  quick.durationSeconds = 2;
  quick.rewardAfterSeconds = 1;
  sdk::AdNetworksConfig c = testing_support::NetworksOf(
      {"appOpen", "banner", "squareBanner", "interstitial", "splashInterstitial", "rewarded", "rewardedInterstitial"},
      {"banner", "squareBanner", "interstitial", "rewarded"}, quick);
  for (const char* f : {"appOpen", "banner", "interstitial", "rewarded", "rewardedInterstitial"})
    c.admob.testUnits[f] = std::string("admob-test-") + f;
  return c;
}

// A format that never has an ad to give.
inline void NeverFills(sdk::AdFormatBehaviour& b) { b.fillRate = 0; }

// A phone like the harness's, with `memoryMB` of system memory.
inline device::DeviceProfile Phone(int memoryMB, bool online = true) {
  device::DeviceProfile p;
  p.systemMemoryMB = memoryMB;
  p.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  if (!online) p.reachability = device::NetworkReachability::NotReachable;
  return p;
}

class AdsWorld {
 public:
  explicit AdsWorld(sdk::AdNetworksConfig ads = QuickNetworks(), sdk::ServicesConfig config = {},
                    std::optional<device::DeviceProfile> phone = {})
      : services(h, std::move(config)) {
    if (phone) {
      device = std::make_unique<device::Device>(*phone);
      h.engine().Provide<device::Device>(device.get());
    }
    adNetworks = std::make_unique<testing_support::AdNetworksFixture>(h, services, &this->phone(), std::move(ads));
    networks = &adNetworks->networks();
    gameData = std::make_unique<GameDataScriptable>(h.prefs());
    p = BrivexMediation::ServicesPrefab::Build(h.engine(), nullptr, gameData.get());
    h.RunFrames(1);
  }
  // The components still reach the networks while they go, so they go first.
  ~AdsWorld() {
    // An ad still open at the end would hold the destruction back.
    adNetworks->networks().SetScreenCoverListener({});
    if (h.engine().isPaused()) h.engine().SetApplicationPause(false);
    h.engine().Destroy(p.root);
    h.RunFrames(1);
  }

  device::Device& phone() { return device ? *device : h.device(); }
  sdk::EventLog& events() { return services.events(); }
  BrivexMediation::AdsManager& ads() { return *p.adsManager; }
  BrivexMediation::SDKManager& sdk() { return *p.sdkManager; }
  void SetLaunch(int n) { h.prefs().SetInt(StoredKeys::SeasionNumber, n); }

  // Starts both networks directly, as the start-up sequence's steps do, and waits for them.
  void StartNetworks() {
    p.admob->InitializeAdmob();
    p.max->InitializeMaxMediation();
    h.RunUntil([] { return BrivexMediation::SDKManager::AdmobIsInitialized &&
                           BrivexMediation::SDKManager::MaxMediationIsInitialized; },
               5);
  }
  // Runs until the condition holds; fails the test after `seconds`.
  bool Until(const std::function<bool()>& pred, double seconds = 10) { return h.RunUntil(pred, seconds); }

  // Shows received by the networks: AdMob full-screen shows by unit, MAX shows by placement.
  size_t AdmobShows(const std::string& unit) {
    size_t n = 0;
    for (auto& r : events().Find("admob", "Show"))
      if (r.Text("adUnitId") == unit) ++n;
    return n;
  }
  size_t MaxShows(const std::string& op, const std::string& placement = "") {
    size_t n = 0;
    for (auto& r : events().Find("max", op))
      if (placement.empty() || r.Text("placement") == placement) ++n;
    return n;
  }
  std::vector<double> LoadTimes(const std::string& service, const std::string& op, const std::string& unit) {
    std::vector<double> t;
    for (auto& r : events().Find(service, op))
      if (r.Text("adUnitId") == unit) t.push_back(r.t);
    return t;
  }
  bool ErrorSent(const std::string& text) {
    for (auto& r : events().Find("appmetrica", "ReportEvent"))
      if (r.line.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<device::Device> device;  // outlives the engine, which may still ask for it
  testing_support::Harness h;
  testing_support::ServicesFixture services;
  std::unique_ptr<testing_support::AdNetworksFixture> adNetworks;
  sdk::AdNetworks* networks = nullptr;
  std::unique_ptr<GameDataScriptable> gameData;
  BrivexMediation::ServicesPrefab p;
};

}  // namespace ads_test
