#pragma once
// Takes a level's ad requests in place of the ads manager, so a test settles each rewarded
// video itself (earned or closed) and sees every interstitial asked for. Provide it to the
// engine for as long as the test runs.

#include <string>
#include <utility>
#include <vector>

#include "game/flow/LevelAds.h"
#include "platform/engine/Engine.h"

namespace testing_support {

class LevelAdsDesk final : public LevelAds::Desk {
 public:
  explicit LevelAdsDesk(engine::Engine& e) : engine_(e) { e.Provide<LevelAds::Desk>(this); }
  ~LevelAdsDesk() override {
    if (engine_.Service<LevelAds::Desk>() == this) engine_.Provide<LevelAds::Desk>(nullptr);
  }
  LevelAdsDesk(const LevelAdsDesk&) = delete;
  LevelAdsDesk& operator=(const LevelAdsDesk&) = delete;

  void Interstitial(const std::string& placement) override { interstitials.push_back(placement); }
  void Rewarded(LevelAds::RewardedRequest request) override { pending.push_back(std::move(request)); }

  // The oldest pending video, earned (its callback runs) or closed without a reward. False
  // when none is pending.
  bool EarnReward() {
    if (pending.empty()) return false;
    LevelAds::RewardedRequest r = std::move(pending.front());
    pending.erase(pending.begin());
    if (r.reward) r.reward();
    return true;
  }
  bool CloseRewarded() {
    if (pending.empty()) return false;
    pending.erase(pending.begin());
    return true;
  }

  std::vector<std::string> interstitials;      // oldest first
  std::vector<LevelAds::RewardedRequest> pending;  // oldest first

 private:
  engine::Engine& engine_;
};

}  // namespace testing_support
