#pragma once
// GameAnalytics events, each sent only while GameAnalytics has been started.

#include <string>

#include "platform/sdk/GameAnalytics.h"

namespace BrivexMediation {

class GameAnalyticsEventScript {
 public:
  static bool IsReady();
  static void DesignEvent(const std::string& eventId);
  static void ProgressionEvent(sdk::GAProgressionStatus status, const std::string& progression);
  static void AdEvent(sdk::GAAdAction action, sdk::GAAdType type, const std::string& sdkName, const std::string& placement);
  static void ErrorEvent(sdk::GAErrorSeverity severity, const std::string& message);
};

}  // namespace BrivexMediation
