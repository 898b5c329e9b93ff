// The services file, with the ad networks' sections read from it as the game does: any text
// either loads or stops with a ServicesConfigError that names the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/ServicesConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(text, "services.json");
    sdk::AdNetworksConfig ads = sdk::AdNetworksConfig::FromServices(c);
    (void)ads;
  } catch (const sdk::ServicesConfigError& e) {
    if (std::string(e.what()).rfind("services.json", 0) != 0) std::abort();
  }
  return 0;
}
