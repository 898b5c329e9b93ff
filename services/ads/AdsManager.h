#pragma once
// The single place that decides which ad network serves a request. Lives on the persistent
// services object next to SDKManager, whose start-up sequence drives it through
// `startupSteps` (AdMob and MAX initialisation, the loading routine, the cool-down reset, the
// start-up ad). It loads the formats of both networks in the configured order with a time-out
// per request, keeps the interstitial cool-down on the game clock, refuses every show while
// the review switch is on or on a device with at most 1024 MB, picks MAX or AdMob for each
// request, and places the banners. The game reaches it through CustomAdsScript only.

#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"
#include "services/ads/AdsEnums.h"
#include "services/startup/AdsStartupSteps.h"

namespace BrivexMediation {

class SDKManager;
class MaxManager;
class AdMobManager;
class RandomAdsScript;

class AdsManager : public engine::Component {
 public:
  static inline engine::PerEngine<bool> IsSplashAdShown{false};
  static inline engine::PerEngine<bool> IsAdShowing{false};

  bool DeviceAbove2GB = true;  // use MAX only above 2048 MB
  engine::Ref<SDKManager> sDKManager;
  engine::Ref<MaxManager> maxAds;
  engine::Ref<AdMobManager> AdmobManager;
  engine::Ref<RandomAdsScript> randomAds;
  std::vector<BrivexMediation::AdsLoadingOrder> AdsLoadingOrder;
  int AdRequestTimeOutValue = 5;
  int SimpleBannerSize = int(BannerSize::Adaptive);
  bool UseSimpleBannerFixedPosition = false;
  std::pair<float, float> SimpleBannerPosition{0, 0};
  bool UseSqaureBannerFixPosition = false;
  std::pair<float, float> SqaureBannerPosition{0, 0};
  double AdTimeExtra = 0;
  bool CanShowAdNow = true;

  bool IsDeviceValid() const { return SystemMemory() > 1024; }
  bool IsDeviceAbove2GB() const { return !DeviceAbove2GB || SystemMemory() > 2048; }
  double AdTimeExtraForUse() const { return AdTimeExtra; }

  void Awake() override;
  void Update() override;

  // Start-up loading: waits for the networks, then loads each entry of AdsLoadingOrder.
  engine::Routine StartLoadingAds();

  void ShowIntersitial(const std::string& placement, InterstitialType type, bool _withtimer, bool _resettimer);
  bool IsInterstitialLoaded() const;
  void ShowRewardedVideo(const std::string& Placement, RewardCallBack callback);
  bool IsVideoLoaded() const;
  void ShowRewardedInterstitial(const std::string& Placement, RewardCallBack callback);
  bool IsRewardedInterstitialLoaded() const;
  void ShowOnlyMaxInterstitialForApplicationPauseAD(const std::string& placement);
  void ShowOnlyMaxRewardedVideoForApplicationPauseAD(const std::string& Placement, RewardCallBack callback);
  bool IsMaxInterstitialLoaded() const;
  bool IsMaxVideoLoaded() const;

  void ShowSplashAd(int sessionnumber, bool serverValue);
  void SplashAdIsShown() { IsSplashAdShown = true; }
  bool IsSplashInterstitialLoaded() const;
  void ShowAppOpen();
  bool IsAppOpenLoaded() const;

  void ShowBanners(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition);
  void ShowBanner(bool status, BannerPosition adPosition);
  void ShowSqaureBanner(bool status, BannerPosition adPosition);
  void HideBanner();
  void HideSqaureBanner();
  // What the banners are doing, as bits (each network's banner and square banner: loaded,
  // shown). A screen that wants its banners compares it across frames, to ask again when one
  // becomes ready or a refresh has hidden it.
  unsigned BannersState() const;
  // The network's own anchor number for a position.
  static int ConvertBannerPosition(BannerPosition bannerPosition, bool IsSqaureBanner, bool IsMediationBanners);

  void ResetTimerOnStartAdTime();
  void ResetAdTimer();
  // A request timer on a new object named `timerName` that survives scene loads.
  void StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> FinishedCallBack);

  // How SDKManager's start-up sequence reaches this manager.
  class Steps final : public AdsStartupSteps {
   public:
    explicit Steps(AdsManager& m) : m_(m) {}
    bool DeviceAbove2GB() const override { return m_.DeviceAbove2GB; }
    void InitializeAdmob() override;
    void InitializeMaxMediation() override;
    void StartLoadingAds() override { m_.StartCoroutine(m_.StartLoadingAds()); }
    void ResetTimerOnStartAdTime() override { m_.ResetTimerOnStartAdTime(); }
    void ShowSplashAd(int sessionnumber, bool serverValue) override { m_.ShowSplashAd(sessionnumber, serverValue); }
    bool IsSplashAdShown() const override { return AdsManager::IsSplashAdShown; }
    void ArmRandomAds() override;

   private:
    AdsManager& m_;
  };
  Steps startupSteps{*this};

 private:
  int SystemMemory() const;
  bool ReviewOn() const;
  engine::Routine StartRequestingAds();

  std::vector<bool> timedOut_;  // start-up loading, per entry of AdsLoadingOrder: its time-out ran out first
};

}  // namespace BrivexMediation
