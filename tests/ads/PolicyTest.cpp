// The game ad policy: the random interstitial and the ad on return from the background.

#include <gtest/gtest.h>

#include "services/ads/ApplicationPauseADScript.h"
#include "services/ads/RandomAdsScript.h"
#include "tests/ads/AdsWorld.h"

using namespace BrivexMediation;
using ads_test::AdsWorld;

namespace {

// Reads MAX events alone; AdMob shows are counted through AdmobShows. The placement tells which
// rule asked, since several use the same operation.
std::vector<double> ShowTimes(AdsWorld& w, const char* op, const char* placement) {
  std::vector<double> t;
  for (auto& r : w.events().Find("max", op))
    if (r.Text("placement") == placement) t.push_back(r.t);
  return t;
}

struct RandomCase {
  const char* name;
  double period;
  std::vector<double> shows;  // seconds after arming
};
class RandomAds : public ::testing::TestWithParam<RandomCase> {};

// From arming, 60 s of waiting and 2 s of cover bring the first show at 62; then 2 s of rest, 60 s
// and 2 s of cover bring the next at 126. A period of -1 keeps the timer from showing anything.
TEST_P(RandomAds, PeriodThenTwoSecondsOfCoverAndTwoOfRest) {
  const RandomCase& c = GetParam();
  AdsWorld w;
  w.StartNetworks();
  w.p.max->LoadInterstitial();
  ASSERT_TRUE(w.Until([&] { return w.ads().IsInterstitialLoaded(); }));
  w.sdk().RANDOM_ADS_TIMER = c.period;
  double armed = w.h.time().time;
  w.p.randomAds->StartTimerFunction();
  // Stops at 61 s, between the cover going up at 60 and the request at 62. The -1 case just runs
  // 10 s, and its cover must be down.
  w.h.RunSeconds(c.period > 0 ? c.period + 1 : 10);
  // The cover is up for the 2 s before the first request.
  EXPECT_EQ(w.p.randomAds->LoadingImage->activeSelf(), c.period > 0);
  // Both cases end 130 s after arming, past the show at 126 and well before a third could come at
  // 190.
  w.h.RunSeconds(130 - (c.period > 0 ? c.period + 1 : 10));
  std::vector<double> t = ShowTimes(w, "ShowInterstitial", "RandomAds");
  ASSERT_EQ(t.size(), c.shows.size());
  for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i] - armed, c.shows[i], 0.1) << "show " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, RandomAds,
                         ::testing::Values(RandomCase{"Every60Seconds", 60, {62, 126}},
                                           RandomCase{"MinusOneNever", -1, {}}),
                         [](const auto& i) { return std::string(i.param.name); });

// With timeScale 0 a minute of real time adds nothing to the 10 s period. Once the clock restarts,
// 13 s take in the 10 s wait and 2 s of cover, but not a second round, which would end at 26.
TEST(RandomAdsClock, StopsWithTheGameClock) {
  AdsWorld w;
  w.StartNetworks();
  w.p.max->LoadInterstitial();
  ASSERT_TRUE(w.Until([&] { return w.ads().IsInterstitialLoaded(); }));
  w.sdk().RANDOM_ADS_TIMER = 10;
  w.p.randomAds->StartTimerFunction();
  w.h.time().timeScale = 0;
  w.h.RunSeconds(60);
  EXPECT_TRUE(ShowTimes(w, "ShowInterstitial", "RandomAds").empty());
  w.h.time().timeScale = 1;
  w.h.RunSeconds(13);
  EXPECT_EQ(ShowTimes(w, "ShowInterstitial", "RandomAds").size(), 1u);
}

enum class Shown { Splash, AppOpen, MaxReward, MaxInter, AdmobRewardedInter };

struct ReturnCase {
  const char* name;
  bool enableMax;
  double rewardedInterTimer;
  int launch;
  bool splash, maxRewarded, maxInter, admobRewardedInter;  // which formats have an ad
  Shown shown;
};
class ReturnFromBackground : public ::testing::TestWithParam<ReturnCase> {};

TEST_P(ReturnFromBackground, TheFirstMatchingRuleShows) {
  const ReturnCase& c = GetParam();
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  // A format that never fills makes its rule fail, so the next one gets its turn. The app-open ad
  // is left to load in each row, hence the assertion on it below.
  if (!c.splash) ads_test::NeverFills(nets.admob.formats["splashInterstitial"]);
  if (!c.maxRewarded) ads_test::NeverFills(nets.max.formats["rewarded"]);
  if (!c.maxInter) ads_test::NeverFills(nets.max.formats["interstitial"]);
  if (!c.admobRewardedInter) ads_test::NeverFills(nets.admob.formats["rewardedInterstitial"]);
  AdsWorld w(nets);
  w.SetLaunch(c.launch);
  w.sdk().EnableMaxApplicationAds = c.enableMax;
  w.sdk().RewardedInterTimer = c.rewardedInterTimer;
  w.StartNetworks();
  w.p.max->LoadInterstitial();
  w.p.max->LoadRewardedAd();
  w.p.admob->LoadRewardedInterstitial();
  w.h.RunSeconds(1);
  ASSERT_TRUE(w.ads().IsAppOpenLoaded());
  int gold = w.gameData->GetGoldValue();

  w.h.engine().SetApplicationPause(true);  // leaving shows nothing
  w.h.RunFrames(2);
  EXPECT_EQ(w.events().Count("admob", "Show") + w.events().Count("max", "ShowInterstitial") +
                w.events().Count("max", "ShowRewardedAd"),
            0u);
  w.h.engine().SetApplicationPause(false);
  double returned = w.h.time().time;
  w.h.RunSeconds(6);

  // The four ads not expected are checked for 0, so a rule that fires in addition to the right one
  // fails the row as well.
  EXPECT_EQ(w.AdmobShows("admob-splashInterstitial"), c.shown == Shown::Splash ? 1u : 0u);
  EXPECT_EQ(w.AdmobShows("admob-appOpen"), c.shown == Shown::AppOpen ? 1u : 0u);
  EXPECT_EQ(ShowTimes(w, "ShowRewardedAd", "OnAppPauseMaxReward").size(), c.shown == Shown::MaxReward ? 1u : 0u);
  EXPECT_EQ(ShowTimes(w, "ShowInterstitial", "OnApplicationPauseMaxInter").size(), c.shown == Shown::MaxInter ? 1u : 0u);
  EXPECT_EQ(w.AdmobShows("admob-rewardedInterstitial"), c.shown == Shown::AdmobRewardedInter ? 1u : 0u);
  bool rewarded = c.shown == Shown::MaxReward || c.shown == Shown::AdmobRewardedInter;
  EXPECT_EQ(w.gameData->GetGoldValue(), gold + (rewarded ? 2 : 0));
  // The return-ad cool-down restarted when the ad was requested, 2 s of play after the return;
  // it stood still with the game while the ad was open.
  double sinceRequest = w.h.time().time - returned - 2;
  // The timer starts again from rewardedInterTimer and counts down in game time, going below zero:
  // with 0 and 1.5 s of play since the request it reads about -1.5.
  if (rewarded) { EXPECT_NEAR(w.p.pauseAds->RITimer, c.rewardedInterTimer - sinceRequest, 0.05); }
  // Six seconds less the 2 s wait would leave 4 if the game had run on; less than 3 means that it
  // stood still for over a second behind the ad.
  if (rewarded) { EXPECT_LT(sinceRequest, 3); }
}

// The rows give the order of the rules. On launch 2 with MAX on and the timer at 0: MAX rewarded,
// AdMob rewarded interstitial, MAX interstitial. On launch 1, with MAX off or with a timer of -1:
// splash interstitial, then the app-open ad.
INSTANTIATE_TEST_SUITE_P(
    Table, ReturnFromBackground,
    ::testing::Values(
        ReturnCase{"DefaultsShowTheSplashInterstitial", false, -1, 2, true, true, true, true, Shown::Splash},
        ReturnCase{"DefaultsElseTheAppOpenAd", false, -1, 2, false, true, true, true, Shown::AppOpen},
        ReturnCase{"NegativeTimerKeepsMaxOut", true, -1, 2, true, true, true, true, Shown::Splash},
        ReturnCase{"RewardedReturnPaysTwoCoins", true, 0, 2, true, true, true, true, Shown::MaxReward},
        ReturnCase{"RewardedInterstitialWhenMaxHasNoVideo", true, 0, 2, true, false, true, true,
                   Shown::AdmobRewardedInter},
        ReturnCase{"MaxInterstitialWithoutRewardedAds", true, 0, 2, true, false, true, false, Shown::MaxInter},
        ReturnCase{"FirstLaunchOnlyTheSplashRule", true, 0, 1, true, true, true, true, Shown::Splash},
        ReturnCase{"FirstLaunchElseTheAppOpenAd", true, 0, 1, false, true, true, true, Shown::AppOpen}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ReturnFromBackgroundFlag, ComingBackFromAFullScreenAdShowsNothing) {
  AdsWorld w;
  w.SetLaunch(2);
  w.StartNetworks();
  w.p.max->LoadInterstitial();
  w.h.RunSeconds(1);
  w.ads().ShowIntersitial("OnHomeButton", InterstitialType::Mediation, false, false);
  w.h.RunSeconds(2.5);  // the ad has just closed; its flag stays for another second
  // The return has to happen while the flag is up, or the quiet that follows would prove nothing
  // about it.
  ASSERT_TRUE(AdsManager::IsAdShowing);
  w.h.engine().SetApplicationPause(false);
  w.h.RunSeconds(3);
  EXPECT_EQ(w.AdmobShows("admob-splashInterstitial") + w.AdmobShows("admob-appOpen"), 0u);
}

// Every kind of full-screen ad pauses the game while it is open; the resume that follows its
// close comes while its flag still stands, so no return-from-background ad follows our own ad.
// A real trip to the background afterwards still gets one.
enum class OwnAd { AdmobInterstitial, MaxInterstitial, MaxRewarded, AdmobRewardedInterstitial, AppOpen };
struct OwnAdCase {
  const char* name;
  OwnAd ad;
};
class ResumeAfterOwnAd : public ::testing::TestWithParam<OwnAdCase> {};

// Shows one of our own ads, waits out its close, then makes a real trip to the background. The
// second half matters: it proves that a return rule could have fired, so the quiet after the first
// resume was not for want of an ad.
TEST_P(ResumeAfterOwnAd, ShowsNoReturnAd) {
  AdsWorld w;
  w.SetLaunch(2);
  w.sdk().EnableMaxApplicationAds = true;
  w.sdk().RewardedInterTimer = 0;  // every return rule is armed
  w.StartNetworks();
  // Loading everything up front gives both the ad under test and the return rules something to
  // show.
  w.p.admob->RequestInterstitial();
  w.p.admob->RequestRewardBasedVideo();
  w.p.admob->LoadRewardedInterstitial();
  w.p.max->LoadInterstitial();
  w.p.max->LoadRewardedAd();
  w.h.RunSeconds(1);
  ASSERT_TRUE(w.ads().IsAppOpenLoaded());
  ASSERT_TRUE(w.ads().IsSplashInterstitialLoaded());
  auto shows = [&] {
    return w.events().Count("admob", "Show") + w.events().Count("max", "ShowInterstitial") +
           w.events().Count("max", "ShowRewardedAd");
  };
  size_t before = shows();
  int gold = w.gameData->GetGoldValue();
  switch (GetParam().ad) {
    case OwnAd::AdmobInterstitial: w.ads().ShowIntersitial("OnHomeButton", InterstitialType::Admob, false, false); break;
    case OwnAd::MaxInterstitial: w.ads().ShowIntersitial("OnHomeButton", InterstitialType::Mediation, false, false); break;
    // The reward callbacks are empty, so the gold check below would catch the two coins a paying
    // return ad gives.
    case OwnAd::MaxRewarded: w.ads().ShowRewardedVideo("Free Coins Reward", [] {}); break;
    case OwnAd::AdmobRewardedInterstitial: w.ads().ShowRewardedInterstitial("OnAppPauseReward", [] {}); break;
    case OwnAd::AppOpen: w.ads().ShowAppOpen(); break;
  }
  // No frame has run since the call: the show must have reached the network at once.
  ASSERT_EQ(shows(), before + 1);
  ASSERT_TRUE(w.Until([&] { return w.h.engine().isPaused(); }, 1)) << "the ad did not cover the game";
  // Read while paused and compared after the resume. Real time passes in between, but game time
  // must not.
  double game = w.h.time().time;
  ASSERT_TRUE(w.Until([&] { return !w.h.engine().isPaused(); }, 5)) << "the ad never gave the game back";
  EXPECT_DOUBLE_EQ(w.h.time().time, game) << "the game moved on behind the ad";
  // Four seconds outlast the 2 s wait before a return ad is requested, so one started wrongly
  // would be in the count by now. The flag has also had time to drop.
  w.h.RunSeconds(4);
  EXPECT_EQ(shows(), before + 1) << "a return ad followed our own ad";
  EXPECT_EQ(w.gameData->GetGoldValue(), gold);
  EXPECT_FALSE(AdsManager::IsAdShowing);

  w.h.engine().SetApplicationPause(true);
  w.h.RunFrames(2);
  w.h.engine().SetApplicationPause(false);
  w.h.RunSeconds(4);
  EXPECT_GT(shows(), before + 1) << "a real return from the background shows its ad";
}

INSTANTIATE_TEST_SUITE_P(Table, ResumeAfterOwnAd,
                         ::testing::Values(OwnAdCase{"AdmobInterstitial", OwnAd::AdmobInterstitial},
                                           OwnAdCase{"MaxInterstitial", OwnAd::MaxInterstitial},
                                           OwnAdCase{"MaxRewardedVideo", OwnAd::MaxRewarded},
                                           OwnAdCase{"AdmobRewardedInterstitial", OwnAd::AdmobRewardedInterstitial},
                                           OwnAdCase{"AppOpen", OwnAd::AppOpen}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
