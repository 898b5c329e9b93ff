#pragma once
// Simulated outside services attached to a harness: the services on the harness's default
// preferences, provided to its engine, advanced by its frames. The event log stays in memory.
// Destroy it before the harness (declare it after).

#include <memory>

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

}  // namespace testing_support
