/*
 * Adapts the shared full-screen cycle to one rewarded format. Show hands the caller's action to
 * ShowAd as the sole reward listener, and GiveReward, which OnEarned schedules, pays it.
 */
#pragma once
// AdMob rewarded interstitial handler: the rewarded video's cycle with its own texts.

#include "services/ads/AdmobFullScreenScript.h"

namespace BrivexMediation {

class AdmobRewardedInterstitialScript : public AdmobFullScreenScript {
 public:
  AdmobRewardedInterstitialScript() : AdmobFullScreenScript(sdk::AdMobFormat::RewardedInterstitial) {}
  int rewardedInterstitialRetryAttempt() const { return retryAttempts(); }
  void Show(const std::string& placement, RewardCallBack action) { ShowAd(placement, std::move(action), true); }
  // Empty until a Show brings an action, and again once the reward is paid.
  const std::vector<RewardCallBack>& RewardedIntersititialCallBack() const { return rewardListeners_; }
  void GiveReward() override { GiveRewardTo("GiveRewardInterstitial_Admob : "); }

 protected:
  void LogLoaded() override;
  void LogLoadFailed(const sdk::AdError& e) override;
  void LogClosed() override;
  // Replaces the shared text, leaving out the error's message and code.
  void LogShowFailed(const sdk::AdError& e) override;
  void Paid(const sdk::AdValue& value) override;
};

}  // namespace BrivexMediation
