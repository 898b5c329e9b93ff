// Names of the services' enumerations, as their kits spell them.

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/sdk/Adjust.h"
#include "platform/sdk/AppMetrica.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/Review.h"

namespace sdk {

const char* ToString(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}
const char* ToString(FirebaseLogLevel l) {
  switch (l) {
    case FirebaseLogLevel::Verbose: return "Verbose";
    case FirebaseLogLevel::Debug: return "Debug";
    case FirebaseLogLevel::Info: return "Info";
    case FirebaseLogLevel::Warning: return "Warning";
    case FirebaseLogLevel::Error: return "Error";
    case FirebaseLogLevel::Assert: return "Assert";
  }
  return "Error";
}
const char* ToString(ConsentType t) {
  switch (t) {
    case ConsentType::AnalyticsStorage: return "AnalyticsStorage";
    case ConsentType::AdStorage: return "AdStorage";
    case ConsentType::AdUserData: return "AdUserData";
    case ConsentType::AdPersonalization: return "AdPersonalization";
  }
  return "AnalyticsStorage";
}
const char* ToString(ConsentStatus s) { return s == ConsentStatus::Granted ? "Granted" : "Denied"; }
const char* ToString(LastFetchStatus s) {
  switch (s) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "Pending";
}
const char* ToString(FetchFailureReason r) {
  switch (r) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
  }
  return "Invalid";
}
const char* ToString(GAProgressionStatus v) {
  switch (v) {
    case GAProgressionStatus::Undefined: return "Undefined";
    case GAProgressionStatus::Start: return "Start";
    case GAProgressionStatus::Complete: return "Complete";
    case GAProgressionStatus::Fail: return "Fail";
  }
  return "Undefined";
}
const char* ToString(GAErrorSeverity v) {
  switch (v) {
    case GAErrorSeverity::Undefined: return "Undefined";
    case GAErrorSeverity::Debug: return "Debug";
    case GAErrorSeverity::Info: return "Info";
    case GAErrorSeverity::Warning: return "Warning";
    case GAErrorSeverity::Error: return "Error";
    case GAErrorSeverity::Critical: return "Critical";
  }
  return "Undefined";
}
const char* ToString(GAAdAction v) {
  switch (v) {
    case GAAdAction::Undefined: return "Undefined";
    case GAAdAction::Clicked: return "Clicked";
    case GAAdAction::Show: return "Show";
    case GAAdAction::FailedShow: return "FailedShow";
    case GAAdAction::RewardReceived: return "RewardReceived";
    case GAAdAction::Request: return "Request";
    case GAAdAction::Loaded: return "Loaded";
  }
  return "Undefined";
}
const char* ToString(GAAdType v) {
  switch (v) {
    case GAAdType::Undefined: return "Undefined";
    case GAAdType::Video: return "Video";
    case GAAdType::RewardedVideo: return "RewardedVideo";
    case GAAdType::Playable: return "Playable";
    case GAAdType::Interstitial: return "Interstitial";
    case GAAdType::OfferWall: return "OfferWall";
    case GAAdType::Banner: return "Banner";
  }
  return "Undefined";
}
const char* ToString(AdjustEnvironment e) { return e == AdjustEnvironment::Sandbox ? "Sandbox" : "Production"; }
const char* ToString(AdjustLogLevel l) {
  switch (l) {
    case AdjustLogLevel::Verbose: return "Verbose";
    case AdjustLogLevel::Debug: return "Debug";
    case AdjustLogLevel::Info: return "Info";
    case AdjustLogLevel::Warn: return "Warn";
    case AdjustLogLevel::Error: return "Error";
    case AdjustLogLevel::Assert: return "Assert";
    case AdjustLogLevel::Suppress: return "Suppress";
  }
  return "Info";
}
const char* ToString(AppMetricaAdType t) {
  switch (t) {
    case AppMetricaAdType::Unknown: return "Unknown";
    case AppMetricaAdType::Native: return "Native";
    case AppMetricaAdType::Banner: return "Banner";
    case AppMetricaAdType::Rewarded: return "Rewarded";
    case AppMetricaAdType::Interstitial: return "Interstitial";
    case AppMetricaAdType::Mrec: return "Mrec";
    case AppMetricaAdType::AppOpen: return "AppOpen";
    case AppMetricaAdType::Other: return "Other";
  }
  return "Unknown";
}
const char* ToString(UmpConsentStatus s) {
  switch (s) {
    case UmpConsentStatus::Unknown: return "Unknown";
    case UmpConsentStatus::NotRequired: return "NotRequired";
    case UmpConsentStatus::Required: return "Required";
    case UmpConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}
const char* ToString(ReviewErrorCode c) {
  switch (c) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::PlayStoreNotFound: return "PlayStoreNotFound";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::ErrorLaunchingFlow: return "ErrorLaunchingFlow";
  }
  return "NoError";
}

// The remote config service's conversions: booleans accept its usual spellings, numbers
// that do not parse read 0.
bool ConfigValue::BooleanValue() const {
  static const char* yes[] = {"1", "true", "t", "yes", "y", "on"};
  std::string lower;
  for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  for (const char* y : yes)
    if (lower == y) return true;
  return false;
}

int64_t ConfigValue::LongValue() const {
  int64_t v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) return 0;
  return v;
}

double ConfigValue::DoubleValue() const {
  if (text.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return 0;
  return v;
}

std::string DefaultText(const DefaultValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return JsonNumber(*d);
  return std::get<std::string>(v);
}

}  // namespace sdk
