#pragma once
// Firebase Analytics events. Each is sent only while Firebase is ready (the remote values
// were fetched), except the accumulated-revenue event, which does not look.

#include <string>
#include <vector>

#include "platform/sdk/Firebase.h"
#include "platform/sdk/Max.h"

namespace BrivexMediation {

class FirebaseAnalyticsEventsScript {
 public:
  static bool IsReady();
  static void LogEvent(const std::string& name, const std::vector<sdk::Parameter>& parameters = {});
  static void LevelFinished(int level);
  static void SetConsent(bool granted);
  static void AdImpression(const sdk::MaxAdInfo& info);
  static void CustomAdImpression(double value);
};

}  // namespace BrivexMediation
