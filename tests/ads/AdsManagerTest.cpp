// The ads manager's choices: cool-down, network choice, guards, toasts, the game clock.

#include <gtest/gtest.h>

#include "services/ads/RequestTimeOut.h"
#include "tests/ads/AdsWorld.h"

using namespace BrivexMediation;
using ads_test::AdsWorld;

namespace {

// Loads the AdMob and MAX interstitials (and rewarded videos) and waits for their answers.
void LoadFullScreen(AdsWorld& w) {
  // Starting the networks must come first, since the four requests below go to networks that have
  // already reported themselves initialized.
  w.StartNetworks();
  w.p.admob->RequestInterstitial();
  w.p.admob->RequestRewardBasedVideo();
  w.p.max->LoadInterstitial();
  w.p.max->LoadRewardedAd();
  // The wait is for an answer, not for an ad: cases whose formats never fill pass through here
  // too, and a refusal counts as received. A failed assertion leaves this helper but not the test
  // that called it.
  ASSERT_TRUE(w.Until([&] {
    return w.p.admob->IsAnyInterstitialCallBackReceived() && w.p.max->IsAnyInterstitialCallBackReceived() &&
           w.p.admob->IsAnyRewardedVideoCallBackReceived() && w.p.max->IsAnyRewardedVideoCallBackReceived();
  }));
}

// AdMob shows are recorded by ad unit and MAX shows by operation, so the sum tells whether an
// interstitial was shown, whichever network served it.
size_t InterstitialShows(AdsWorld& w) { return w.AdmobShows("admob-interstitial") + w.MaxShows("ShowInterstitial"); }

// --- cool-down --------------------------------------------------------------------------
struct CoolDownCase {
  const char* name;
  bool loaded;             // an interstitial is ready
  double secondsAfterReset;
  bool withTimer, resetTimer;
  size_t shows;            // interstitials shown by the request
  // Compared as a number only when it is 20, meaning the request restarted the timer. Any other
  // value means the timer was left running, and the test then uses the time it read just before
  // the request: TimedTenSecondsAfterReset has 0 here but is checked against about 10 seconds.
  double coolDownAfter;    // seconds of cool-down left right after the request
};

class CoolDown : public ::testing::TestWithParam<CoolDownCase> {};

TEST_P(CoolDown, TimedRequestsWaitForTheTwentySeconds) {
  const CoolDownCase& c = GetParam();
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  if (!c.loaded) ads_test::NeverFills(nets.admob.formats["interstitial"]);
  // With MAX empty, each show in this table has to come from AdMob, so `loaded` alone decides
  // whether an ad is ready.
  ads_test::NeverFills(nets.max.formats["interstitial"]);
  AdsWorld w(nets);
  LoadFullScreen(w);
  // Reset after the loading, so that the seconds spent waiting for the networks do not eat into
  // the cool-down being measured.
  w.ads().ResetAdTimer();
  ASSERT_DOUBLE_EQ(w.ads().AdTimeExtra, 20);
  w.h.RunSeconds(c.secondsAfterReset);
  double before = w.ads().AdTimeExtra;
  double requested = w.h.time().time;
  w.ads().ShowIntersitial("OnHomeButton", InterstitialType::Mediation, c.withTimer, c.resetTimer);
  // Ten frames are about 0.17 s: enough for the 0.05 s a quick ad takes to open, and far short of
  // the 2 s it stays open, so a shown ad still holds the clock at the checks below.
  w.h.RunFrames(10);
  EXPECT_EQ(InterstitialShows(w), c.shows);
  double expected = c.coolDownAfter == 20 ? 20 : before;  // restarted by the request, or left running
  // The cool-down follows the game clock, which stands still once a shown ad is open.
  double played = w.h.time().time - requested;
  EXPECT_NEAR(w.ads().AdTimeExtra, expected - played, 1e-3);
  // An ad opens after about three frames and stops the clock, so fewer than six frames are played.
  // Without an ad all ten frames count.
  if (c.shows) EXPECT_LT(played, 6 / 60.0);
  else EXPECT_NEAR(played, 10 / 60.0, 1e-3);
}

// The first row shows that a request refused by the cool-down does not restart it, even with
// resetTimer set. The fourth shows that a request past the cool-down does restart it although no
// ad was ready.
INSTANTIATE_TEST_SUITE_P(
    Table, CoolDown,
    ::testing::Values(CoolDownCase{"TimedTenSecondsAfterReset", true, 10, true, true, 0, 0},
                      CoolDownCase{"UntimedTenSecondsAfterReset", true, 10, false, true, 1, 20},
                      CoolDownCase{"TimedAfterTheCoolDown", true, 21, true, true, 1, 20},
                      CoolDownCase{"ResetWithNothingLoadedStillRestarts", false, 21, true, true, 0, 20},
                      CoolDownCase{"NoResetLeavesTheTimer", true, 21, true, false, 1, 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CoolDownClock, CoolDownAndRequestTimersStopWhileTheGameClockIsStopped) {
  AdsWorld w;
  w.ads().ResetAdTimer();
  bool fired = false;
  w.ads().StartRequestTimeOut("TestTimeOut", 5, [&] { fired = true; });
  w.h.time().timeScale = 0;
  // Longer than both the 5 s timer and the 20 s cool-down, so either one would have run out if it
  // followed real time.
  w.h.RunSeconds(30);
  EXPECT_DOUBLE_EQ(w.ads().AdTimeExtra, 20);
  EXPECT_FALSE(w.ads().CanShowAdNow);
  EXPECT_FALSE(fired);
  // The request timer lives on an engine object that carries the timer's name, so finding the
  // object proves that the timer is still pending.
  EXPECT_NE(w.h.engine().Find("TestTimeOut"), nullptr);
  w.h.time().timeScale = 1;
  w.h.RunSeconds(5.1);
  EXPECT_TRUE(fired);
  EXPECT_EQ(w.h.engine().Find("TestTimeOut"), nullptr);  // the timer removes its object
  // Together with the 5.1 s above this makes 20.1 s of running game clock, just past the cool-down
  // of 20.
  w.h.RunSeconds(15);
  EXPECT_TRUE(w.ads().CanShowAdNow);
}

// --- first launch -------------------------------------------------------------------------
struct LaunchCase {
  const char* name;
  int launch;
  // Takes effect only on launch 1 and when above zero: 45 gives a cool-down of 45, while -1 and 0
  // both fall back to 20.
  double startAdTime;
  double coolDown;
};
class FirstLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(FirstLaunch, StartCoolDownAndNoStartUpAd) {
  const LaunchCase& c = GetParam();
  AdsWorld w;
  LoadFullScreen(w);
  w.p.admob->RequestSplashInterstitial();
  // The splash ad has to be ready before the request; otherwise its absence on the first launch
  // would prove nothing.
  ASSERT_TRUE(w.Until([&] { return w.ads().IsSplashInterstitialLoaded(); }));
  w.SetLaunch(c.launch);
  w.sdk().START_AD_TIME = c.startAdTime;
  w.ads().ResetTimerOnStartAdTime();
  EXPECT_DOUBLE_EQ(w.ads().AdTimeExtra, c.coolDown);

  double requested = w.h.time().time;
  w.ads().ShowSplashAd(c.launch, true);
  w.h.RunFrames(10);
  EXPECT_EQ(w.AdmobShows("admob-splashInterstitial"), c.launch == 1 ? 0u : 1u);
  // The first launch finishes the step at once, a later one a second of play after the request
  // (the game stands still while the ad is open).
  EXPECT_EQ(AdsManager::IsSplashAdShown, c.launch == 1);
  // On launch 1 the flag is already set and this returns at once. Later launches need one second
  // of play plus the 2 s the ad is open, which fits in the limit of 5.
  ASSERT_TRUE(w.Until([] { return bool(AdsManager::IsSplashAdShown); }, 5));
  // The tolerance of 0.02 s is slightly more than one frame of 1/60 s, the finest step at which
  // the flag can be seen to change.
  if (c.launch != 1) { EXPECT_NEAR(w.h.time().time - requested, 1, 0.02); }
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLaunch,
                         ::testing::Values(LaunchCase{"FirstWithStartAdTime", 1, 45, 45},
                                           LaunchCase{"FirstWithoutStartAdTime", 1, -1, 20},
                                           LaunchCase{"FirstWithZeroStartAdTime", 1, 0, 20},
                                           LaunchCase{"SecondIgnoresStartAdTime", 2, 45, 20}),
                         [](const auto& i) { return std::string(i.param.name); });

// --- which network ------------------------------------------------------------------------
struct ChoiceCase {
  const char* name;
  InterstitialType type;
  bool admobLoaded, maxLoaded;
  size_t admobShows, maxShows;
};
class NetworkChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(NetworkChoice, MediationFallsBackToAdmobAndAdmobNeverUsesMax) {
  const ChoiceCase& c = GetParam();
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  if (!c.admobLoaded) ads_test::NeverFills(nets.admob.formats["interstitial"]);
  if (!c.maxLoaded) ads_test::NeverFills(nets.max.formats["interstitial"]);
  AdsWorld w(nets);
  LoadFullScreen(w);
  // Requested without the timer and without a reset, so the cool-down cannot influence which
  // network is chosen.
  w.ads().ShowIntersitial("OnWinNextButton", c.type, false, false);
  w.h.RunFrames(10);
  EXPECT_EQ(w.AdmobShows("admob-interstitial"), c.admobShows);
  // Counting by placement also checks that the name given to the request reaches MAX unchanged.
  EXPECT_EQ(w.MaxShows("ShowInterstitial", "OnWinNextButton"), c.maxShows);
}

// In the third row both counts are zero: an AdMob request with no AdMob ad shows nothing, even
// though MAX has one ready.
INSTANTIATE_TEST_SUITE_P(
    Table, NetworkChoice,
    ::testing::Values(ChoiceCase{"MediationPrefersMax", InterstitialType::Mediation, true, true, 0, 1},
                      ChoiceCase{"MediationFallsBackToAdmob", InterstitialType::Mediation, true, false, 1, 0},
                      ChoiceCase{"AdmobIgnoresALoadedMax", InterstitialType::Admob, false, true, 0, 0},
                      ChoiceCase{"AdmobUsesAdmob", InterstitialType::Admob, true, true, 1, 0}),
    [](const auto& i) { return std::string(i.param.name); });

// --- rewarded -----------------------------------------------------------------------------
TEST(Rewarded, NoVideoReadyShowsTheToastAndNeverRunsTheCallback) {
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  ads_test::NeverFills(nets.admob.formats["rewarded"]);
  ads_test::NeverFills(nets.max.formats["rewarded"]);
  AdsWorld w(nets);
  LoadFullScreen(w);
  int rewards = 0;
  w.ads().ShowRewardedVideo("Win Claim Reward", [&] { ++rewards; });
  w.h.RunSeconds(80);  // past the reloads: the callback belongs to no ad
  // Comparing the whole list also proves that the toast came once and was not repeated during the
  // 80 seconds of reloading.
  EXPECT_EQ(w.phone().toasts(), std::vector<std::string>{"No Video Available"});
  EXPECT_EQ(rewards, 0);
}

TEST(Rewarded, ARequestDuringAnInterstitialIsDroppedForGood) {
  AdsWorld w;
  LoadFullScreen(w);
  w.ads().ShowIntersitial("OnHomeButton", InterstitialType::Mediation, false, false);
  // Two frames are about 0.03 s, less than the 0.05 s the ad needs to open, so the flag has to be
  // up from the request onwards and not just from the opening.
  w.h.RunFrames(2);
  ASSERT_TRUE(AdsManager::IsAdShowing);
  int rewards = 0;
  w.ads().ShowRewardedVideo("Lose Player Revive", [&] { ++rewards; });
  // Long enough for the 2 s interstitial to close and the flag to be released a second later. A
  // request that had been queued instead of dropped would show its video within this time.
  w.h.RunSeconds(10);
  EXPECT_EQ(w.MaxShows("ShowRewardedAd") + w.AdmobShows("admob-rewarded"), 0u);
  EXPECT_TRUE(w.phone().toasts().empty());
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(AdsManager::IsAdShowing);  // released 1 s after the interstitial closed
}

struct ThrowCase {
  const char* name;
  bool viaMax;
  // The text put before the exception's message in the error report; it names the network whose
  // reward was being given.
  const char* prefix;
};
class ThrowingListener : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(ThrowingListener, IsRemovedAndReported) {
  const ThrowCase& c = GetParam();
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  // Both networks fill by default and MAX is then the one used, so emptying MAX is what sends the
  // video to AdMob.
  if (!c.viaMax) ads_test::NeverFills(nets.max.formats["rewarded"]);
  AdsWorld w(nets);
  LoadFullScreen(w);
  int calls = 0;
  w.ads().ShowRewardedVideo("Free Coins Reward", [&] {
    ++calls;
    throw std::runtime_error("reward broke");
  });
  // Covers the reward after 1 s, the close after 2 s and the release of the showing flag a second
  // after that.
  w.h.RunSeconds(4);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(w.ErrorSent(std::string(c.prefix) + "reward broke"));
  // The exception is reported through analytics but must not reach the engine, which would count
  // it as an error of its own.
  EXPECT_EQ(w.h.engine().errorCount(), 0);
  EXPECT_FALSE(AdsManager::IsAdShowing);
  // The next reward goes to the next listener only.
  ASSERT_TRUE(w.Until([&] { return w.ads().IsVideoLoaded(); }));
  int next = 0;
  w.ads().ShowRewardedVideo("Free Coins Reward", [&] { ++next; });
  w.h.RunSeconds(4);
  // Still 1 after a second reward, so the listener that threw was removed despite its exception.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(next, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ThrowingListener,
                         ::testing::Values(ThrowCase{"Max", true, "GiveReward_Max : "},
                                           ThrowCase{"Admob", false, "GiveReward_Admob : "}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Rewarded, ClosedEarlyLeavesTheCallbackUnrun) {
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  nets.max.formats["rewarded"].reward = "closedEarly";
  AdsWorld w(nets);
  LoadFullScreen(w);
  int rewards = 0;
  w.ads().ShowRewardedVideo("Flying Box Reward", [&] { ++rewards; });
  w.h.RunSeconds(5);
  // Proves that the video really opened, so the missing reward comes from closing it early and not
  // from a request that failed.
  EXPECT_EQ(w.MaxShows("ShowRewardedAd", "Flying Box Reward"), 1u);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(AdsManager::IsAdShowing);
}

// --- devices --------------------------------------------------------------------------
struct DeviceCase {
  const char* name;
  int memoryMB;
  // Matters at 2048 MB, where true keeps MAX from starting and false lets it start. With 4096 MB
  // both networks start although it is true.
  bool deviceAbove2GB;
  size_t admobInits, maxInits;
  bool admobLoads, maxLoads, shows;
};
class Devices : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(Devices, MemoryDecidesWhichNetworksStart) {
  const DeviceCase& c = GetParam();
  // The phone is passed to the constructor because it has to be in place before the services
  // prefab is built on the engine.
  AdsWorld w(ads_test::QuickNetworks(), {}, ads_test::Phone(c.memoryMB));
  w.ads().DeviceAbove2GB = c.deviceAbove2GB;
  // The first launch shows no splash ad, so no start-up ad can be in the way of the interstitial
  // requested below.
  w.SetLaunch(1);
  w.p.ads->StartMediationPlugin();
  // Holds for the 1024 MB phone as well: the plugin becomes ready even when neither network is
  // started.
  ASSERT_TRUE(w.Until([&] { return w.p.ads->PluginReady(); }, 20));
  w.h.RunSeconds(5);
  EXPECT_EQ(w.events().Count("admob", "Initialize"), c.admobInits);
  EXPECT_EQ(w.events().Count("max", "InitializeSdk"), c.maxInits);
  EXPECT_EQ(w.events().Count("admob", "Load") > 0, c.admobLoads);
  EXPECT_EQ(w.events().Count("max", "LoadInterstitial") > 0, c.maxLoads);
  w.ads().ShowIntersitial("OnHomeButton", InterstitialType::Mediation, false, false);
  w.h.RunFrames(10);
  EXPECT_EQ(InterstitialShows(w) > 0, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Table, Devices,
                         ::testing::Values(DeviceCase{"Memory4096", 4096, true, 1, 1, true, true, true},
                                           DeviceCase{"Memory2048OnlyAdmob", 2048, true, 1, 0, true, false, true},
                                           DeviceCase{"Memory2048MaxAllowed", 2048, false, 1, 1, true, true, true},
                                           DeviceCase{"Memory1024Nothing", 1024, true, 0, 0, false, false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Loading, StallsBeforeItsFirstRequestWhenMaxNeverStarts) {
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  nets.max.initializeError = "broken kit";
  AdsWorld w(nets);
  w.p.ads->StartMediationPlugin();
  // A fixed run instead of a wait, because the test is about requests that do not come and there
  // is no event to wait for.
  w.h.RunSeconds(20);
  // AdMob itself is up, so the missing interstitial request below comes from the loading list
  // waiting for MAX as well.
  EXPECT_TRUE(SDKManager::AdmobIsInitialized);
  EXPECT_FALSE(SDKManager::MaxMediationIsInitialized);
  EXPECT_TRUE(w.ErrorSent("Error On MaxSdk.InitializeSdk: broken kit"));
  // Only the start-up ad's own formats were asked for; the loading list never began.
  EXPECT_EQ(w.LoadTimes("admob", "Load", "admob-interstitial").size(), 0u);
  EXPECT_TRUE(w.p.ads->PluginReady());  // the game still leaves its first screen
}

TEST(Loading, ATimeOutOfZeroMarksEveryUnansweredRequest) {
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  for (auto& [f, b] : nets.admob.formats) b.loadLatencySeconds = 3;
  for (auto& [f, b] : nets.max.formats) b.loadLatencySeconds = 3;
  AdsWorld w(nets);
  // The flag is kept per engine and cleared when an engine starts, so it has to be set after the
  // world is built, and it does not carry over into other tests.
  SDKManager::SHOW_VERBOSE = true;  // the loading reports each request's outcome
  w.ads().AdRequestTimeOutValue = 0;
  w.StartNetworks();
  // Calls the loading step directly, without the start-up sequence, so the reported outcomes
  // belong to this one pass through the list.
  w.ads().startupSteps.StartLoadingAds();
  // One "<format> : <ready> : TimedOut : <ran out>" line per entry of the loading list.
  auto outcomes = [&] {
    std::vector<std::string> out;
    for (const std::string& l : w.h.logLines())
      if (l.find(" : TimedOut : ") != std::string::npos) out.push_back(l);
    return out;
  };
  ASSERT_TRUE(w.Until([&] { return outcomes().size() == w.ads().AdsLoadingOrder.size(); }, 5));
  for (const std::string& l : outcomes()) EXPECT_NE(l.find(" : TimedOut : True"), std::string::npos) << l;
  // No answer can arrive in under 3 s, so finishing the whole list earlier shows that the
  // time-outs moved it along and not the networks' replies.
  EXPECT_LT(w.h.time().unscaledTime, 3);
}

}  // namespace
