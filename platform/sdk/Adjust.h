/*
 * Declares the attribution kit as an abstract class whose calls take plain structs, so game code
 * depends on neither the vendor's headers nor a particular implementation. A caller fills a struct
 * and passes it by const reference. The calls return nothing, so this interface reports no failure
 * back.
 */
#pragma once
// Adjust (attribution) as the game uses it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace sdk {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
// A new enumerator needs a row here as well; the compiler does not tie the table to the enum.
inline constexpr engine::EnumName<AdjustEnvironment> kAdjustEnvironmentNames[] = {
    {AdjustEnvironment::Sandbox, "Sandbox"},
    {AdjustEnvironment::Production, "Production"},
};
const char* ToString(AdjustEnvironment e);
inline constexpr engine::EnumName<AdjustLogLevel> kAdjustLogLevelNames[] = {
    {AdjustLogLevel::Verbose, "Verbose"},
    {AdjustLogLevel::Debug, "Debug"},
    {AdjustLogLevel::Info, "Info"},
    {AdjustLogLevel::Warn, "Warn"},
    {AdjustLogLevel::Error, "Error"},
    {AdjustLogLevel::Assert, "Assert"},
    {AdjustLogLevel::Suppress, "Suppress"},
};
const char* ToString(AdjustLogLevel l);

struct AdjustConfig {
  std::string appToken;
  // Production unless set, so a test build has to choose Sandbox itself.
  AdjustEnvironment environment = AdjustEnvironment::Production;
  AdjustLogLevel logLevel = AdjustLogLevel::Info;
};

struct AdjustEvent {
  std::string eventToken;
  // Pairs in a vector rather than a map: order is kept and a key may occur twice.
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AdjustAdRevenue {
  std::string source;
  double revenue = 0;
  // Starts empty, unlike AdValue's CurrencyCode with its USD, so the caller must fill it in.
  std::string currency;
  std::string adRevenueNetwork;  // empty: not set
  std::string adRevenueUnit;
};

struct AdjustGranularOption {
  std::string partner, key, value;
};
struct AdjustThirdPartySharing {
  std::optional<bool> enabled;  // none: neither on nor off overall
  std::vector<AdjustGranularOption> granularOptions;
};

class Adjust {
 public:
  virtual ~Adjust() = default;
  virtual void InitSdk(const AdjustConfig& config) = 0;
  virtual void SetLogLevel(AdjustLogLevel level) = 0;
  virtual void TrackEvent(const AdjustEvent& event) = 0;
  virtual void TrackAdRevenue(const AdjustAdRevenue& revenue) = 0;
  virtual void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing) = 0;
};

}  // namespace sdk
