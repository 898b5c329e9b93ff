#pragma once
// Initialises AppLovin MAX with the SDK key (a setting) and owns one handler per format.
// Every operation that names a handler does nothing while that handler is not in use. The ads
// manager is its only caller, apart from the start-up sequence that initialises it.

#include <string>

#include "platform/engine/Engine.h"
#include "services/ads/AdsEnums.h"

namespace BrivexMediation {

class MaxBannerScript;
class MaxSqaureBannerScript;
class MaxIntersititialScript;
class MaxRewardedVideoScript;

class MaxManager : public engine::Component {
 public:
  std::string MaxSdkKey;
  engine::Ref<MaxBannerScript> maxBannerScript;
  engine::Ref<MaxSqaureBannerScript> maxSqaureBannerScript;
  engine::Ref<MaxIntersititialScript> maxIntersititialScript;
  engine::Ref<MaxRewardedVideoScript> maxRewardedVideoScript;
  engine::Ref<engine::GameObject> MaxDebuggerCanvas;
  bool ShowMaxDebugger = false;

  void InitializeMaxMediation();
  // The device's advertising id; "" when the platform cannot give it.
  std::string GetAndroidAdvertiserId();
  void OpenMaxDebbuger();

  void LoadBanner(int bs);
  void LoadMRecAds();
  void LoadInterstitial();
  void LoadRewardedAd();

  void ShowBanner(int bannerPosition, bool usefixedposition, float x, float y);
  void ShowSquareBanner(int MrecPosition, bool usefixedposition, float x, float y);
  void HideBanner();
  void HideSquareBanner();
  void ShowInterstitial(const std::string& placement);
  void ShowRewardedAd(const std::string& placement, RewardCallBack action);

  bool IsBannerLoaded() const;
  bool IsSqaureBannerLoaded() const;
  bool IsInterstitialLoaded() const;
  bool IsVideoLoaded() const;
  bool IsAnyBannerCallBackReceived() const;
  bool IsAnySqaureBannerCallBackReceived() const;
  bool IsAnyInterstitialCallBackReceived() const;
  bool IsAnyRewardedVideoCallBackReceived() const;
  bool IsUsingBanner() const;
  bool IsUsingSqaureBanner() const;
  bool IsUsingInterstitial() const;
  bool IsUsingRewardedVideo() const;

 private:
  void OnInitialized();
};

}  // namespace BrivexMediation
