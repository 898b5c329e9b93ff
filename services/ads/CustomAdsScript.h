#pragma once
// The one object through which the game reaches ads, the remote game switches and analytics.
// It lives for the whole run; `Instance` is taken by every one created and reads null once it
// is gone. The remote game values keep their built-in values until a fetch succeeds.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/Max.h"
#include "core/Enums.h"
#include "services/ads/AdsEnums.h"

namespace BrivexMediation {

class SDKManager;
class AdsManager;

class CustomAdsScript : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<CustomAdsScript>> Instance;

  void Awake() override { Instance = engine::Ref<CustomAdsScript>(this); }

  engine::Ref<SDKManager> sDKManager;
  engine::Ref<AdsManager> adsManager;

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
  static inline engine::PerEngine<double> CustomAdImpressionValue{double(0.15f)};

  // The new-player grace of the level-end interstitials ("AdShowAfterLvl"); the services
  // prefab sets it from the services file.
  bool IsGameStartedFirstTime = false;
  double custom_revenue = 0;
  double currentAccumulatedRevenue = 0;

  // Registers the game keys as remote defaults, listens for the fetched values, then starts
  // the services (SDKManager::StartMediationPlugin).
  void StartMediationPlugin();
  void AddServerValues();
  // Reads every game key back into its field; raised once the fetch was activated.
  void OnServerFetchedValues();
  sdk::ConfigValue GetKey(const std::string& Key);
  // The same condition object on every call: the services are up and the start-up ad step
  // has finished.
  const engine::WaitUntil& IsPluginInitialized() const { return pluginInitialized_; }
  bool PluginReady() const;


  // Ads, through the ads manager (nothing happens without one).
  void ShowIntersitial(const std::string& placement, InterstitialType type, bool WithTimer, bool ResetTimer);
  void ShowAdmobAds(const std::string& placement, bool WithTimer, bool ResetTimer);
  // An interstitial is loaded on either network and the cool-down, as of this frame, is over.
  bool CanShowInterstitial() const;
  bool IsInterstitialLoaded() const;
  // `EventTextToSend` is the placement; the callback runs only when the reward is earned.
  void ShowRewardedVideo(const std::string& EventTextToSend, RewardCallBack RewardCallBack);
  bool IsRewardedVideoLoaded() const;
  void ShowBanner(BannerType bannerType, BannerPosition bannerPosition, BannerPosition mrecPosition);
  // Interstitial cool-down left, seconds.
  float AdTimerLeft() const;

  float SeassionNumber() const;
  void OpenLink_RateUs();
  void OpenLink_MoreGames();
  void OpenLink_PrivacyPolicy();

  // Analytics forwarding.
  static void GameStartEvent();
  static void SendLevel_Start(int levelno, const std::string& LevelType);
  static void SendLevel_EndWin(const std::string& LevelType);
  static void SendLevel_EndLose(const std::string& LevelType);
  static void SendLevelActions(const std::string& mode, const std::string& levelno, const std::vector<std::string>& actions);
  static void SendActions(const std::vector<std::string>& actions);
  static void TrackAdjustEvents(const std::string& Tokken);

  // Accumulated-revenue event with an AdMob paid value (micros, in single precision as the
  // kit reports it) or a MAX impression.
  void TaichiFirebaseAdmobEvent(const sdk::AdValue& args);
  void TaichiFirebaseMaxEvent(const sdk::MaxAdInfo& adInfo);

 private:
  void OpenLink(const std::string& url);
  engine::WaitUntil pluginInitialized_{[this] { return PluginReady(); }};
};

}  // namespace BrivexMediation
