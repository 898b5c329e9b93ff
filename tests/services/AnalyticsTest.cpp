// What each analytics service receives for the game's moments.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/StoredKeys.h"
#include "services/analytics/AppmetricaEventScript.h"
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

// Fires the game's moments through the static calls of AnalyticsManager and CustomAdsScript and
// reads back, from the event log of the simulated services, what each service received. The
// fixture marks Firebase and GameAnalytics as ready, and single tests switch them off again to see
// what is held back. Level calls depend on order, since an end is reported for the level whose
// start was accepted. Consent and the running revenue sum live in the preferences, so those tests
// check the stored values as well as the events. The JSON builder is also tested alone, without a
// fixture.
class Analytics : public ::testing::Test {
 protected:
  Analytics() {
    // Both flags are static and outlive a test, so they are set again for each one. The member w
    // is already built when this body runs, which means nothing in its construction can overwrite
    // them.
    SDKManager::FirebaseInitialized = true;
    SDKManager::GameAnalyticsInitialization = true;
  }
  // Keeps only the reports with the given message name, so error reports, which go out under
  // "Extras", do not disturb the level and action lists. The JSON is returned as raw text, and
  // tests compare it byte for byte.
  std::vector<std::string> AppMetrica(const char* name = "GameData") {
    std::vector<std::string> out;
    for (auto& r : w.events().Find("appmetrica", "ReportEvent"))
      if (r.Text("message") == name) out.push_back(r.Text("json"));
    return out;
  }
  // Joins the status and the first progression field into one text, so a single comparison covers
  // both, as in "Start Start_Level_5_normal".
  std::vector<std::string> Progressions() {
    std::vector<std::string> out;
    for (auto& r : w.events().Find("gameanalytics", "NewProgressionEvent"))
      out.push_back(r.Text("status") + " " + r.Text("progression01"));
    return out;
  }
  services_test::ServicesWorld w;
};

TEST_F(Analytics, LevelFiveWonInNormalMode) {
  CustomAdsScript::SendLevel_Start(5, "normal");
  // The end call takes the mode but no level number. The 5 in the expected "Level_5":"Complete"
  // has to be remembered from the start call.
  CustomAdsScript::SendLevel_EndWin("normal");
  EXPECT_EQ(AppMetrica(), (std::vector<std::string>{R"({"normal":{"Level_5":"Start"}})",
                                                    R"({"normal":{"Level_5":"Complete"}})"}));
  EXPECT_EQ(Progressions(), (std::vector<std::string>{"Start Start_Level_5_normal", "Complete Win_Level_5_normal"}));
  auto fb = w.events().Find("firebase", "LogEvent");
  // One event for two calls: Firebase hears of the win, not of the start.
  ASSERT_EQ(fb.size(), 1u);
  EXPECT_EQ(fb[0].Text("name"), "Level_Finished");
  // Parsing both sides makes the comparison independent of spacing and key order.
  EXPECT_EQ(nlohmann::json::parse(fb[0].Arg("parameters")), nlohmann::json::parse(R"({"Complete":5})"));
}

// A sequence of level calls: 's' + number starts, 'w' wins, 'l' loses.
struct LatchCase {
  std::vector<std::string> calls;
  std::vector<std::string> appMetrica;
  std::vector<std::string> progressions;
  size_t firebaseEvents;
  friend std::ostream& operator<<(std::ostream& o, const LatchCase& c) {
    for (auto& s : c.calls) o << s << ' ';
    return o;
  }
};

// Takes the ready services and log helpers from Analytics and adds the parameter interface,
// because TestWithParam would bring in a second Test base.
class LevelLatch : public Analytics, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(LevelLatch, PairsEachStartWithAtMostOneEnd) {
  for (const std::string& c : GetParam().calls) {
    // The number is everything after the 's', so "s12" would start level 12.
    if (c[0] == 's') AnalyticsManager::SendLevelStart(std::stoi(c.substr(1)), "normal");
    if (c == "w") AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
    if (c == "l") AnalyticsManager::SendLevelEnd(MissionOverValue::lose, "normal");
  }
  EXPECT_EQ(AppMetrica(), GetParam().appMetrica);
  EXPECT_EQ(Progressions(), GetParam().progressions);
  EXPECT_EQ(w.events().Count("firebase", "LogEvent"), GetParam().firebaseEvents);
}

// In "s3 s4 w" the start of level 4 is dropped because level 3 is still open, and the win is
// reported for 3. "w l" has no open level and sends nothing at all. In "s1 w w s2 l" the first win
// closes level 1, the second finds nothing to end, and level 2 can then start normally. The
// Firebase count follows the wins alone: a loss adds 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelLatch,
    ::testing::Values(
        LatchCase{{"s2", "l"},
                  {R"({"normal":{"Level_2":"Start"}})", R"({"normal":{"Level_2":"Fail"}})"},
                  {"Start Start_Level_2_normal", "Fail Lose_Level_2_normal"},
                  0},
        LatchCase{{"s3", "s4", "w"},
                  {R"({"normal":{"Level_3":"Start"}})", R"({"normal":{"Level_3":"Complete"}})"},
                  {"Start Start_Level_3_normal", "Complete Win_Level_3_normal"},
                  1},
        LatchCase{{"w", "l"}, {}, {}, 0},
        LatchCase{{"s1", "w", "w", "s2", "l"},
                  {R"({"normal":{"Level_1":"Start"}})", R"({"normal":{"Level_1":"Complete"}})",
                   R"({"normal":{"Level_2":"Start"}})", R"({"normal":{"Level_2":"Fail"}})"},
                  {"Start Start_Level_1_normal", "Complete Win_Level_1_normal", "Start Start_Level_2_normal",
                   "Fail Lose_Level_2_normal"},
                  1}));

TEST_F(Analytics, ServicesThatAreNotReadyAreSkippedWhileAppMetricaStillHearsEverything) {
  SDKManager::FirebaseInitialized = false;
  SDKManager::GameAnalyticsInitialization = false;
  AnalyticsManager::SendLevelStart(7, "normal");
  AnalyticsManager::SendLevelEnd(MissionOverValue::Win, "normal");
  AnalyticsManager::GameStartEvent();
  // The two entries are the level's start and win. GameStartEvent adds none under "GameData".
  EXPECT_EQ(AppMetrica().size(), 2u);
  EXPECT_EQ(w.events().Count("gameanalytics"), 0u);
  EXPECT_EQ(w.events().Count("firebase"), 0u);
}

TEST_F(Analytics, ActionListsKeepTheirOrderBehindTheLevelPrefix) {
  // The last text becomes the value and the ones before it become nested keys, below the mode and
  // "Level_12". Swapping two actions would therefore change the structure, not just the order.
  CustomAdsScript::SendLevelActions("normal", "12", {"PauseDialogue", "ResumeButton"});
  CustomAdsScript::SendActions({"WinScreen_Filler", "CloseButton"});
  // An empty list must send nothing, which is why two reports are expected from three calls.
  CustomAdsScript::SendActions({});
  EXPECT_EQ(AppMetrica(), (std::vector<std::string>{R"({"normal":{"Level_12":{"PauseDialogue":"ResumeButton"}}})",
                                                    R"({"WinScreen_Filler":"CloseButton"})"}));
}

TEST_F(Analytics, AnErrorGoesToGameAnalyticsAndAppMetrica) {
  AnalyticsManager::SendErrorsEvent("Error On ShowMediationAd: boom");
  auto ga = w.events().Find("gameanalytics", "NewErrorEvent");
  ASSERT_EQ(ga.size(), 1u);
  EXPECT_EQ(ga[0].Text("severity"), "Critical");
  // The prefix is joined to the message without a separator. AppMetrica gets the same prefix as a
  // JSON key instead, with the message as its value.
  EXPECT_EQ(ga[0].Text("message"), "all_try_catch_errosError On ShowMediationAd: boom");
  EXPECT_EQ(AppMetrica("Extras"), (std::vector<std::string>{R"({"all_try_catch_erros":"Error On ShowMediationAd: boom"})"}));
}

// --- AppMetrica's JSON --------------------------------------------------------------------

class AppMetricaTexts : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(AppMetricaTexts, EveryValueParsesAndNestsTheTexts) {
  const auto& texts = GetParam();
  std::string json = AppmetricaEventScript::BuildJson(texts);
  auto j = nlohmann::json::parse(json);  // throws on a broken value
  // Writing the bound as i + 1 < size stops before the last text, which is the value and not a
  // key. It also avoids the wrap-around that size() - 1 would give for an empty list.
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j.size(), 1u);
    ASSERT_TRUE(j.contains(texts[i])) << json;
    // Steps one level down. The assignment takes its argument by value, so the child is copied
    // before the object that holds it is replaced.
    j = j[texts[i]];
  }
  EXPECT_EQ(j.get<std::string>(), texts.back());
}

// The rows aim at what breaks hand-made JSON: quotes, backslashes, tabs, line breaks and a control
// character, in keys as well as in values. The pair of empty texts must still give an object with
// an empty key. Every list has at least one text, as the test reads texts.back().
INSTANTIATE_TEST_SUITE_P(Cases, AppMetricaTexts,
                         ::testing::Values(std::vector<std::string>{"only"},
                                           std::vector<std::string>{"shop", "Skin", "3", "Bought"},
                                           std::vector<std::string>{"say \"hi\"", "back\\slash"},
                                           std::vector<std::string>{"tab\there", "line\nbreak", "\x01"},
                                           std::vector<std::string>{"", ""},
                                           std::vector<std::string>{"Shop Item On Reward : Bow \"Gold\" 2"}));

TEST(AppMetricaJson, PlainTextsGiveExactlyTheNestedBytes) {
  EXPECT_EQ(AppmetricaEventScript::BuildJson({"normal", "Level_5", "Start"}), R"({"normal":{"Level_5":"Start"}})");
  // With a single text there is nothing to nest, so the result is a bare JSON string and not an
  // object.
  EXPECT_EQ(AppmetricaEventScript::BuildJson({"PlayButton"}), R"("PlayButton")");
  // No texts give an empty result, which is not valid JSON. A caller has to leave out the report
  // in that case.
  EXPECT_EQ(AppmetricaEventScript::BuildJson({}), "");
}

TEST_F(Analytics, EveryAppMetricaValueInTheLogParsesEvenWithQuotes) {
  AnalyticsManager::SendActions({"shop", "Bow \"Elven\"", "C:\\path"});
  AnalyticsManager::SendErrorsEvent("bad \"value\" \\ here");
  AnalyticsManager::SendLevelStart(1, "nor\"mal");
  // Looks at all AppMetrica reports whatever their name, so the error sent under "Extras" is
  // parsed along with the actions and the level start.
  for (auto& r : w.events().Find("appmetrica", "ReportEvent"))
    EXPECT_NO_THROW(nlohmann::json::parse(r.Text("json"))) << r.line;
}

// --- consent ------------------------------------------------------------------------------

TEST_F(Analytics, FirstRunConsentGrantsEverythingOutsideTheRegion) {
  // Nothing has been stored yet, so this shows the defaults: outside the region and personalised.
  AnalyticsManager::ConsentCallBack();
  auto adjust = w.events().Find("adjust", "TrackThirdPartySharing");
  ASSERT_EQ(adjust.size(), 1u);
  // The order of the three options matters, because JSON arrays compare element by element while
  // the keys inside an object may come in any order.
  EXPECT_EQ(nlohmann::json::parse(adjust[0].args),
            nlohmann::json::parse(R"({"enabled":null,"granularOptions":[
              {"partner":"google_dma","key":"eea","value":"0"},
              {"partner":"google_dma","key":"ad_personalization","value":"1"},
              {"partner":"google_dma","key":"ad_user_data","value":"1"}]})"));
  auto fb = w.events().Find("firebase", "SetConsent");
  ASSERT_EQ(fb.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(fb[0].args),
            nlohmann::json::parse(R"({"AnalyticsStorage":"Granted","AdStorage":"Granted","AdUserData":"Granted","AdPersonalization":"Granted"})"));
  EXPECT_EQ(w.events().Find("max", "SetHasUserConsent")[0].Arg("value"), "true");
  // Do-not-sell is the reverse of consent: consent "true" goes with "false" here, and a refusal
  // turns it to "true".
  EXPECT_EQ(w.events().Find("max", "SetDoNotSell")[0].Arg("value"), "false");
}

TEST_F(Analytics, StoredConsentOfARegionWithoutPersonalisationDeniesIt) {
  AnalyticsManager::SetConsentParameters(true, false);
  // Both facts are stored as 0 or 1. The default of -1 keeps a missing key apart from a stored 0.
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::ISGDPRAPPLIES, -1), 1);
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::ISPERSONALIZEDADS, -1), 0);
  AnalyticsManager::ConsentCallBack();
  // The options are read by position: 0 is "eea", 1 is "ad_personalization" and 2 is
  // "ad_user_data".
  auto opts = nlohmann::json::parse(w.events().Find("adjust", "TrackThirdPartySharing")[0].args)["granularOptions"];
  EXPECT_EQ(opts[0]["value"], "1");
  EXPECT_EQ(opts[1]["value"], "0");
  EXPECT_EQ(opts[2]["value"], "0");
  // Refusing personalisation also denies Firebase's ad storage, not just the personalisation
  // entry.
  EXPECT_EQ(w.events().Find("firebase", "SetConsent")[0].Text("AdStorage"), "Denied");
  EXPECT_EQ(w.events().Find("max", "SetDoNotSell")[0].Arg("value"), "true");
}

// --- revenue ------------------------------------------------------------------------------

struct RevenueCase {
  std::vector<double> revenues;
  std::vector<std::string> stored;  // "revenue_add" after each
  std::vector<double> events;       // values of "custom_ad_impression"
  friend std::ostream& operator<<(std::ostream& o, const RevenueCase& c) {
    for (double r : c.revenues) o << r << ' ';
    return o;
  }
};

class AccumulatedRevenue : public Analytics, public ::testing::WithParamInterface<RevenueCase> {};

TEST_P(AccumulatedRevenue, CrossingTheThresholdSendsTheSumAndStartsAgain) {
  SDKManager::FirebaseInitialized = false;  // the revenue event does not wait for the fetch
  std::vector<std::string> stored;
  for (double r : GetParam().revenues) {
    AnalyticsManager::InterstitialMaxEvent({"unit-1", "INTER", "AppLovin", "RandomAds", r}, "RandomAds");
    // Read after each ad, so the list shows the sum growing and being reset. The placeholder makes
    // a key that was not written visible.
    stored.push_back(w.h.prefs().GetString(StoredKeys::RevenueAdd, "<absent>"));
  }
  EXPECT_EQ(stored, GetParam().stored);
  std::vector<double> events;
  for (auto& e : w.events().Find("firebase", "LogEvent")) {
    // With Firebase marked as not ready, the ad_impression event is held back. Any other name here
    // means that gate no longer works.
    ASSERT_EQ(e.Text("name"), "custom_ad_impression");
    auto p = nlohmann::json::parse(e.Arg("parameters"));
    EXPECT_EQ(p["currency"], "USD");
    events.push_back(p["value"].get<double>());
  }
  EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccumulatedRevenue,
    ::testing::Values(RevenueCase{{0.1, 0.1}, {"0.1", "0"}, {0.2}},
                      RevenueCase{{0.05, 0.05, 0.05}, {"0.05", "0.1", "0.15000000000000002"}, {}},
                      RevenueCase{{0.05, 0.05, 0.05, 0.05}, {"0.05", "0.1", "0.15000000000000002", "0"}, {0.2}},
                      RevenueCase{{0.2, 0.01}, {"0", "0.01"}, {0.2}}));

TEST_F(Analytics, AStoredRevenueThatDoesNotParseCountsAsZero) {
  w.h.prefs().SetString(StoredKeys::RevenueAdd, "0,1");
  AnalyticsManager::BannerMaxEvent({"b", "BANNER", "Net", "", 0.01});
  // The unreadable "0,1" is replaced by 0 + 0.01, so a bad stored text lasts only until the next
  // ad revenue.
  EXPECT_EQ(w.h.prefs().GetString(StoredKeys::RevenueAdd), "0.01");
}

TEST_F(Analytics, AnAdmobRevenueIsCountedInSinglePrecision) {
  AnalyticsManager::InterstitialAdmobEvent({100000, "USD", 0}, "ca-app-pub-1/2", "OnHomeButton");
  // AdMob counts in millionths, so 100000 is 0.1. As a float that is 0.10000000149011612 once
  // widened, and the stored text shows these digits, while Adjust is expected to get plain 0.1.
  EXPECT_EQ(w.h.prefs().GetString(StoredKeys::RevenueAdd), "0.10000000149011612");
  auto adjust = w.events().Find("adjust", "TrackAdRevenue");
  ASSERT_EQ(adjust.size(), 1u);
  EXPECT_EQ(adjust[0].Arg("revenue"), "0.1");
  EXPECT_EQ(adjust[0].Text("source"), "admob_sdk");
  auto am = w.events().Find("appmetrica", "ReportAdRevenue")[0];
  EXPECT_EQ(am.Text("adType"), "Interstitial");
  EXPECT_EQ(am.Text("adNetwork"), "Admob_Native");
  EXPECT_EQ(am.Text("adPlacementName"), "OnHomeButton");
  auto ga = w.events().Find("gameanalytics", "NewAdEvent")[0];
  EXPECT_EQ(ga.Text("adAction") + " " + ga.Text("adType") + " " + ga.Text("adSdkName") + " " + ga.Text("adPlacement"),
            "Show Interstitial admob OnHomeButton");
  // The sum of about 0.1 is also below the threshold, so no custom_ad_impression appears either,
  // although Firebase is ready.
  EXPECT_EQ(w.events().Count("firebase", "LogEvent"), 0u);  // no ad_impression for AdMob
}

TEST_F(Analytics, AMaxRevenueReachesEveryServiceWithItsUnitAndNetwork) {
  AnalyticsManager::RewardedMaxEvent({"rew-9", "REWARDED", "Unity", "Win Claim Reward", 0.02}, "Win Claim Reward");
  auto adjust = w.events().Find("adjust", "TrackAdRevenue")[0];
  EXPECT_EQ(adjust.Text("source"), "applovin_max_sdk");
  EXPECT_EQ(adjust.Text("adRevenueNetwork"), "Unity");
  // Adjust gets the unit with its format in front, "Rewarded_" + "rew-9", while Firebase gets the
  // bare "rew-9" and the format in a field of its own.
  EXPECT_EQ(adjust.Text("adRevenueUnit"), "Rewarded_rew-9");
  auto fb = w.events().Find("firebase", "LogEvent")[0];
  EXPECT_EQ(fb.Text("name"), "ad_impression");
  EXPECT_EQ(nlohmann::json::parse(fb.Arg("parameters")),
            nlohmann::json::parse(R"({"ad_platform":"AppLovin","ad_source":"Unity","ad_unit_name":"rew-9",
                                      "ad_format":"REWARDED","value":0.02,"currency":"USD"})"));
  auto ga = w.events().Find("gameanalytics", "NewAdEvent")[0];
  // A rewarded ad is reported as RewardReceived, where an interstitial is reported as Show.
  EXPECT_EQ(ga.Text("adAction") + " " + ga.Text("adSdkName"), "RewardReceived max");
}

}  // namespace
