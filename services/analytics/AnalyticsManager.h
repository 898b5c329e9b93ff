#pragma once
// The one place that turns the game's moments into each analytics service's events: level
// start and end (paired by a latch), screen actions, errors, consent, and the revenue of every
// paid ad impression from both ad networks. Game code reaches it through CustomAdsScript; the
// ad handlers call the revenue operations; consent and start-up call the consent ones.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/PerEngine.h"
#include "platform/sdk/AdTypes.h"
#include "platform/sdk/Max.h"

namespace BrivexMediation {

class AnalyticsManager {
 public:
  static inline engine::PerEngine<bool> LevelStartEventIsSent{false};
  static inline engine::PerEngine<int32_t> currentLevel{0};

  // Stored consent: GDPR applies (default false), personalised ads allowed (default true).
  static bool ISGDPRAPPLIES();
  static void SetISGDPRAPPLIES(bool value);
  static bool ISPERSONALIZEDADS();
  static void SetISPERSONALIZEDADS(bool value);

  static void GameStartEvent();
  static void SendLevelStart(int levelno, const std::string& Mode);
  static void SendLevelEnd(MissionOverValue value, const std::string& Mode);
  static void ResetLevelEventValues();
  static void SendActions(const std::string& mode, const std::string& levelno, const std::vector<std::string>& actions);
  static void SendActions(const std::vector<std::string>& actions);
  static void SendErrorsEvent(const std::string& error);

  static void SetConsentParameters(bool gdpr_region, bool personalized_ads);
  static void ConsentCallBack();

  // AdMob paid callbacks: the value in micros, the ad unit, and for full-screen formats the placement.
  static void AppOpenAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId);
  static void BannerAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId);
  static void SqaureBannerAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId);
  static void InterstitialAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId, const std::string& placement);
  static void RewardedAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId, const std::string& placement);
  static void RewardedInterstitialAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId,
                                             const std::string& placement);
  // MAX revenue callbacks.
  static void AppOpenMaxEvent(const sdk::MaxAdInfo& info);
  static void BannerMaxEvent(const sdk::MaxAdInfo& info);
  static void MrecMaxEvent(const sdk::MaxAdInfo& info);
  static void InterstitialMaxEvent(const sdk::MaxAdInfo& info, const std::string& placement);
  static void RewardedMaxEvent(const sdk::MaxAdInfo& info, const std::string& placement);

  // Adds `revenue` to the stored "revenue_add"; at the remote threshold it sends
  // "custom_ad_impression" with the sum and starts again from "0".
  static void AccumulatedRevenueEvent(double revenue, double& custom_revenue, double& currentAccumulatedRevenue);

  static void TrackAdjustEvents(const std::string& Tokken);
  enum class AdjustEventType { level_started, level_finish, ad_impression, asset_balance, earn_asset, spend_asset };
  static void AdjustGameEvents(const std::string& tokken, AdjustEventType type,
                               const std::map<std::string, std::string>& values);
  static void PrintGAConfigValues();

  // "True" / "False", as the reports spell booleans.
  static const char* BoolText(bool v) { return v ? "True" : "False"; }
};

}  // namespace BrivexMediation
