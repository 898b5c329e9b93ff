/*
 * Turns game, consent and ad-revenue events into calls to the analytics kits plus a log line.
 * Level events share LevelStartEventIsSent and currentLevel, which pair each start with one end.
 * Consent is first saved by SetConsentParameters, then read back and passed on by ConsentCallBack.
 * Each paid-ad method only picks its ad type, placement and log text, then hands over to
 * AdmobRevenue or MaxRevenue, which fan the impression out. AccumulatedRevenueEvent keeps a
 * running sum in the settings store and reports it when it reaches a threshold.
 */
#include "services/analytics/AnalyticsManager.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "platform/engine/EnumNames.h"
#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"
#include "platform/storage/SettingsStore.h"
#include "core/StoredKeys.h"
#include "services/ads/CustomAdsScript.h"
#include "services/analytics/AdjustEventScript.h"
#include "services/analytics/AppmetricaEventScript.h"
#include "services/analytics/FirebaseAnalyticsEventsScript.h"
#include "services/analytics/GameAnalyticsEventScript.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/Print.h"

namespace BrivexMediation {

namespace {
std::string Level(int n) { return "Level_" + std::to_string(n); }

// An invariant-culture decimal; anything that does not parse counts as 0.
double ParseInvariant(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return 0;
  // `e` is the index of the last character kept, hence the + 1: " 0.5 " has b = 1 and e = 3, which
  // gives the three characters "0.5".
  std::string t = text.substr(b, e - b + 1);
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end must be the end of the text:
  // "1.5x" gives 0, not 1.5. The finite test also turns "inf" and "nan" into 0, which would
  // otherwise spoil the running sum for good.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return 0;
  return v;
}

void PaidLine(const char* text) { Print::Log({Print::onpaid, text}); }

// Every report is labelled USD and nothing is converted, so the amount must already be in dollars.
sdk::AppMetricaAdRevenue Revenue(double revenue, sdk::AppMetricaAdType type, const std::string& unit,
                                 const std::string& network, const std::string& placement) {
  return {revenue, "USD", type, unit, network, placement};
}
}  // namespace

// False when nothing is stored or there is no settings store.
bool AnalyticsManager::ISGDPRAPPLIES() {
  auto* p = MainThreadDispatcher::prefs();
  return p && p->GetInt(StoredKeys::ISGDPRAPPLIES, 0) == 1;
}
void AnalyticsManager::SetISGDPRAPPLIES(bool value) {
  if (auto* p = MainThreadDispatcher::prefs()) p->SetInt(StoredKeys::ISGDPRAPPLIES, value ? 1 : 0);
}
// The default is the reverse of ISGDPRAPPLIES: until a choice is stored, or without a store, ads
// count as personalised.
bool AnalyticsManager::ISPERSONALIZEDADS() {
  auto* p = MainThreadDispatcher::prefs();
  return !p || p->GetInt(StoredKeys::ISPERSONALIZEDADS, 1) == 1;
}
void AnalyticsManager::SetISPERSONALIZEDADS(bool value) {
  if (auto* p = MainThreadDispatcher::prefs()) p->SetInt(StoredKeys::ISPERSONALIZEDADS, value ? 1 : 0);
}

void AnalyticsManager::GameStartEvent() { GameAnalyticsEventScript::DesignEvent("Game_Started"); }

void AnalyticsManager::SendLevelStart(int levelno, const std::string& Mode) {
  if (LevelStartEventIsSent) return;  // a second start before an end is dropped
  // Remembered because SendLevelEnd is not given a level number and reports this one.
  currentLevel = levelno;
  AppmetricaEventScript::SendEvent(AnalyticsType::GameData, {Mode, Level(currentLevel), "Start"});
  GameAnalyticsEventScript::ProgressionEvent(sdk::GAProgressionStatus::Start,
                                             "Start_Level_" + std::to_string(levelno) + "_" + Mode);
  Print::Log({Print::analytics, "Level_Started", std::to_string(levelno), "Mode", Mode});
  LevelStartEventIsSent = true;
}

// Takes the level from the matching start but the mode from its own argument, so callers should
// pass the same Mode to both for the events to match.
void AnalyticsManager::SendLevelEnd(MissionOverValue value, const std::string& Mode) {
  if (!LevelStartEventIsSent) return;  // an end without a start is dropped
  if (value == MissionOverValue::lose) {
    AppmetricaEventScript::SendEvent(AnalyticsType::GameData, {Mode, Level(currentLevel), "Fail"});
    GameAnalyticsEventScript::ProgressionEvent(sdk::GAProgressionStatus::Fail,
                                               "Lose_Level_" + std::to_string(currentLevel) + "_" + Mode);
  } else {
    // Every value other than `lose` is reported as a completed level.
    AppmetricaEventScript::SendEvent(AnalyticsType::GameData, {Mode, Level(currentLevel), "Complete"});
    GameAnalyticsEventScript::ProgressionEvent(sdk::GAProgressionStatus::Complete,
                                               "Win_Level_" + std::to_string(currentLevel) + "_" + Mode);
    // Firebase is told of completed levels only; a lost level goes just to AppMetrica and
    // GameAnalytics.
    FirebaseAnalyticsEventsScript::LevelFinished(currentLevel);
  }
  Print::Log({Print::analytics, "Level_Finished", ToString(value), "Mode", Mode});
  // Reopens the gate, so the next SendLevelStart is accepted and a second end is dropped.
  LevelStartEventIsSent = false;
  currentLevel = 0;
}

// Abandons an open level without sending an end event; the next start is then accepted instead of
// being dropped as a duplicate.
void AnalyticsManager::ResetLevelEventValues() {
  LevelStartEventIsSent = false;
  currentLevel = 0;
}

// Puts the mode and level in front of the actions: "normal", "3" and {"interstitialAd",
// "RandomAds"} become normal, Level_3, interstitialAd, RandomAds. The order matters, as the list
// is passed on as it stands.
void AnalyticsManager::SendActions(const std::string& mode, const std::string& levelno,
                                   const std::vector<std::string>& actions) {
  std::vector<std::string> list;
  list.reserve(actions.size() + 2);
  list.push_back(mode);
  list.push_back("Level_" + levelno);
  list.insert(list.end(), actions.begin(), actions.end());
  SendActions(list);
}

void AnalyticsManager::SendActions(const std::vector<std::string>& actions) {
  AppmetricaEventScript::SendEvent(AnalyticsType::GameData, actions);
  // The copy of the list is only needed for the log, so it is not built while logging is off.
  if (Print::IsEnabled()) {
    std::vector<std::string> line{Print::analytics};
    line.insert(line.end(), actions.begin(), actions.end());
    Print::Message(line);
  }
}

// Reports and returns without rethrowing, so a catch block that calls this carries on after it.
void AnalyticsManager::SendErrorsEvent(const std::string& error) {
  GameAnalyticsEventScript::ErrorEvent(sdk::GAErrorSeverity::Critical, "all_try_catch_erros" + error);
  AppmetricaEventScript::SendEvent(AnalyticsType::Extras, {"all_try_catch_erros", error});
  Print::Log({Print::error, "All Try Catch Errors", "Mediation_Plugin_Error" + error});
}

// Only stores the two answers; nothing reaches the kits until ConsentCallBack runs, so this has to
// come first.
void AnalyticsManager::SetConsentParameters(bool gdpr_region, bool personalized_ads) {
  SetISGDPRAPPLIES(gdpr_region);
  SetISPERSONALIZEDADS(personalized_ads);
}

void AnalyticsManager::ConsentCallBack() {
  // Read from the store and not passed in, so if no answer was saved the defaults are sent:
  // personalised ads allowed and GDPR not applying.
  bool P = ISPERSONALIZEDADS();
  bool G = ISGDPRAPPLIES();
  // The calls share one try block, so an exception from one skips those after it; it is reported
  // and does not reach the caller.
  try {
    FirebaseAnalyticsEventsScript::SetConsent(P);
    AdjustEventScript::ConsentSharing(G, P);
    if (auto* s = MainThreadDispatcher::services()) {
      s->max().SetHasUserConsent(P);
      // The opposite of the consent flag: refusing personalised ads also sets "do not sell".
      s->max().SetDoNotSell(!P);
    }
  } catch (const std::exception& e) {
    SendErrorsEvent(std::string("ConsentCallBack : ") + e.what());
  }
  Print::Log({Print::gdpr, "GDPR Values That Has Been Sent Are", BoolText(G), BoolText(P)});
}

// --- ad revenue ---------------------------------------------------------------------------

namespace {
// The GameAnalytics ad event a full-screen format also sends; banners and app-open send none.
struct GAAd {
  sdk::GAAdAction action;
  sdk::GAAdType type;
};
constexpr GAAd kGAInterstitial{sdk::GAAdAction::Show, sdk::GAAdType::Interstitial};
// Used for rewarded interstitials as well as for rewarded video.
constexpr GAAd kGARewarded{sdk::GAAdAction::RewardReceived, sdk::GAAdType::RewardedVideo};

// One paid AdMob impression, whatever the format: Adjust, AppMetrica, GameAnalytics when the
// format has a placement, the in-house Firebase report, and the log line.
void AdmobRevenue(const sdk::AdValue& value, sdk::AppMetricaAdType type, const std::string& adUnitId,
                  const std::string& appmetricaPlacement, const GAAd* ga, const std::string& placement,
                  const char* line) {
  // AdMob gives the value in millionths of the currency unit: 2500 becomes 0.0025.
  double revenue = double(value.Value) / 1000000.0;
  AdjustEventScript::AdmobAdRevenue(revenue);
  // This placement is separate from the one GameAnalytics gets, because the rewarded interstitial
  // sends its placement only to the latter.
  AppmetricaEventScript::ReportAdRevenue(Revenue(revenue, type, adUnitId, "Admob_Native", appmetricaPlacement));
  // A null `ga` marks a format that sends no GameAnalytics event; its placement is then unused.
  if (ga) GameAnalyticsEventScript::AdEvent(ga->action, ga->type, "admob", placement);
  // There may be no ads object when a paid event arrives; only its in-house report is skipped
  // then.
  if (auto& c = CustomAdsScript::Instance) c->TaichiFirebaseAdmobEvent(value);
  PaidLine(line);
}

// One paid MAX impression, whatever the format; MAX also reports Firebase's own ad impression.
void MaxRevenue(const sdk::MaxAdInfo& info, const char* adjustFormat, sdk::AppMetricaAdType type, const GAAd* ga,
                const std::string& placement, const char* line) {
  // MAX revenue is passed on as it comes, without the division that AdMob values need.
  AdjustEventScript::MaxAdRevenue(info, adjustFormat);
  AppmetricaEventScript::ReportAdRevenue(
      Revenue(info.Revenue, type, info.AdUnitIdentifier, info.NetworkName, placement));
  if (ga) GameAnalyticsEventScript::AdEvent(ga->action, ga->type, "max", placement);
  // Sent on the MAX path only; AdmobRevenue has no such call.
  FirebaseAnalyticsEventsScript::AdImpression(info);
  if (auto& c = CustomAdsScript::Instance) c->TaichiFirebaseMaxEvent(info);
  PaidLine(line);
}

const std::string kNoPlacement;
}  // namespace

void AnalyticsManager::AppOpenAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId) {
  AdmobRevenue(value, sdk::AppMetricaAdType::Other, adUnitId, kNoPlacement, nullptr, kNoPlacement,
               "Admob AppOpen On Paid Event Sent");
}

void AnalyticsManager::BannerAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId) {
  AdmobRevenue(value, sdk::AppMetricaAdType::Banner, adUnitId, kNoPlacement, nullptr, kNoPlacement,
               "Admob Banner On Paid Event Sent");
}

void AnalyticsManager::SqaureBannerAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId) {
  AdmobRevenue(value, sdk::AppMetricaAdType::Mrec, adUnitId, kNoPlacement, nullptr, kNoPlacement,
               "Admob SqaureBanner On Paid Event Sent");
}

void AnalyticsManager::InterstitialAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId,
                                              const std::string& placement) {
  AdmobRevenue(value, sdk::AppMetricaAdType::Interstitial, adUnitId, placement, &kGAInterstitial, placement,
               "Admob Interstitial On Paid Event Sent");
}

void AnalyticsManager::RewardedAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId,
                                          const std::string& placement) {
  AdmobRevenue(value, sdk::AppMetricaAdType::Rewarded, adUnitId, placement, &kGARewarded, placement,
               "Admob Rewarded On Paid Event Sent");
}

// AppMetrica gets this format without its placement, as the other untyped formats.
void AnalyticsManager::RewardedInterstitialAdmobEvent(const sdk::AdValue& value, const std::string& adUnitId,
                                                      const std::string& placement) {
  // The rewarded event for GameAnalytics still carries the real placement.
  AdmobRevenue(value, sdk::AppMetricaAdType::Other, adUnitId, kNoPlacement, &kGARewarded, placement,
               "Admob RewardedInterstitial On Paid Event Sent");
}

void AnalyticsManager::AppOpenMaxEvent(const sdk::MaxAdInfo& info) {
  MaxRevenue(info, "AppOpen", sdk::AppMetricaAdType::Other, nullptr, kNoPlacement, "Max AppOpen On Paid Event Sent");
}

void AnalyticsManager::BannerMaxEvent(const sdk::MaxAdInfo& info) {
  MaxRevenue(info, "Banner", sdk::AppMetricaAdType::Banner, nullptr, kNoPlacement, "Max Banner On Paid Event Sent");
}

void AnalyticsManager::MrecMaxEvent(const sdk::MaxAdInfo& info) {
  // Adjust gets the game's own name for the format, while AppMetrica gets the Mrec type.
  MaxRevenue(info, "SqaureBanner", sdk::AppMetricaAdType::Mrec, nullptr, kNoPlacement, "Max Mrec On Paid Event Sent");
}

void AnalyticsManager::InterstitialMaxEvent(const sdk::MaxAdInfo& info, const std::string& placement) {
  MaxRevenue(info, "Interstitial", sdk::AppMetricaAdType::Interstitial, &kGAInterstitial, placement,
             "Max Interstitial On Paid Event Sent");
}

void AnalyticsManager::RewardedMaxEvent(const sdk::MaxAdInfo& info, const std::string& placement) {
  MaxRevenue(info, "Rewarded", sdk::AppMetricaAdType::Rewarded, &kGARewarded, placement,
             "Max Rewarded On Paid Event Sent");
}

// Adds one impression to the stored sum and reports the whole sum once it reaches
// CustomAdImpressionValue. If that were 0.01, a stored 0.008 plus 0.003 would report 0.011 and
// store 0, while 0.004 plus 0.003 would just store 0.007. Both reference parameters are outputs,
// left untouched when there is no store.
void AnalyticsManager::AccumulatedRevenueEvent(double revenue, double& custom_revenue,
                                               double& currentAccumulatedRevenue) {
  auto* prefs = MainThreadDispatcher::prefs();
  if (!prefs) return;
  // The sum is kept as text; a missing or unreadable value starts again from 0.
  currentAccumulatedRevenue = ParseInvariant(prefs->GetString(StoredKeys::RevenueAdd, "0"));
  custom_revenue = revenue;
  currentAccumulatedRevenue += revenue;
  if (currentAccumulatedRevenue >= CustomAdsScript::CustomAdImpressionValue) {
    FirebaseAnalyticsEventsScript::CustomAdImpression(currentAccumulatedRevenue);
    // Nothing is carried over, because the amount above the threshold was part of the report. The
    // output parameter keeps the reported sum.
    prefs->SetString(StoredKeys::RevenueAdd, "0");
  } else {
    prefs->SetString(StoredKeys::RevenueAdd, sdk::JsonNumber(currentAccumulatedRevenue));
  }
}

// --- Adjust events and diagnostics --------------------------------------------------------

void AnalyticsManager::TrackAdjustEvents(const std::string& Tokken) {
  AdjustEventScript::TrackEvent(Tokken);
  Print::Log({Print::analytics, "TokkenID", Tokken});
}

namespace {
using AdjustEventType = AnalyticsManager::AdjustEventType;
// These strings are sent to Adjust as the value of adjust_event_name, so changing one changes the
// data sent and not just a label.
constexpr engine::EnumName<AdjustEventType> kAdjustEventTypeNames[] = {
    {AdjustEventType::level_started, "level_started"}, {AdjustEventType::level_finish, "level_finish"},
    {AdjustEventType::ad_impression, "ad_impression"}, {AdjustEventType::asset_balance, "asset_balance"},
    {AdjustEventType::earn_asset, "earn_asset"},       {AdjustEventType::spend_asset, "spend_asset"},
};
const char* ToString(AdjustEventType t) { return engine::NameOf(kAdjustEventTypeNames, t, "level_started"); }
}  // namespace

void AnalyticsManager::AdjustGameEvents(const std::string& tokken, AdjustEventType type,
                                        const std::map<std::string, std::string>& values) {
  // The event name goes first, then the caller's values in the map's key order: earn_asset with
  // {"amount", "5"} sends adjust_event_name=earn_asset and amount=5. The caller should not use the
  // key adjust_event_name, as it would then appear twice.
  std::vector<std::pair<std::string, std::string>> params{{"adjust_event_name", ToString(type)}};
  for (auto& [k, v] : values) params.emplace_back(k, v);
  AdjustEventScript::TrackEvent(tokken, params);
  Print::Log({Print::analytics, "TokkenID", tokken});
}

void AnalyticsManager::PrintGAConfigValues() {
  // Checked first so that the settings are not fetched when nothing would be printed.
  if (!Print::IsEnabled()) return;
  auto* s = MainThreadDispatcher::services();
  if (!s) return;
  sdk::GASettings g = s->gameAnalytics().Settings();
  Print::Message({Print::analytics, "GA Platform: " + g.platform});
  Print::Message({Print::analytics, "GA Organization: " + g.organization});
  Print::Message({Print::analytics, "GA Studio: " + g.studio});
  Print::Message({Print::analytics, "GA GameName: " + g.gameName});
  Print::Message({Print::analytics, "GA Version: " + g.build});
}

}  // namespace BrivexMediation
