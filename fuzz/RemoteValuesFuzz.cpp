// Remote values, both as the text a fetched value arrives in and as a server value written in
// the services file: every conversion gives a value or the default (0, false), never a crash,
// a non-finite double or undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sdk/Firebase.h"
#include "platform/sdk/ServicesConfig.h"

namespace {
void Convert(const std::string& text) {
  sdk::ConfigValue v{text};
  (void)v.BooleanValue();
  (void)v.LongValue();
  if (!std::isfinite(v.DoubleValue())) std::abort();
  (void)sdk::DefaultText(sdk::DefaultValue(v.DoubleValue()));
  (void)sdk::DefaultText(sdk::DefaultValue(int64_t(v.LongValue())));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Convert(text);
  try {
    sdk::ServicesConfig c =
        sdk::ServicesConfig::FromJson("{\"remoteConfig\":{\"serverValues\":{\"AdTime\":" + text + "}}}", "services.json");
    for (const auto& sv : c.serverValues) Convert(sv.text);
  } catch (const sdk::ServicesConfigError& e) {
    if (std::string(e.what()).rfind("services.json", 0) != 0) std::abort();
  }
  return 0;
}
