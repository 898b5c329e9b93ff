#pragma once
// AppMetrica as the game uses it: custom events with a JSON value, ad revenue, and the
// event buffer that the app flushes when it goes to the background.

#include <string>

#include "platform/engine/EnumNames.h"

namespace sdk {

enum class AppMetricaAdType { Unknown, Native, Banner, Rewarded, Interstitial, Mrec, AppOpen, Other };
inline constexpr engine::EnumName<AppMetricaAdType> kAppMetricaAdTypeNames[] = {
    {AppMetricaAdType::Unknown, "Unknown"},
    {AppMetricaAdType::Native, "Native"},
    {AppMetricaAdType::Banner, "Banner"},
    {AppMetricaAdType::Rewarded, "Rewarded"},
    {AppMetricaAdType::Interstitial, "Interstitial"},
    {AppMetricaAdType::Mrec, "Mrec"},
    {AppMetricaAdType::AppOpen, "AppOpen"},
    {AppMetricaAdType::Other, "Other"},
};
const char* ToString(AppMetricaAdType t);

struct AppMetricaAdRevenue {
  double adRevenue = 0;
  std::string currency;
  AppMetricaAdType adType = AppMetricaAdType::Unknown;
  std::string adUnitId;
  std::string adNetwork;
  std::string adPlacementName;  // empty: not set
};

class AppMetrica {
 public:
  virtual ~AppMetrica() = default;
  virtual void ReportEvent(const std::string& name, const std::string& jsonValue) = 0;
  virtual void ReportAdRevenue(const AppMetricaAdRevenue& revenue) = 0;
  virtual void SendEventsBuffer() = 0;
};

}  // namespace sdk
