#include "tests/support/ServicesFixture.h"

namespace testing_support {

ServicesFixture::ServicesFixture(Harness& h, sdk::ServicesConfig config) : h_(h) {
  services_ = std::make_unique<sdk::Services>(std::move(config), h.defaultPrefs());
  h.engine().Provide<sdk::Services>(services_.get());
  system_ = &h.engine().AddSystem<sdk::ServicesSystem>(h.engine(), *services_);
}

ServicesFixture::~ServicesFixture() {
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
  networks_->SetScreenCoverListener({});
  h_.engine().Provide<sdk::AdNetworks>(nullptr);
}

}  // namespace testing_support
