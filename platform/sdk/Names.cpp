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

// The spellings are also read back: Parse in Services.cpp matches configuration text against
// ToString for DependencyStatus, FetchFailureReason, UmpConsentStatus and ReviewErrorCode, so
// renaming an entry in those tables changes which settings are recognised.
const char* ToString(DependencyStatus s) { return engine::NameOf(kDependencyStatusNames, s, "UnavailableOther"); }
const char* ToString(FirebaseLogLevel l) { return engine::NameOf(kFirebaseLogLevelNames, l, "Error"); }
const char* ToString(ConsentType t) { return engine::NameOf(kConsentTypeNames, t, "AnalyticsStorage"); }
const char* ToString(ConsentStatus s) { return engine::NameOf(kConsentStatusNames, s, "Denied"); }
const char* ToString(LastFetchStatus s) { return engine::NameOf(kLastFetchStatusNames, s, "Pending"); }
const char* ToString(FetchFailureReason r) { return engine::NameOf(kFetchFailureReasonNames, r, "Invalid"); }
const char* ToString(GAProgressionStatus v) { return engine::NameOf(kGAProgressionStatusNames, v, "Undefined"); }
const char* ToString(GAErrorSeverity v) { return engine::NameOf(kGAErrorSeverityNames, v, "Undefined"); }
const char* ToString(GAAdAction v) { return engine::NameOf(kGAAdActionNames, v, "Undefined"); }
const char* ToString(GAAdType v) { return engine::NameOf(kGAAdTypeNames, v, "Undefined"); }
const char* ToString(AdjustEnvironment e) { return engine::NameOf(kAdjustEnvironmentNames, e, "Production"); }
const char* ToString(AdjustLogLevel l) { return engine::NameOf(kAdjustLogLevelNames, l, "Info"); }
const char* ToString(AppMetricaAdType t) { return engine::NameOf(kAppMetricaAdTypeNames, t, "Unknown"); }
const char* ToString(UmpConsentStatus s) { return engine::NameOf(kUmpConsentStatusNames, s, "Unknown"); }
const char* ToString(ReviewErrorCode c) { return engine::NameOf(kReviewErrorCodeNames, c, "NoError"); }

// The remote config service's conversions: booleans accept its usual spellings, numbers
// that do not parse read 0.
bool ConfigValue::BooleanValue() const {
  static const char* yes[] = {"1", "true", "t", "yes", "y", "on"};
  std::string lower;
  // The cast matters for bytes above 127: where char is signed they would reach tolower as
  // negative values, which is undefined.
  for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  // The whole text has to match, without trimming: "YES" is true, while " yes" and "2" are false.
  for (const char* y : yes)
    if (lower == y) return true;
  return false;
}

int64_t ConfigValue::LongValue() const {
  int64_t v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars does not accept a leading plus, so it is skipped here and "+12" reads 12.
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, v);
  // The parse must consume the whole text, so "12abc" and "1.5" read 0, as does a number too large
  // for 64 bits.
  if (r.ec != std::errc() || r.ptr != e) return 0;
  return v;
}

double ConfigValue::DoubleValue() const {
  if (text.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end check rejects "1.5x"; the finite
  // check turns "inf", "nan" and "1e999" into 0.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return 0;
  return v;
}

// Defaults are stored as text, like server values, so the conversions above serve both: a default
// of true becomes "true", which BooleanValue reads back as true.
std::string DefaultText(const DefaultValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return JsonNumber(*d);
  return std::get<std::string>(v);
}

}  // namespace sdk
