#pragma once
// The cycle shared by AdMob's full-screen handlers (interstitial, rewarded video, rewarded
// interstitial): load an ad object, keep it, show it once, and load the next one after it
// closes or fails to show; a failed load retries after 2, 4, ... 64 s, and the attempt count
// is never reset. Every network callback is moved to the main thread before it runs. The
// rewarded formats hand the reward to the listener of the last Show, 0.5 s after the network
// reports it earned.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/ads/AdmobAdScript.h"
#include "services/ads/AdsEnums.h"

namespace BrivexMediation {

class AdmobFullScreenScript : public AdmobAdScript {
 public:
  std::string placement;          // of the current show
  bool callbackreceived = false;  // set by the first load result and never cleared

  void Load();
  // In use, an ad exists and the network says it can be shown.
  bool IsLoaded() const;
  // Releases the ad object.
  void Destroy();
  void OnDestroy() override { Destroy(); }
  int retryAttempts() const { return retry_; }

 protected:
  explicit AdmobFullScreenScript(sdk::AdMobFormat format) : format_(format) {}
  // Shows the loaded ad; with `rewarded`, `action` becomes the only reward listener.
  void ShowAd(const std::string& placement, RewardCallBack action, bool rewarded);
  // Raises the reward listeners once and removes them; a throwing listener sends the error
  // event with `errorPrefix`.
  void GiveRewardTo(const char* errorPrefix);

  virtual void LogLoaded();
  virtual void LogLoadFailed(const sdk::AdError& e);
  virtual void LogClosed() {}
  virtual void LogShowFailed(const sdk::AdError& e);
  virtual void Paid(const sdk::AdValue& value) = 0;
  virtual void GiveReward() {}

  std::shared_ptr<sdk::FullScreenAd> ad_;
  std::vector<RewardCallBack> rewardListeners_;

 private:
  void OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error);
  void OnClosed();
  void OnShowFailed(const sdk::AdError& e);
  void OnEarned(const sdk::Reward& r);

  sdk::AdMobFormat format_;
  int retry_ = 0;
  int generation_ = 0;  // events of a released ad are ignored
};

}  // namespace BrivexMediation
