/*
 * Connects the game's calls to remote values, start-up state, store links and analytics.
 * StartMediationPlugin hands the field values over as defaults, subscribes to the fetch and then
 * starts the services; when values arrive, OnServerFetchedValues copies them back into the same
 * fields. The remaining methods forward to SDKManager or AnalyticsManager, with revenue from both
 * networks going through one pair of fields.
 */
#include "services/ads/CustomAdsScript.h"

#include <exception>

#include "platform/device/Device.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/Print.h"
#include "services/startup/RemoteValuesScript.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void CustomAdsScript::StartMediationPlugin() {
  SDKManager* m = sDKManager.get();
  if (!m) return;
  // Defaults and listener go in before the services start, so a fetch begun by that start finds
  // both in place.
  AddServerValues();
  if (RemoteValuesScript* r = m->remotevaluesManager.get()) r->OnServerFetchedValues.Add([this] { OnServerFetchedValues(); });
  m->StartMediationPlugin();
}

// The defaults are whatever the fields hold at this moment, so a field set beforehand, such as by
// a prefab, supplies its own default. Each key is spelled again in OnServerFetchedValues; a new
// one must be added in both places with the matching type.
void CustomAdsScript::AddServerValues() {
  SDKManager* m = sDKManager.get();
  RemoteValuesScript* r = m ? m->remotevaluesManager.get() : nullptr;
  if (!r) return;
  r->AddRemotevalues({
      {"DirectInGame", DIRECT_IN_GAME},
      {"AdOnNextBtn", AD_ON_NEXT_BUTTON},
      {"ShowExtraAds", SHOW_EXTRA_ADS},
      {"M_LevelOrder", M_LEVELORDER},
      {"AdShowAfterLvl", AD_SHOW_AFTER_LEVEL},
      {"ShowGetItem", SHOW_GET_ITEM},
      {"RateUsLevel", RATE_US_LEVEL},
      {"OnLevelCompleteAd", OnLevelCompleteAd},
      {"NewFooter", NewFooter},
      {"CustomAdImpressionValue", CustomAdImpressionValue},
      {"loadingScreenDelay", loadingScreenDelay},
  });
}

void CustomAdsScript::OnServerFetchedValues() {
  DIRECT_IN_GAME = GetKey("DirectInGame").LongValue();
  AD_ON_NEXT_BUTTON = GetKey("AdOnNextBtn").BooleanValue();
  SHOW_EXTRA_ADS = GetKey("ShowExtraAds").BooleanValue();
  M_LEVELORDER = GetKey("M_LevelOrder").LongValue();
  AD_SHOW_AFTER_LEVEL = GetKey("AdShowAfterLvl").LongValue();
  SHOW_GET_ITEM = GetKey("ShowGetItem").LongValue();
  RATE_US_LEVEL = GetKey("RateUsLevel").LongValue();
  OnLevelCompleteAd = GetKey("OnLevelCompleteAd").BooleanValue();
  NewFooter = GetKey("NewFooter").BooleanValue();
  CustomAdImpressionValue = GetKey("CustomAdImpressionValue").DoubleValue();
  loadingScreenDelay = GetKey("loadingScreenDelay").BooleanValue();
}

// Without a manager or remote values object the result is an empty ConfigValue, not the field's
// built-in default.
sdk::ConfigValue CustomAdsScript::GetKey(const std::string& Key) {
  SDKManager* m = sDKManager.get();
  RemoteValuesScript* r = m ? m->remotevaluesManager.get() : nullptr;
  return r ? r->GetKey(Key) : sdk::ConfigValue{};
}

// Polled by pluginInitialized_, so it must stay cheap and free of side effects. The null check on
// the manager comes before the call on it.
bool CustomAdsScript::PluginReady() const {
  SDKManager* m = sDKManager.get();
  return SDKManager::AllSDKInitialized && m && m->StartupAdStepFinished();
}

float CustomAdsScript::SeassionNumber() const { return float(SDKManager::SeassionNumber()); }

void CustomAdsScript::OpenLink(const std::string& url) {
  // A failed link is logged and goes no further, so a menu button's handler carries on; with no
  // device service the call does nothing.
  try {
    if (auto* d = engine().Service<device::Device>()) d->OpenURL(url);
  } catch (const std::exception& e) {
    Print::Log({Print::error, "OpenLink", e.what()});
  }
}
void CustomAdsScript::OpenLink_RateUs() {
  if (SDKManager* m = sDKManager.get()) OpenLink(m->rateus);
}
void CustomAdsScript::OpenLink_MoreGames() {
  if (SDKManager* m = sDKManager.get()) OpenLink(m->moregames);
}
void CustomAdsScript::OpenLink_PrivacyPolicy() {
  if (SDKManager* m = sDKManager.get()) OpenLink(m->privacypolicy);
}

void CustomAdsScript::GameStartEvent() { AnalyticsManager::GameStartEvent(); }
void CustomAdsScript::SendLevel_Start(int levelno, const std::string& LevelType) {
  AnalyticsManager::SendLevelStart(levelno, LevelType);
}
// The end events carry the outcome and level type but no level number, which is passed only to
// SendLevel_Start.
void CustomAdsScript::SendLevel_EndWin(const std::string& LevelType) {
  AnalyticsManager::SendLevelEnd(MissionOverValue::Win, LevelType);
}
void CustomAdsScript::SendLevel_EndLose(const std::string& LevelType) {
  AnalyticsManager::SendLevelEnd(MissionOverValue::lose, LevelType);
}
void CustomAdsScript::SendLevelActions(const std::string& mode, const std::string& levelno,
                                       const std::vector<std::string>& actions) {
  AnalyticsManager::SendActions(mode, levelno, actions);
}
void CustomAdsScript::SendActions(const std::vector<std::string>& actions) { AnalyticsManager::SendActions(actions); }
void CustomAdsScript::TrackAdjustEvents(const std::string& Tokken) { AnalyticsManager::TrackAdjustEvents(Tokken); }

// AdMob counts in millionths of a currency unit: a Value of 12500 becomes 0.0125.
void CustomAdsScript::TaichiFirebaseAdmobEvent(const sdk::AdValue& args) {
  // The kit's value is converted and divided in single precision, then widened.
  float revenue = float(args.Value) / 1000000.0f;
  AnalyticsManager::AccumulatedRevenueEvent(double(revenue), custom_revenue, currentAccumulatedRevenue);
}

// MAX revenue is passed unscaled, and goes with the same two fields as AdMob's, so both networks
// share one accumulation.
void CustomAdsScript::TaichiFirebaseMaxEvent(const sdk::MaxAdInfo& adInfo) {
  AnalyticsManager::AccumulatedRevenueEvent(adInfo.Revenue, custom_revenue, currentAccumulatedRevenue);
}

}  // namespace BrivexMediation
