#pragma once
// The ad shown when the player returns to the game from the background (never when leaving):
// a MAX rewarded video or AdMob rewarded interstitial that pays 2 coins, announced by a panel
// 2 s before; else the MAX interstitial; else the AdMob splash interstitial; else the app-open
// ad. The two MAX-side rules need "EnableMaxApplicationAds", a non-negative
// "RewardedInterTimer" with its cool-down over, and a launch after the first. Coming back
// from a full-screen ad triggers nothing, as the ad's flag stays set 1 s after it closes.

#include "platform/engine/Engine.h"

class GameDataScriptable;

namespace BrivexMediation {

class SDKManager;
class AdsManager;

class ApplicationPauseADScript : public engine::Component {
 public:
  engine::Ref<SDKManager> sDKManager;
  engine::Ref<AdsManager> adsManager;
  engine::Ref<engine::GameObject> BeforeRIPanel;
  engine::Ref<engine::GameObject> AfterRIPanel;
  double RITimer = 0;
  bool CanShowRI = false;
  GameDataScriptable* gameDataScriptable = nullptr;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void ResetAdTimer();
  // The return ad's reward: 2 coins and the "after" panel for 2 s.
  void GiveReturnReward();

 private:
  bool RewardedReturn() const;
  bool InterstitialReturn() const;
  engine::Routine ShowRewardAd();
  engine::Routine HideAfterPanel();
};

}  // namespace BrivexMediation
