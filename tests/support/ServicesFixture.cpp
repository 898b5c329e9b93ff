/*
 * Attaches simulated services and ad networks to a harness's engine and takes them off again. Each
 * constructor provides its object to the engine as a raw pointer, so each destructor withdraws
 * that pointer before the object it owns is freed.
 */
#include "tests/support/ServicesFixture.h"

#include <string>

namespace testing_support {

sdk::AdNetworksConfig NetworksOf(std::initializer_list<const char*> admob, std::initializer_list<const char*> max,
                                 const sdk::AdFormatBehaviour& each) {
  sdk::AdNetworksConfig c;
  // A format named "rewarded" gets the unit "admob-rewarded" here; the loops below then give a
  // behaviour only to formats that have a unit.
  for (const char* f : admob) c.admob.units[f] = std::string("admob-") + f;
  for (const char* f : max) c.max.units[f] = std::string("max-") + f;
  c.max.sdkKey = std::string(86, 'k');
  c.admob.initializeLatencySeconds = c.max.initializeLatencySeconds = 0.1;
  for (auto& [f, unit] : c.admob.units) c.admob.formats[f] = each;
  for (auto& [f, unit] : c.max.units) c.max.formats[f] = each;
  return c;
}

ServicesFixture::ServicesFixture(Harness& h, sdk::ServicesConfig config) : h_(h) {
  services_ = std::make_unique<sdk::Services>(std::move(config), h.defaultPrefs());
  h.engine().Provide<sdk::Services>(services_.get());
  system_ = &h.engine().AddSystem<sdk::ServicesSystem>(h.engine(), *services_);
}

ServicesFixture::~ServicesFixture() {
  // The engine still holds this system after the fixture is gone, so it is cut off from the
  // services before they are destroyed.
  system_->Detach();
  h_.engine().Provide<sdk::Services>(nullptr);
}

AdNetworksFixture::AdNetworksFixture(Harness& h, ServicesFixture& services, const device::Device* device,
                                     sdk::AdNetworksConfig config)
    : h_(h), networks_(std::make_unique<sdk::AdNetworks>(services.services(), device, std::move(config))) {
  h.engine().Provide<sdk::AdNetworks>(networks_.get());
  sdk::PauseBehindFullScreenAds(h.engine(), *networks_);
}

AdNetworksFixture::~AdNetworksFixture() {
  // Cleared first, so no screen-cover change is reported while the networks are being destroyed.
  networks_->SetScreenCoverListener({});
  h_.engine().Provide<sdk::AdNetworks>(nullptr);
}

}  // namespace testing_support
