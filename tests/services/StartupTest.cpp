// The start-up sequence: stored launch settings, the one-second steps, the release of the
// first screen, the device-facts report and the verbose switch.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "core/StoredKeys.h"
#include "services/startup/LoadingScript.h"
#include "services/startup/Print.h"

#include <algorithm>
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

// Runs the start-up sequence in simulated time and checks it through recorded service events, log
// lines, stored settings and the static flags of SDKManager. Start() stores the launch settings at
// once, then the steps follow about a second apart, the first screen is released, and the device
// report goes out last. Tests therefore differ mainly in how long they run before looking. Phone()
// gives a device with fixed facts and a chosen memory size, Report() turns the device report into
// a map, and FakeAdsSteps stands in for the ads layer where its calls matter.
device::DeviceProfile Phone(int memoryMB) {
  device::DeviceProfile p;
  p.systemMemoryMB = memoryMB;
  p.graphicsMemoryMB = 2048;
  p.processorType = "ARMv8";
  p.processorFrequencyMHz = 1800;
  p.processorCount = 4;
  p.installerName = "com.android.vending";
  return p;
}

// The device-facts report as (group, name) -> the texts after them.
std::map<std::string, std::vector<std::string>> Report(sdk::EventLog& log) {
  // Each report is a chain of single-key objects ending in a string, flattened here into a list.
  // {"DeviceConfigs":{"Memory":"2GB"}} gives three texts, stored as "DeviceConfigs/Memory" ->
  // {"2GB"}. The processor's frequency row gives six, stored as
  // "DeviceConfigs/Processor/Frequency" -> {"ARMv8", "Stats", "Frequency", "1800"}. A row of two
  // texts, such as InternetStatus, has an empty name after the slash.
  std::map<std::string, std::vector<std::string>> out;
  for (auto& r : log.Find("appmetrica", "ReportEvent")) {
    if (r.Text("message") != "PluginConfigurations") continue;
    std::vector<std::string> texts;
    auto j = nlohmann::json::parse(r.Text("json"));
    while (j.is_object()) {
      texts.push_back(j.begin().key());
      // The child is copied before j is replaced, because j owns the object the child lives in.
      j = nlohmann::json(j.begin().value());
    }
    texts.push_back(j.get<std::string>());
    std::string key = texts[0] + "/" + (texts.size() > 2 ? texts[1] : "");
    if (texts.size() > 3) key += "/" + texts[4];  // the processor's Frequency and Count rows
    out[key] = std::vector<std::string>(texts.begin() + (texts.size() > 2 ? 2 : 1), texts.end());
  }
  return out;
}

TEST(Startup, TheFirstLaunchRunsWithLaunchCountOneAndStoresTestingMode) {
  services_test::ServicesWorld w;
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  // No frame has run yet, so the counter and the testing mode are written by Start() itself. With
  // nothing stored, the count begins at 1.
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::SeasionNumber, -1), 1);
  EXPECT_EQ(SDKManager::SeassionNumber(), 1);
  EXPECT_EQ(w.ads->SeassionNumber(), 1.0f);
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::InTestingMode, -1), 1);
  EXPECT_TRUE(SDKManager::InTestingMode());
}

TEST(Startup, ALaterLaunchCountsOnAndRewritesTestingMode) {
  services_test::ServicesWorld w;
  w.h.prefs().SetInt(StoredKeys::SeasionNumber, 4);
  // tempInTestingMode is left unset in this world, so the 1 stored by the earlier launch has to be
  // overwritten with 0.
  w.h.prefs().SetInt(StoredKeys::InTestingMode, 1);
  w.Start();
  EXPECT_EQ(SDKManager::SeassionNumber(), 5);
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::InTestingMode, -1), 0);
}

TEST(Startup, ServicesStartOneSecondApartAndReleaseTheFirstScreen) {
  services_test::ServicesWorld w;
  w.Start();
  // Gives the time of the first matching event, or -1 if there is none. That lies outside all the
  // tolerances below, so a missing event fails the check instead of passing as time zero.
  auto at = [&](const char* service, const char* op) {
    auto r = w.events().Find(service, op);
    return r.empty() ? -1.0 : r[0].t;
  };
  EXPECT_FALSE(w.ads->PluginReady());
  ASSERT_TRUE(w.h.RunUntil([&] { return w.ads->PluginReady(); }, 10));
  double ready = w.h.time().time;
  EXPECT_NEAR(at("firebase", "CheckAndFixDependenciesAsync"), 0.0, 0.02);
  EXPECT_NEAR(at("consent", "Update"), 1.0, 0.05);
  EXPECT_NEAR(at("gameanalytics", "Initialize"), 3.0, 0.05);
  EXPECT_NEAR(at("adjust", "InitSdk"), 5.0, 0.05);
  EXPECT_NEAR(ready, 6.5, 0.1);  // six steps, then half a second before the start-up ad step
  EXPECT_TRUE(SDKManager::AllSDKInitialized);
  EXPECT_TRUE(SDKManager::GameAnalyticsInitialization);
  EXPECT_TRUE(SDKManager::AdjustInitialization);
  EXPECT_FALSE(SDKManager::AdmobIsInitialized);  // no ads layer yet
  EXPECT_TRUE(InternetChecker::StartCheckingInternetConnection);
  EXPECT_EQ(w.events().Find("adjust", "InitSdk")[0].Text("environment"), "Production");
  // The world was built from a default configuration, so another default one holds the same token.
  EXPECT_EQ(w.events().Find("adjust", "InitSdk")[0].Text("appToken"), sdk::ServicesConfig{}.adjustAppToken);
  // The report follows the final half second of real time.
  EXPECT_FALSE(SDKManager::PluginConfigValuesSent);
  // Slightly more than the half second of the last wait, so the flag has to change within this
  // run.
  w.h.RunSeconds(0.6);
  EXPECT_TRUE(SDKManager::PluginConfigValuesSent);
  EXPECT_EQ(w.h.engine().errorCount(), 0);
}

TEST(Startup, TestingModeStartsAdjustInTheSandbox) {
  sdk::ServicesConfig c;
  c.fetchOutcome = "failure";  // a fetch would switch the log off before the Adjust step
  services_test::ServicesWorld w(c);
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  // The Adjust step comes at about five seconds, so its event and its log line both exist by now.
  w.h.RunSeconds(7);
  EXPECT_EQ(w.events().Find("adjust", "InitSdk")[0].Text("environment"), "Sandbox");
  EXPECT_TRUE(w.h.LogContains("SDK Initialization : Adjust Environment : Sandbox"));
}

// A memory size with the two texts the report should hold for it. The values are strings, since
// the report sends "True" and "False" as text.
struct MemoryCase {
  int memoryMB;
  const char* below2GB;
  const char* memory;
  friend std::ostream& operator<<(std::ostream& o, const MemoryCase& c) { return o << c.memoryMB << " MB"; }
};

class DeviceFactsReport : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(DeviceFactsReport, ReportsMemoryInWholeGigabytes) {
  services_test::ServicesWorld w({}, Phone(GetParam().memoryMB));
  w.Start();
  w.h.RunSeconds(8);
  auto report = Report(w.events());
  EXPECT_EQ(report["DeviceConfigs/IsBelow2GBRam"], std::vector<std::string>{GetParam().below2GB});
  EXPECT_EQ(report["DeviceConfigs/Memory"], std::vector<std::string>{GetParam().memory});
  // Graphics memory is 2048 MB in every case, so this row must not move with the system memory.
  EXPECT_EQ(report["DeviceConfigs/GraphicsMemory"], std::vector<std::string>{"2GB"});
}

// Megabytes are divided by 1024 and rounded down: 3000 gives 2 and 2047 gives 1. The flag goes by
// that whole number and is still "True" at 2, so 3000 MB counts as below while 3072 MB, exactly 3,
// does not.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceFactsReport,
                         ::testing::Values(MemoryCase{3000, "True", "2GB"}, MemoryCase{3072, "False", "3GB"},
                                           MemoryCase{2047, "True", "1GB"}, MemoryCase{1024, "True", "1GB"}));

TEST(DeviceFactsReport, SendsEveryEntryInOrderOnce) {
  services_test::ServicesWorld w({}, Phone(4096));
  w.Start();
  w.h.RunSeconds(8);
  std::vector<std::string> json;
  for (auto& r : w.events().Find("appmetrica", "ReportEvent"))
    if (r.Text("message") == "PluginConfigurations") json.push_back(r.Text("json"));
  // An assertion, not an expectation, because the fixed positions read below need all 16 entries.
  ASSERT_EQ(json.size(), 16u);
  EXPECT_EQ(json[0], R"({"ApplicationInsights":{"InstallerName":"com.android.vending"}})");
  EXPECT_EQ(json[7], R"({"DeviceConfigs":{"Processor":{"ARMv8":{"Stats":{"Frequency":"1800"}}}}})");
  EXPECT_EQ(json[9], R"({"InternetStatus":"ReachableViaLocalAreaNetwork"})");
  EXPECT_EQ(json[10], R"({"GDPRStatus":{"ISGDPRAPPLIES":"True"}})");  // the form's answers
  EXPECT_EQ(json[11], R"({"GDPRStatus":{"ISPERSONALIZEDADS":"True"}})");
  // This world has no ads layer attached, so Admob is reported as not started although the
  // sequence finished.
  EXPECT_EQ(json[12], R"({"PluginInitialization":{"Admob":"False"}})");
  EXPECT_EQ(json[14], R"({"PluginInitialization":{"Firebase":"True"}})");
  EXPECT_EQ(json[15], R"({"PluginInitialization":{"Adjust":"True"}})");
  w.sdkManager->PluginConfigsSendEvent();  // at most once per launch
  // Gives a repeated report time to be sent; the total must still be 16.
  w.h.RunSeconds(1);
  size_t again = 0;
  for (auto& r : w.events().Find("appmetrica", "ReportEvent")) again += r.Text("message") == "PluginConfigurations";
  EXPECT_EQ(again, 16u);
}

TEST(Startup, TheVerboseSwitchOffAfterAFetchSilencesTheLogEvenInTestingMode) {
  services_test::ServicesWorld w;
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  // Stops early on purpose: the first line has to be seen while the log is still on, before the
  // fetch result switches it off.
  w.h.RunSeconds(0.2);
  EXPECT_TRUE(w.h.LogContains("SDK Initialization : Initializing......."));
  ASSERT_TRUE(w.h.RunUntil([] { return bool(SDKManager::FirebaseInitialized); }, 5));
  EXPECT_FALSE(w.h.engine().log().enabled);
  // The remaining steps would add lines in testing mode. An unchanged count after eight more
  // seconds shows that the switch overrides it.
  size_t lines = w.h.logLines().size();
  w.h.RunSeconds(8);
  EXPECT_EQ(w.h.logLines().size(), lines);
  // The switch is passed on to the services as well, each in its own terms: a level for Adjust and
  // Firebase, a plain false for Max.
  EXPECT_EQ(w.events().Find("adjust", "SetLogLevel")[0].Text("logLevel"), "Suppress");
  EXPECT_EQ(w.events().Find("firebase", "SetLogLevel")[0].Text("level"), "Error");
  EXPECT_EQ(w.events().Find("max", "SetVerboseLogging")[0].Arg("value"), "false");
}

TEST(Startup, WithoutASuccessfulFetchTheLogStaysAsTheEngineStartedIt) {
  sdk::ServicesConfig c;
  c.fetchOutcome = "failure";
  services_test::ServicesWorld w(c);
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  w.h.RunSeconds(8);
  EXPECT_TRUE(w.h.engine().log().enabled);
  EXPECT_TRUE(w.h.LogContains("FirebaseTag : Fetch failed for unknown reason"));
  EXPECT_TRUE(w.h.LogContains("SDK Initialization : All Plugins : True"));
  EXPECT_TRUE(w.h.LogContains("SDK Initialization : Session Number : 1"));
  EXPECT_TRUE(w.h.LogContains("Analytics Call : GA Platform: Android"));
  // The verbose switch is applied after a successful fetch, so here Adjust never receives a level.
  EXPECT_EQ(w.events().Count("adjust", "SetLogLevel"), 0u);
}

TEST(Startup, ServiceLinesAreWrittenOnlyInTestingModeOrWithTheVerboseSwitch) {
  services_test::ServicesWorld w;
  w.Start();
  w.h.RunSeconds(8);
  EXPECT_FALSE(w.h.LogContains("SDK Initialization"));
  SDKManager::SHOW_VERBOSE = true;
  EXPECT_TRUE(Print::IsEnabled());
  // The successful fetch during start-up switched the log off, so it has to be turned on again
  // before a printed line can be seen.
  w.h.engine().log().enabled = true;
  Print::Message({"", "a", "b"});
  // The empty first part is dropped together with its separator; otherwise the line would begin
  // with " : ".
  EXPECT_EQ(w.h.logLines().back(), "a : b");
}

TEST(Startup, ToastsFailingOnThePlatformAreLoggedNotThrown) {
  device::DeviceProfile p = Phone(4096);
  p.failToast = true;
  services_test::ServicesWorld w({}, p);
  // Start() is not called here, so the testing mode is put into the settings directly. Without it
  // the error line would not be written.
  w.h.prefs().SetInt(StoredKeys::InTestingMode, 1);
  w.sdkManager->ShowToast("No Video Available", false);
  EXPECT_TRUE(w.h.LogContains("Error In : Toast : toast could not be shown"));
  services_test::ServicesWorld ok;
  ok.sdkManager->ShowToast("No Video Available");
  EXPECT_EQ(ok.h.device().toasts(), std::vector<std::string>{"No Video Available"});
}

TEST(Startup, ARequestTimerRunsItsCallbackOnTheGameClockThenGoes) {
  services_test::ServicesWorld w;
  int fired = 0;
  w.sdkManager->StartRequestTimeOut("AdmobIntersitialTimeOut", 2, [&] { ++fired; });
  // The timer lives on an object named after the request, so looking up that name tells whether it
  // is still pending.
  ASSERT_NE(w.h.engine().Find("AdmobIntersitialTimeOut"), nullptr);
  // At time scale 0 the game clock stands still while frames go on. Three seconds of them must not
  // use up the two-second wait.
  w.h.time().timeScale = 0;
  w.h.RunSeconds(3);
  EXPECT_EQ(fired, 0);
  w.h.time().timeScale = 1;
  // Just past the two seconds, which leaves a few frames for the callback to run and the object to
  // be removed.
  w.h.RunSeconds(2.1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(w.h.engine().Find("AdmobIntersitialTimeOut"), nullptr);
}

TEST(Startup, ALowMemoryNotificationRunsACollectionOnTheMainThread) {
  services_test::ServicesWorld w;
  w.h.RunFrames(1);
  // Compared as a difference, so collections from before the notification do not matter.
  int before = w.h.device().gcCount();
  w.h.device().RaiseLowMemory();
  w.h.RunFrames(1);
  EXPECT_EQ(w.h.device().gcCount(), before + 1);
}

TEST(Startup, TheLinksComeFromTheServicesFile) {
  sdk::ServicesConfig c;
  c.privacyPolicyLink = "https://example.test/privacy";
  services_test::ServicesWorld w(c);
  w.ads->OpenLink_PrivacyPolicy();
  w.ads->OpenLink_RateUs();
  // The configuration was passed by value, so c still holds the default rating link that the world
  // received. The order of the two addresses is the order of the calls.
  EXPECT_EQ(w.h.device().openedUrls(), (std::vector<std::string>{"https://example.test/privacy", c.rateUsLink}));
}

}  // namespace

namespace {

// The ads layer's side of the sequence, recorded.
class FakeAdsSteps : public AdsStartupSteps {
 public:
  // Set apart from the phone's memory size, so a test can make the two disagree.
  bool above2GB = true;
  // Holds the actions in call order. The two questions, DeviceAbove2GB() and IsSplashAdShown(),
  // are not recorded.
  std::vector<std::string> calls;
  bool splashShown = false;
  bool DeviceAbove2GB() const override { return above2GB; }
  void InitializeAdmob() override { calls.push_back("InitializeAdmob"); }
  void InitializeMaxMediation() override { calls.push_back("InitializeMaxMediation"); }
  void StartLoadingAds() override { calls.push_back("StartLoadingAds"); }
  void ResetTimerOnStartAdTime() override { calls.push_back("ResetTimerOnStartAdTime"); }
  void ShowSplashAd(int session, bool serverValue) override {
    // The arguments go into the text, so one comparison checks both the order and the values, as
    // in "ShowSplashAd 1 false".
    calls.push_back("ShowSplashAd " + std::to_string(session) + (serverValue ? " true" : " false"));
  }
  bool IsSplashAdShown() const override { return splashShown; }
  void ArmRandomAds() override { calls.push_back("ArmRandomAds"); }
};

// One memory size, the ads layer's own answer about it, and which of the two networks should
// start.
struct AdNetworksCase {
  int memoryMB;
  bool deviceAbove2GB;
  bool admob, max;
  friend std::ostream& operator<<(std::ostream& o, const AdNetworksCase& c) {
    return o << c.memoryMB << " MB, DeviceAbove2GB " << c.deviceAbove2GB;
  }
};

class AdNetworksStart : public ::testing::TestWithParam<AdNetworksCase> {};

TEST_P(AdNetworksStart, FollowTheMemoryGuards) {
  services_test::ServicesWorld w({}, Phone(GetParam().memoryMB));
  FakeAdsSteps ads;
  ads.above2GB = GetParam().deviceAbove2GB;
  // Has to be set before Start(), which already calls StartLoadingAds().
  w.sdkManager->adsManager = &ads;
  w.Start();
  w.h.RunSeconds(8);
  auto has = [&](const std::string& c) { return std::find(ads.calls.begin(), ads.calls.end(), c) != ads.calls.end(); };
  EXPECT_EQ(has("InitializeAdmob"), GetParam().admob);
  EXPECT_EQ(has("InitializeMaxMediation"), GetParam().max);
  // ads is declared after w and so destroyed first, while the destructor of w still runs a frame.
  // Clearing the pointer keeps the services from reaching a dead object.
  w.sdkManager->adsManager = nullptr;
}

// At 2048 MB Max is held back when DeviceAbove2GB is true but starts when it is false; at 2049 MB
// it starts with true as well. At 1024 MB neither network starts.
INSTANTIATE_TEST_SUITE_P(Cases, AdNetworksStart,
                         ::testing::Values(AdNetworksCase{2048, true, true, false}, AdNetworksCase{2049, true, true, true},
                                           AdNetworksCase{2048, false, true, true},
                                           AdNetworksCase{1024, false, false, false}));

TEST(Startup, TheAdsLayersStepsRunInOrderAndTheFirstScreenWaitsForTheStartUpAd) {
  services_test::ServicesWorld w;
  FakeAdsSteps ads;
  w.sdkManager->adsManager = &ads;
  w.Start();
  EXPECT_EQ(ads.calls, std::vector<std::string>{"StartLoadingAds"});  // side by side with the sequence
  w.h.RunSeconds(8);
  // The 1 is the session number of a first launch. ArmRandomAds comes last and does not wait for
  // the start-up ad to be shown.
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"StartLoadingAds", "InitializeAdmob", "InitializeMaxMediation",
                                                 "ResetTimerOnStartAdTime", "ShowSplashAd 1 false", "ArmRandomAds"}));
  EXPECT_FALSE(w.ads->PluginReady());
  ads.splashShown = true;
  // No frame runs in between, so PluginReady() asks the ads layer at the time of the call.
  EXPECT_TRUE(w.ads->PluginReady());
  w.sdkManager->adsManager = nullptr;
}

TEST(Startup, ALoadingBarAddsASecondOfRealTimeBeforeTheServicesAreDeclaredUp) {
  // Builds a fresh world for each measurement. The sent flag is static, so the second result also
  // depends on it being false again when that world starts.
  auto reportAt = [](bool loadingBar) {
    services_test::ServicesWorld w;
    if (loadingBar) w.root->AddComponent<LoadingScript>().IsUsingLoading = true;
    w.Start();
    // The result is not checked here: after a timeout the time returned would be about 15 seconds,
    // far outside both expected ranges.
    w.h.RunUntil([] { return bool(SDKManager::PluginConfigValuesSent); }, 15);
    return w.h.time().unscaledTime;
  };
  double without = reportAt(false), with = reportAt(true);
  EXPECT_NEAR(without, 7.0, 0.1);  // 6 s of steps, 0.5 s, then the final 0.5 s of real time
  EXPECT_NEAR(with, 7.5, 0.1);     // 1 s of real time first, and no final wait
}

TEST(Startup, TheLoadingBarCreepsUntilTheServicesAreUpThenFills) {
  services_test::ServicesWorld w;
  auto& bar = w.root->AddComponent<LoadingScript>();
  w.Start();
  w.h.RunSeconds(5);
  EXPECT_NEAR(bar.fillAmount, 0.5, 0.02);  // a tenth of five seconds
  // Seven seconds in total take the run past the end of the services' steps. At its own pace the
  // bar would stand at about 0.7, so a full bar shows that it was filled because they are up.
  w.h.RunSeconds(2);
  EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
}

}  // namespace
