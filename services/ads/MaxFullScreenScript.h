#pragma once
// The cycle shared by MAX's interstitial and rewarded video: load the unit, show it when MAX
// reports it ready, load again when it is hidden or fails to display; a failed load retries
// after 2, 4, ... 64 s and a successful one starts the count again.

#include <string>
#include <vector>

#include "services/ads/AdsEnums.h"
#include "services/ads/MaxAdScript.h"

namespace BrivexMediation {

class MaxFullScreenScript : public MaxAdScript {
 public:
  std::string placement;  // of the current show

  void Load();
  // In use, MAX initialised, and the unit ready.
  bool IsLoaded() const;
  void HookCallBacks() override;
  int retryAttempts() const { return retry_; }

 protected:
  explicit MaxFullScreenScript(sdk::MaxAdKind kind) : kind_(kind) {}
  void ShowAd(const std::string& placement, RewardCallBack action);
  void GiveRewardTo(const char* errorPrefix);
  virtual void Revenue(const sdk::MaxAdInfo& info) = 0;
  virtual void GiveReward() {}

  std::vector<RewardCallBack> rewardListeners_;

 private:
  void OnLoaded();
  void OnLoadFailed(const sdk::MaxErrorInfo& e);
  void OnHidden();
  void OnDisplayFailed(const sdk::MaxErrorInfo& e);
  void OnReward();

  sdk::MaxAdKind kind_;
  int retry_ = 0;
};

}  // namespace BrivexMediation
