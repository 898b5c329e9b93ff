#include "services/ads/AdsEnums.h"

#include <exception>
#include <string>

#include "services/analytics/AnalyticsManager.h"

namespace BrivexMediation {

void PayRewardListeners(std::vector<RewardCallBack>& waiting, const char* errorPrefix) {
  // Taken first: a listener may ask for the next video, which adds a listener of its own.
  std::vector<RewardCallBack> listeners = std::move(waiting);
  waiting.clear();
  try {
    for (auto& l : listeners)
      if (l) l();
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(errorPrefix + std::string(e.what()));
  } catch (...) {
    AnalyticsManager::SendErrorsEvent(errorPrefix + std::string("unknown error"));
  }
}

}  // namespace BrivexMediation
