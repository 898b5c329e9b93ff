// The remote values: registration, the fetch outcomes, what the holders read back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/StoredKeys.h"
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

// Follows the remote values from registration through the fetch to the fields of SDKManager and
// the ads script. ServerWith() puts the simulated server's answers into a configuration; a world
// built on it is started and run in simulated time, then fields, events and log lines are
// compared. SDKManager::FirebaseInitialized marks a successful fetch as applied, so success cases
// wait for it, while failure cases run for a fixed time. Worlds do not share stored settings, so a
// test about a later launch copies them across by hand.
sdk::ServicesConfig ServerWith(std::vector<sdk::ServerValue> values) {
  sdk::ServicesConfig c;
  c.serverValues = std::move(values);
  return c;
}

// The answers are text, as the server sends them, and differ from the built-in values the other
// tests expect: AdTime is 30 here and 20 built in. StartAdTime and ShowGetItem are left out on
// purpose of the checks below, which expect both to stay at -1.
const std::vector<sdk::ServerValue> kServer = {
    {"AdTime", "30"},        {"RateUsLevel", "7"},    {"AdShowAfterLvl", "2"}, {"Reviewbool", "true"},
    {"DirectInGame", "3"},   {"RandomsAdsTimer", "60"}, {"CustomAdImpressionValue", "0.3"},
    {"ShowInternetDialogue", "true"}, {"loadingScreenDelay", "true"}};

TEST(RemoteValues, RegistersTheGameKeysFirstThenTheServiceKeysWithTheirBuiltInValues) {
  services_test::ServicesWorld w;
  w.Start();
  // The keys are collected in list order and compared as a vector, so moving a registration fails
  // the test as surely as dropping one.
  std::vector<std::string> keys;
  for (auto& [k, v] : w.remote->RemoteConfigValues) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"DirectInGame", "AdOnNextBtn", "ShowExtraAds", "M_LevelOrder",
                                            "AdShowAfterLvl", "ShowGetItem", "RateUsLevel", "OnLevelCompleteAd",
                                            "NewFooter", "CustomAdImpressionValue", "loadingScreenDelay",
                                            "Reviewbool", "ShowVerbose", "StartAdTime", "AdTime", "RandomsAdsTimer",
                                            "AdsLoadingStrategy", "AdmobInterOnStart", "RewardedInterTimer",
                                            "ShowInternetDialogue", "EnableMaxApplicationAds"}));
  w.h.RunSeconds(0.5);
  auto defaults = w.events().Find("firebase", "SetDefaultsAsync");
  ASSERT_EQ(defaults.size(), 1u);
  auto d = nlohmann::json::parse(defaults[0].Arg("defaults"));
  EXPECT_EQ(d["AdTime"], "20");
  EXPECT_EQ(d["StartAdTime"], "-1");
  EXPECT_EQ(d["AdShowAfterLvl"], "5");
  EXPECT_EQ(d["ShowGetItem"], "-1");
  // This is 0.15 held as a float and then widened to double, so the extra digits belong to the
  // expected text.
  EXPECT_EQ(d["CustomAdImpressionValue"], "0.15000000596046448");
  EXPECT_EQ(d["Reviewbool"], "false");
}

TEST(RemoteValues, ASuccessfulFetchAppliesTheServerValuesAndKeepsTheRest) {
  services_test::ServicesWorld w(ServerWith(kServer));
  w.Start();
  ASSERT_TRUE(w.h.RunUntil([] { return bool(SDKManager::FirebaseInitialized); }, 5));
  EXPECT_EQ(w.sdkManager->AD_TIME, 30);
  EXPECT_TRUE(w.sdkManager->REVIEW_BOOL);
  EXPECT_EQ(w.sdkManager->RANDOM_ADS_TIMER, 60);
  EXPECT_EQ(w.sdkManager->START_AD_TIME, -1);
  EXPECT_EQ(w.ads->RATE_US_LEVEL, 7);
  EXPECT_EQ(w.ads->AD_SHOW_AFTER_LEVEL, 2);
  EXPECT_EQ(w.ads->DIRECT_IN_GAME, 3);
  EXPECT_EQ(w.ads->SHOW_GET_ITEM, -1);
  EXPECT_TRUE(w.ads->loadingScreenDelay);
  // The comparison is exact: 0.3 that had passed through a float would not equal the double 0.3.
  EXPECT_EQ(CustomAdsScript::CustomAdImpressionValue, 0.3);
  EXPECT_EQ(w.ads->GetKey("AdTime").DoubleValue(), 30);
  // The printout's copy holds what was read back.
  for (auto& [k, v] : w.remote->RemoteConfigValues)
    if (k == "AdTime") {
      EXPECT_EQ(RemoteValuesScript::ValueText(v), "30");
    }
}

// One way for the fetch to go wrong, with the traces it should leave. An empty logLine skips the
// log check; it does not assert silence.
struct FailedFetch {
  const char* dependencies;
  const char* outcome;
  const char* reason;
  const char* logLine;  // "" when none
  bool errorEvent;
  friend std::ostream& operator<<(std::ostream& o, const FailedFetch& c) {
    return o << c.dependencies << " " << c.outcome << " " << c.reason;
  }
};

class RemoteFetchFails : public ::testing::TestWithParam<FailedFetch> {};

TEST_P(RemoteFetchFails, TheLaunchRunsOnEveryBuiltInValue) {
  // The server does hold other values in these cases, so finding the built-in ones proves that
  // nothing was applied.
  sdk::ServicesConfig c = ServerWith(kServer);
  c.dependencyStatus = GetParam().dependencies;
  c.fetchOutcome = GetParam().outcome;
  c.fetchFailureReason = GetParam().reason;
  c.throttledForSeconds = 10;
  services_test::ServicesWorld w(c);
  w.h.prefs().SetInt(StoredKeys::InTestingMode, 1);  // an earlier launch's testing build
  // Start() stores this flag as the testing mode. The log lines checked below are written only in
  // testing mode or with the verbose switch on.
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  // Eight seconds outlast the whole start-up sequence, so the values are read after every step has
  // had its turn.
  w.h.RunSeconds(8);
  EXPECT_FALSE(SDKManager::FirebaseInitialized);
  EXPECT_EQ(w.sdkManager->AD_TIME, 20);
  EXPECT_FALSE(w.sdkManager->REVIEW_BOOL);
  EXPECT_EQ(w.sdkManager->RANDOM_ADS_TIMER, -1);
  EXPECT_EQ(w.ads->RATE_US_LEVEL, 4);
  EXPECT_EQ(w.ads->AD_SHOW_AFTER_LEVEL, 5);
  EXPECT_EQ(w.ads->DIRECT_IN_GAME, 0);
  EXPECT_FALSE(w.ads->loadingScreenDelay);
  EXPECT_EQ(CustomAdsScript::CustomAdImpressionValue, 0.15000000596046448);
  EXPECT_FALSE(w.sdkManager->ShowInternetDialogue());
  if (*GetParam().logLine) {
    EXPECT_TRUE(w.h.LogContains(GetParam().logLine)) << GetParam().logLine;
  }
  // GameAnalytics is not started yet when the dependency check answers; AppMetrica hears it.
  bool error = false;
  // Other reports go to the same service during start-up, so the loop looks for one exact match
  // among them. The expected text ends with the dependency status of the case.
  for (auto& r : w.events().Find("appmetrica", "ReportEvent"))
    error = error || r.Text("json") == std::string(R"({"all_try_catch_erros":"ConfigFireBase : Could not resolve all Firebase dependencies: )") +
                                           GetParam().dependencies + "\"}";
  EXPECT_EQ(error, GetParam().errorEvent);
  EXPECT_EQ(w.events().Count("firebase", "ActivateAsync"), 0u);
}

// The first row stops at the dependency check, so its "success" outcome never comes into play, and
// it is the one row with an error event. The other four pass that check and fail in the fetch
// itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteFetchFails,
    ::testing::Values(FailedFetch{"UnavailableMissing", "success", "Error", "", true},
                      FailedFetch{"Available", "failure", "Error", "FirebaseTag : Fetch failed for unknown reason", false},
                      FailedFetch{"Available", "failure", "Throttled", "FirebaseTag : Fetch throttled until 11.", false},
                      FailedFetch{"Available", "failure", "Invalid", "", false},
                      FailedFetch{"Available", "pending", "Error", "FirebaseTag : Latest Fetch call still pending.", false}));

TEST(RemoteValues, WithoutDependenciesNothingIsRegisteredOrFetched) {
  sdk::ServicesConfig c;
  c.dependencyStatus = "UnavailableUpdating";
  services_test::ServicesWorld w(c);
  w.Start();
  w.h.RunSeconds(3);
  EXPECT_EQ(w.events().Count("firebase", "SetDefaultsAsync"), 0u);
  EXPECT_EQ(w.events().Count("firebase", "FetchAsync"), 0u);
  EXPECT_EQ(w.remote->app, nullptr);
}

TEST(RemoteValues, TheInternetDialogueSwitchIsStoredForTheNextLaunch) {
  // Declared outside the block so that it outlives the first world and can carry its settings to
  // the second.
  storage::MemorySettingsStore kept;
  {
    services_test::ServicesWorld first(ServerWith({{"ShowInternetDialogue", "true"}}));
    first.Start();
    ASSERT_TRUE(first.h.RunUntil([] { return bool(SDKManager::FirebaseInitialized); }, 5));
    EXPECT_EQ(first.h.prefs().GetInt(StoredKeys::InternetDialogueValue, -1), 1);
    for (auto& e : first.h.prefs().List()) kept.Write(e);
  }
  sdk::ServicesConfig offline;
  // With the fetch failing, a true value in the second launch can come only from the copied
  // settings.
  offline.fetchOutcome = "failure";
  services_test::ServicesWorld second(offline);
  for (auto& e : kept.List()) second.h.prefs().Write(e);
  EXPECT_TRUE(second.sdkManager->ShowInternetDialogue());  // before any fetch
  second.Start();
  second.h.RunSeconds(8);
  EXPECT_TRUE(second.sdkManager->ShowInternetDialogue());
  // The stored choice also replaces the built-in default: the key is registered as true, although
  // a fresh installation starts with false.
  auto d = nlohmann::json::parse(second.events().Find("firebase", "SetDefaultsAsync")[0].Arg("defaults"));
  EXPECT_EQ(d["ShowInternetDialogue"], "true");
}

TEST(RemoteValues, AKeyRegisteredTwiceKeepsItsFirstValue) {
  services_test::ServicesWorld w;
  // Start() is not called, so the list holds just what the test adds: one entry, then a duplicate
  // and a new one, which leaves two.
  w.remote->AddRemotevalues({{"AdTime", 20.0}});
  w.remote->AddRemotevalues({{"AdTime", 99.0}, {"Other", true}});
  ASSERT_EQ(w.remote->RemoteConfigValues.size(), 2u);
  EXPECT_EQ(RemoteValuesScript::ValueText(w.remote->RemoteConfigValues[0].second), "20");
  EXPECT_TRUE(w.h.LogContains("remote value 'AdTime' is registered twice"));
}

TEST(RemoteValues, TheDefaultsAndFetchedValuesArePrintedInTestingMode) {
  // A successful fetch without this value would switch the log off, and the fetched values could
  // not be found in it.
  services_test::ServicesWorld w(ServerWith({{"ShowVerbose", "true"}}));
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  ASSERT_TRUE(w.h.RunUntil([] { return bool(SDKManager::FirebaseInitialized); }, 5));
  // 21 is the number of keys in the registration list of the first test, so a new key changes this
  // line too.
  EXPECT_TRUE(w.h.LogContains("FirebaseTag : Default Values Are Set : 21"));
  EXPECT_TRUE(w.h.LogContains("FirebaseTag : CustomAdImpressionValue : 0.15000000596046448"));
  EXPECT_TRUE(w.h.LogContains("FirebaseTag : " + std::string(64, '-')));
  EXPECT_TRUE(w.h.LogContains("FirebaseTag : ShowVerbose : true"));
  EXPECT_TRUE(w.h.engine().log().enabled);  // the server switched verbose on
  EXPECT_EQ(w.events().Find("adjust", "SetLogLevel")[0].Text("logLevel"), "Verbose");
}

}  // namespace
