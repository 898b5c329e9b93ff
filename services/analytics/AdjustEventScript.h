#pragma once
// Adjust events, ad revenue and partner sharing. Calls are always made; the kit queues them
// until it has started.

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Adjust.h"
#include "platform/sdk/Max.h"

namespace BrivexMediation {

class AdjustEventScript {
 public:
  static void TrackEvent(const std::string& token, const std::vector<std::pair<std::string, std::string>>& parameters = {});
  static void AdmobAdRevenue(double revenue);
  // `formatName` is the game's format name (Banner, Interstitial, ...).
  static void MaxAdRevenue(const sdk::MaxAdInfo& info, const std::string& formatName);
  static void ConsentSharing(bool gdprApplies, bool personalized);
};

}  // namespace BrivexMediation
