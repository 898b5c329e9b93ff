#pragma once
// The ads layer's own enumerations (the banner and interstitial kinds the game passes are in
// core/Enums.h) and the shape of a reward callback.

#include <cstdint>
#include <functional>
#include <vector>

namespace BrivexMediation {

// The formats the ads manager loads at start-up, in the order its list gives.
enum class AdsLoadingOrder : int32_t {
  AdmobBanner = 0,
  AdmobSqaureBanner = 1,
  AdmobInterstitial = 2,
  AdmobRewardedVideo = 3,
  AdmobRewardedInterstitial = 4,
  MaxBanner = 5,
  MaxSqaureBanner = 6,
  MaxInterstitial = 7,
  MaxRewardedVideo = 8,
};

enum class BannerSize : int32_t { Adaptive = 0, Simple_320x50 = 1 };

// Runs only when the viewer has earned the reward.
using RewardCallBack = std::function<void()>;

// Runs and forgets every waiting reward listener; a listener that throws is reported as an
// error event with `errorPrefix`, and the run stops there as the networks' own handlers do.
void PayRewardListeners(std::vector<RewardCallBack>& listeners, const char* errorPrefix);

// 2, 4, 8, 16, 32 and then 64 seconds before the next load after `attempts` failures.
inline float RetryDelaySeconds(int attempts) {
  int n = attempts < 1 ? 1 : (attempts > 6 ? 6 : attempts);
  return float(1 << n);
}

}  // namespace BrivexMediation
