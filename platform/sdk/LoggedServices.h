#pragma once
// The event log around any back-end of the outside services or of the ad networks: each call
// the game makes is appended to the log as one record (service, operation as the kit names
// it, arguments) and then handed to the wrapped kit unchanged, with its callbacks passed
// back as the kit raises them. Services and AdNetworks put it around whichever provider the
// game host picked, so a run with the vendors' kits keeps the same readable trail as a
// simulated one. The wrapped provider and the log must outlive the wrapper.

#include <memory>

namespace sdk {

class AdNetworkProvider;
class EventLog;
class ServiceProvider;

std::unique_ptr<ServiceProvider> MakeLoggedServices(ServiceProvider& inner, EventLog& log);
std::unique_ptr<AdNetworkProvider> MakeLoggedAdNetworks(AdNetworkProvider& inner, EventLog& log);

}  // namespace sdk
