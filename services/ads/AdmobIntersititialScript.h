#pragma once
// AdMob interstitial handler; the splash interstitial of the start-up ad is a second one.
// Its paid events go to the analytics dispatcher with the placement of the show.

#include "services/ads/AdmobFullScreenScript.h"

namespace BrivexMediation {

class AdmobIntersititialScript : public AdmobFullScreenScript {
 public:
  AdmobIntersititialScript() : AdmobFullScreenScript(sdk::AdMobFormat::Interstitial) {}
  int interstitialRetryAttempt() const { return retryAttempts(); }
  void Show(const std::string& placement) { ShowAd(placement, nullptr, false); }

 protected:
  void Paid(const sdk::AdValue& value) override;
};

}  // namespace BrivexMediation
