#pragma once
// Firebase as the game uses it: the app with its dependency check, Analytics and Remote
// Config. Callbacks named "...Async" arrive on the service's own thread.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace sdk {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};
inline constexpr engine::EnumName<DependencyStatus> kDependencyStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};
const char* ToString(DependencyStatus s);

enum class FirebaseLogLevel { Verbose, Debug, Info, Warning, Error, Assert };
inline constexpr engine::EnumName<FirebaseLogLevel> kFirebaseLogLevelNames[] = {
    {FirebaseLogLevel::Verbose, "Verbose"},
    {FirebaseLogLevel::Debug, "Debug"},
    {FirebaseLogLevel::Info, "Info"},
    {FirebaseLogLevel::Warning, "Warning"},
    {FirebaseLogLevel::Error, "Error"},
    {FirebaseLogLevel::Assert, "Assert"},
};
const char* ToString(FirebaseLogLevel l);

class FirebaseApp {
 public:
  virtual ~FirebaseApp() = default;
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetLogLevel(FirebaseLogLevel level) = 0;
};

// One named parameter of an analytics event.
struct Parameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

enum class ConsentType { AnalyticsStorage, AdStorage, AdUserData, AdPersonalization };
enum class ConsentStatus { Granted, Denied };
inline constexpr engine::EnumName<ConsentType> kConsentTypeNames[] = {
    {ConsentType::AnalyticsStorage, "AnalyticsStorage"},
    {ConsentType::AdStorage, "AdStorage"},
    {ConsentType::AdUserData, "AdUserData"},
    {ConsentType::AdPersonalization, "AdPersonalization"},
};
const char* ToString(ConsentType t);
inline constexpr engine::EnumName<ConsentStatus> kConsentStatusNames[] = {
    {ConsentStatus::Granted, "Granted"},
    {ConsentStatus::Denied, "Denied"},
};
const char* ToString(ConsentStatus s);

class FirebaseAnalytics {
 public:
  virtual ~FirebaseAnalytics() = default;
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {}) = 0;
  virtual void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) = 0;
};

// A value the remote config service hands out, read in the type the caller wants with the
// service's own conversion rules (unparsable numbers read 0, unknown booleans false).
struct ConfigValue {
  std::string text;
  bool BooleanValue() const;
  int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return text; }
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
inline constexpr engine::EnumName<LastFetchStatus> kLastFetchStatusNames[] = {
    {LastFetchStatus::Success, "Success"},
    {LastFetchStatus::Failure, "Failure"},
    {LastFetchStatus::Pending, "Pending"},
};
const char* ToString(LastFetchStatus s);
inline constexpr engine::EnumName<FetchFailureReason> kFetchFailureReasonNames[] = {
    {FetchFailureReason::Invalid, "Invalid"},
    {FetchFailureReason::Throttled, "Throttled"},
    {FetchFailureReason::Error, "Error"},
};
const char* ToString(FetchFailureReason r);

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  double fetchTime = 0;            // real seconds of the last successful fetch
  double throttledEndTime = 0;     // real seconds until which fetches are refused
};

// The value registered as a default: boolean, 64-bit integer, double or text.
using DefaultValue = std::variant<bool, int64_t, double, std::string>;
// Its text as the service stores it (doubles keep every digit, so they read back the same).
std::string DefaultText(const DefaultValue& v);

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void SetDefaultsAsync(const std::vector<std::pair<std::string, DefaultValue>>& defaults,
                                std::function<void()> done) = 0;
  // `done` runs when the task ends, whatever its outcome; Info() tells the outcome.
  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void()> done) = 0;
  virtual void ActivateAsync(std::function<void(bool changed)> done) = 0;
  virtual ConfigInfo Info() const = 0;
  virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace sdk
