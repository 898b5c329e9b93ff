#pragma once
// The whole game with the simulated services and ad networks, on a phone of its own, wired as
// the game host wires them (a full-screen ad pauses the engine until it closes). Every scene
// load is recorded with whether the game was paused at the time.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "tests/ads/AdsWorld.h"
#include "tests/support/GameHarness.h"

namespace ads_test {

class GameWorld {
 public:
  GameWorld(sdk::ServicesConfig config, device::DeviceProfile phone, sdk::AdNetworksConfig ads = QuickNetworks(),
            content::Content content = testing_support::GameHarness::ShippedContent())
      : device(std::make_unique<device::Device>(phone)), h(std::move(content)), services(h, std::move(config)) {
    h.engine().Provide<device::Device>(device.get());
    adNetworks = std::make_unique<testing_support::AdNetworksFixture>(h, services, device.get(), std::move(ads));
    h.engine().sceneLoaded.push_back([this](const engine::Scene& s) {
      loads.push_back(s.buildIndex);
      if (h.engine().isPaused()) ++loadsWhilePaused;
    });
  }
  ~GameWorld() {
    // Every object goes while the networks they reach are still here.
    adNetworks->networks().SetScreenCoverListener({});
    if (h.engine().isPaused()) h.engine().SetApplicationPause(false);
    h.engine().LoadScene(int(SceneNames::MainMenu));
    if (auto* root = h.engine().Find("GameRoot")) h.engine().Destroy(root);
    if (auto* cover = h.engine().Find("LoadingScreen")) h.engine().Destroy(cover);
    h.RunFrames(1);
  }
  bool Reached(int scene) const { return std::find(loads.begin(), loads.end(), scene) != loads.end(); }

  std::unique_ptr<device::Device> device;
  testing_support::GameHarness h;
  testing_support::ServicesFixture services;
  std::unique_ptr<testing_support::AdNetworksFixture> adNetworks;
  std::vector<int> loads;
  int loadsWhilePaused = 0;
};

}  // namespace ads_test
