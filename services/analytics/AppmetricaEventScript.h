#pragma once
// AppMetrica's events: a list of texts folded into nested JSON ({"a":{"b":"c"}}), and ad
// revenue. Calls are made whether or not the kit is ready; it queues them itself.

#include <string>
#include <vector>

#include "platform/sdk/AppMetrica.h"
#include "services/analytics/AnalyticsType.h"

namespace BrivexMediation {

class AppmetricaEventScript {
 public:
  // Each text but the last becomes a key holding the rest; texts are escaped as JSON
  // requires, so plain texts give exactly {"normal":{"Level_5":"Start"}}. Empty: "".
  static std::string BuildJson(const std::vector<std::string>& texts);
  // Sends nothing for an empty list.
  static void SendEvent(AnalyticsType type, const std::vector<std::string>& texts);
  static void ReportAdRevenue(const sdk::AppMetricaAdRevenue& revenue);
  static void SendEventsBuffer();
};

}  // namespace BrivexMediation
