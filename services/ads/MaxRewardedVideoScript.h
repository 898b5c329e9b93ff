#pragma once
// MAX rewarded video handler. Show replaces the reward listener with the caller's; the reward
// is handed over 0.5 s after MAX reports it, and an ad hidden early hands nothing.

#include "services/ads/MaxFullScreenScript.h"

namespace BrivexMediation {

class MaxRewardedVideoScript : public MaxFullScreenScript {
 public:
  MaxRewardedVideoScript() : MaxFullScreenScript(sdk::MaxAdKind::Rewarded) {}
  int rewardedRetryAttempt() const { return retryAttempts(); }
  void Show(const std::string& placement, RewardCallBack action) { ShowAd(placement, std::move(action)); }
  const std::vector<RewardCallBack>& RewardedVideoCallBack() const { return rewardListeners_; }
  void GiveReward() override { GiveRewardTo("GiveReward_Max : "); }

 protected:
  void Revenue(const sdk::MaxAdInfo& info) override;
};

}  // namespace BrivexMediation
