#pragma once
// The one object through which the game reaches ads, the remote game switches and analytics.
// It lives for the whole run; `Instance` is taken by every one created and reads null once it
// is gone. The remote game values keep their built-in values until a fetch succeeds.

#include <cstdint>

#include "platform/engine/Engine.h"

namespace BrivexMediation {

class CustomAdsScript : public engine::Component {
 public:
  static inline engine::Ref<CustomAdsScript> Instance;

  void Awake() override { Instance = engine::Ref<CustomAdsScript>(this); }

  // Remote game values and their built-in defaults.
  int64_t DIRECT_IN_GAME = 0;
  bool AD_ON_NEXT_BUTTON = false;
  bool SHOW_EXTRA_ADS = false;
  int64_t M_LEVELORDER = 0;
  int64_t AD_SHOW_AFTER_LEVEL = 5;
  int64_t SHOW_GET_ITEM = -1;
  int64_t RATE_US_LEVEL = 4;
  bool OnLevelCompleteAd = false;
  bool NewFooter = false;
  bool loadingScreenDelay = false;
  static inline double CustomAdImpressionValue = double(0.15f);

  bool IsGameStartedFirstTime = false;
  double custom_revenue = 0;
  double currentAccumulatedRevenue = 0;
};

}  // namespace BrivexMediation
