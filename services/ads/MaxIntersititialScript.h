#pragma once
// MAX interstitial handler; revenue goes to the analytics dispatcher with the show's placement.

#include "services/ads/MaxFullScreenScript.h"

namespace BrivexMediation {

class MaxIntersititialScript : public MaxFullScreenScript {
 public:
  MaxIntersititialScript() : MaxFullScreenScript(sdk::MaxAdKind::Interstitial) {}
  int interstitialRetryAttempt() const { return retryAttempts(); }
  void Show(const std::string& placement) { ShowAd(placement, nullptr); }

 protected:
  void Revenue(const sdk::MaxAdInfo& info) override;
};

}  // namespace BrivexMediation
