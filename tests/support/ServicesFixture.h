#pragma once
// Simulated outside services attached to a harness: the services on the harness's default
// preferences, provided to its engine, advanced by its frames. The event log stays in memory.
// Destroy it before the harness (declare it after).

#include <initializer_list>
#include <memory>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/Services.h"
#include "tests/support/Harness.h"

namespace testing_support {

class ServicesFixture {
 public:
  explicit ServicesFixture(Harness& h, sdk::ServicesConfig config = sdk::ServicesConfig{});
  ~ServicesFixture();

  sdk::Services& services() { return *services_; }
  sdk::EventLog& events() { return services_->events(); }

 private:
  Harness& h_;
  std::unique_ptr<sdk::Services> services_;
  sdk::ServicesSystem* system_;
};

// Simulated networks with a unit ("admob-<format>", "max-<format>") for each format named, every
// format behaving as `each`, both networks starting in 0.1 s, MAX with a well-formed key.
sdk::AdNetworksConfig NetworksOf(std::initializer_list<const char*> admob, std::initializer_list<const char*> max,
                                 const sdk::AdFormatBehaviour& each);

// Both simulated ad networks on the services of a fixture, provided to the harness's engine and
// wired as the game host wires them: a full-screen ad pauses the engine until it closes.
// Destroy it before the services fixture (declare it after).
class AdNetworksFixture {
 public:
  AdNetworksFixture(Harness& h, ServicesFixture& services, const device::Device* device, sdk::AdNetworksConfig config);
  ~AdNetworksFixture();

  sdk::AdNetworks& networks() { return *networks_; }

 private:
  Harness& h_;
  std::unique_ptr<sdk::AdNetworks> networks_;
};

}  // namespace testing_support
