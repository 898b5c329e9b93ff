#pragma once
// Initialises AdMob and owns one handler per format. Every operation that names a handler
// does nothing while that handler is not in use. The ads manager is its only caller, apart
// from the start-up sequence that initialises it.

#include <string>

#include "platform/engine/Engine.h"
#include "services/ads/AdsEnums.h"

namespace BrivexMediation {

class AdmobAppOpenScript;
class AdmobBannerScript;
class AdmobSqaureBannerScript;
class AdmobIntersititialScript;
class AdmobRewardedVideoScript;
class AdmobRewardedInterstitialScript;

class AdMobManager : public engine::Component {
 public:
  engine::Ref<AdmobAppOpenScript> appOpenScript;
  engine::Ref<AdmobBannerScript> bannerScript;
  engine::Ref<AdmobSqaureBannerScript> sqaureBannerScript;
  engine::Ref<AdmobIntersititialScript> intersititialScript;
  engine::Ref<AdmobIntersititialScript> splashInterstitialScript;
  engine::Ref<AdmobRewardedVideoScript> rewardedVideoScript;
  engine::Ref<AdmobRewardedInterstitialScript> rewardedInterstitialScript;

  void InitializeAdmob();
  // In testing mode every handler takes the network's published test unit of its format.
  void SetAdIDs();

  void LoadOpenAd();
  void LoadBanner(int bs);
  void LoadSqaureBanners();
  void RequestInterstitial();
  void RequestSplashInterstitial();
  void RequestRewardBasedVideo();
  void LoadRewardedInterstitial();

  void ShowOpenAd();
  void ShowSplashInterstitial(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
  void ShowRewardBasedVideo(const std::string& placement, RewardCallBack action);
  void ShowRewardedInterstitial(const std::string& placement, RewardCallBack action);
  void ShowBanner(int adPosition, bool usefixedposition, float x, float y);
  void ShowSquareBanner(int adPosition, bool usefixedposition, float x, float y);
  void HideBanner();
  void HideSquareBanner();

  bool IsSplashInterstitialLoaded() const;
  bool IsInterstitialLoaded() const;
  bool IsVideoLoaded() const;
  bool IsRewardedInterstitialLoaded() const;
  bool IsAppOpenLoaded() const;
  bool IsBannerLoaded() const;
  bool IsSqaureBannerLoaded() const;

  bool IsAnyBannerCallBackReceived() const;
  bool IsAnySqaureBannerCallBackReceived() const;
  bool IsAnyInterstitialCallBackReceived() const;
  bool IsAnyRewardedVideoCallBackReceived() const;
  bool IsAnyRewardedInterstitialCallBackReceived() const;

  bool IsUsingAppOpen() const;
  bool IsUsingBanner() const;
  bool IsUsingSqaureBanner() const;
  bool IsUsingInterstitial() const;
  bool IsUsingSplashInterstitial() const;
  bool IsUsingRewardedVideo() const;
  bool IsUsingRewardedIntersitial() const;

 private:
  void OnInitialized();
};

}  // namespace BrivexMediation
