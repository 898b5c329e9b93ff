#pragma once
// AdMob rewarded video handler. Show replaces the reward listener with the caller's; the
// reward is handed over 0.5 s after the network reports it earned, and an ad closed early
// hands nothing.

#include "services/ads/AdmobFullScreenScript.h"

namespace BrivexMediation {

class AdmobRewardedVideoScript : public AdmobFullScreenScript {
 public:
  AdmobRewardedVideoScript() : AdmobFullScreenScript(sdk::AdMobFormat::Rewarded) {}
  int rewardedRetryAttempt() const { return retryAttempts(); }
  void Show(const std::string& placement, RewardCallBack action) { ShowAd(placement, std::move(action), true); }
  // The listeners waiting for the reward of the current show.
  const std::vector<RewardCallBack>& RewardedVideoCallBack() const { return rewardListeners_; }
  void GiveReward() override { GiveRewardTo("GiveReward_Admob : "); }

 protected:
  void LogLoadFailed(const sdk::AdError& e) override;
  void LogClosed() override;
  void LogShowFailed(const sdk::AdError& /*e*/) override { LogClosed(); }
  void Paid(const sdk::AdValue& value) override;
};

}  // namespace BrivexMediation
