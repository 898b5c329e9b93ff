// The format handlers: load back-off on both networks, the app-open age rule, test units and
// the banner layout of a screen.

#include <gtest/gtest.h>

#include "services/ads/AdmobAppOpenScript.h"
#include "services/ads/AdmobBannerScript.h"
#include "services/ads/AdmobRewardedInterstitialScript.h"
#include "services/ads/AdmobRewardedVideoScript.h"
#include "services/ads/AdmobIntersititialScript.h"
#include "services/ads/AdmobSqaureBannerScript.h"
#include "services/ads/BannerHelperScript.h"
#include "tests/ads/AdsWorld.h"

using namespace BrivexMediation;
using ads_test::AdsWorld;

namespace {

// Turns request times into the waits between neighbours: {0, 2, 6} gives {2, 4}. The loop starts
// at 1, so an empty list or a single time gives no gaps.
std::vector<double> Gaps(const std::vector<double>& t) {
  std::vector<double> g;
  for (size_t i = 1; i < t.size(); ++i) g.push_back(t[i] - t[i - 1]);
  return g;
}

struct BackOffCase {
  const char* name;
  bool max;
  std::vector<std::string> outcomes;
  bool showTheLoadedOne;  // show the ad that loaded, so the next load follows its close
  std::vector<double> gaps;  // seconds between successive load requests after a failure
};
class BackOff : public ::testing::TestWithParam<BackOffCase> {};

TEST_P(BackOff, FailedLoadsWaitLonger) {
  const BackOffCase& c = GetParam();
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  sdk::AdFormatBehaviour& b = c.max ? nets.max.formats["interstitial"] : nets.admob.formats["interstitial"];
  b.loadOutcomes = c.outcomes;
  // With no load latency a failure arrives at once, and the gap between two requests is the
  // handler's own wait.
  b.loadLatencySeconds = 0;
  AdsWorld w(nets);
  w.StartNetworks();
  if (c.max) w.p.max->LoadInterstitial();
  else w.p.admob->RequestInterstitial();
  const char* op = c.max ? "LoadInterstitial" : "Load";
  const char* unit = c.max ? "max-interstitial" : "admob-interstitial";
  const char* service = c.max ? "max" : "admob";
  size_t loadsBeforeShow = 0;
  if (c.showTheLoadedOne) {
    ASSERT_TRUE(w.Until([&] { return w.ads().IsInterstitialLoaded(); }, 30));
    // Taken once the loaded ad is in: error, error, error, loaded makes 4 requests. Counting after
    // the show could take in the load that follows its close.
    loadsBeforeShow = w.LoadTimes(service, op, unit).size();
    if (c.max) w.p.max->ShowInterstitial("OnHomeButton");
    else w.p.admob->ShowInterstitial("OnHomeButton");
  }
  // The show cases await two more requests, the one after the close, which fails, and its retry: 4
  // + 2 = 6. Otherwise seven gaps need 8 requests.
  size_t want = loadsBeforeShow + (c.showTheLoadedOne ? 2 : c.gaps.size() + 1);
  ASSERT_TRUE(w.Until([&] { return w.LoadTimes(service, op, unit).size() >= want; }, 300));
  std::vector<double> gaps = Gaps(w.LoadTimes(service, op, unit));
  // Six requests give five gaps: 2, 4, 8, the time from the loaded request to the one after the
  // close, and the retry's wait. Dropping the first 4 leaves the retry's wait at index 0, where
  // c.gaps expects it.
  if (c.showTheLoadedOne) gaps.erase(gaps.begin(), gaps.begin() + long(loadsBeforeShow));
  ASSERT_GE(gaps.size(), c.gaps.size());
  for (size_t i = 0; i < c.gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.gaps[i], 0.05) << "gap " << i;
}

// Eight failures make seven gaps, enough to see 64 twice and so tell a ceiling from another
// doubling.
const std::vector<std::string> kErrors(8, "error");
INSTANTIATE_TEST_SUITE_P(
    Table, BackOff,
    ::testing::Values(BackOffCase{"AdmobDoublesUpTo64", false, kErrors, false, {2, 4, 8, 16, 32, 64, 64}},
                      BackOffCase{"MaxDoublesUpTo64", true, kErrors, false, {2, 4, 8, 16, 32, 64, 64}},
                      // After three failures and a success, the next failure: AdMob keeps counting...
                      BackOffCase{"AdmobNeverResets", false, {"error", "error", "error", "loaded", "error"}, true, {16}},
                      // ...while MAX starts again after the success.
                      BackOffCase{"MaxResetsAfterASuccess", true, {"error", "error", "error", "loaded", "error"}, true, {2}}),
    [](const auto& i) { return std::string(i.param.name); });

struct AgeCase {
  const char* name;
  double ageHours;
  size_t shows;
};
class AppOpenAge : public ::testing::TestWithParam<AgeCase> {};

// Ages a loaded app-open ad to a chosen number of hours and asks for it once. The limit is
// inclusive: at 3.99 hours, 36 s short, the ad still shows; at 4.0 it doesn't.
TEST_P(AppOpenAge, AnAdFourHoursOldIsNotShownNorReplaced) {
  const AgeCase& c = GetParam();
  AdsWorld w;
  w.StartNetworks();  // loads the app-open ad half a second later
  ASSERT_TRUE(w.Until([&] { return w.ads().IsAppOpenLoaded(); }));
  double loaded = w.p.admob->appOpenScript->loadTime;
  size_t loads = w.LoadTimes("admob", "Load", "admob-appOpen").size();
  // Half-minute frames cover four hours in about 480 steps; at 60 frames a second it would take
  // 864,000. The loop stops with at most 30 s left.
  w.h.clock().SetFrameSeconds(30);
  while (w.h.clock().Now() + 30 < loaded + c.ageHours * 3600) w.h.RunFrames(1);
  // One last frame of just the remaining time lands on the wanted age, so the 4.0 case meets the
  // limit itself and not a point up to 30 s beside it. The lower bound keeps the frame length
  // above zero.
  w.h.clock().SetFrameSeconds(std::max(1.0 / 60, loaded + c.ageHours * 3600 - w.h.clock().Now()));
  w.h.RunFrames(1);
  w.h.clock().SetFrameSeconds(1.0 / 60);
  w.ads().ShowAppOpen();
  w.h.RunFrames(5);
  EXPECT_EQ(w.AdmobShows("admob-appOpen"), c.shows);
  // A refused ad must also leave the load count as it was: being too old starts no new request
  // within these frames.
  if (c.shows == 0) { EXPECT_EQ(w.LoadTimes("admob", "Load", "admob-appOpen").size(), loads); }
}

INSTANTIATE_TEST_SUITE_P(Table, AppOpenAge,
                         ::testing::Values(AgeCase{"AlmostFourHours", 3.99, 1}, AgeCase{"FourHours", 4.0, 0},
                                           AgeCase{"FiveHours", 5.0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(TestingMode, EveryFormatUsesTheNetworksTestUnits) {
  AdsWorld w;
  w.h.prefs().SetInt(StoredKeys::InTestingMode, 1);
  w.StartNetworks();
  AdMobManager& m = *w.p.admob;
  EXPECT_EQ(m.appOpenScript->ADID, "admob-test-appOpen");
  EXPECT_EQ(m.bannerScript->ADID, "admob-test-banner");
  EXPECT_EQ(m.sqaureBannerScript->ADID, "admob-test-banner");
  EXPECT_EQ(m.intersititialScript->ADID, "admob-test-interstitial");
  EXPECT_EQ(m.splashInterstitialScript->ADID, "admob-test-interstitial");
  EXPECT_EQ(m.rewardedVideoScript->ADID, "admob-test-rewarded");
  EXPECT_EQ(m.rewardedInterstitialScript->ADID, "admob-test-rewardedInterstitial");
  // MAX has no test units: it registers the phone as a test device instead.
  EXPECT_EQ(w.events().Count("max", "SetTestDeviceAdvertisingIdentifiers"), 1u);
  ASSERT_TRUE(w.Until([&] { return w.ads().IsSplashInterstitialLoaded(); }));
}

struct LayoutCase {
  const char* name;
  bool maxBanners;  // MAX has banners to show, else only AdMob does
};
class ScreenBanners : public ::testing::TestWithParam<LayoutCase> {};

// Opens and closes a screen that carries the helper and reads the four banner views after each
// step. MAX comes first: when it has banners its two views are used, and AdMob's stay hidden
// though they were loaded too.
TEST_P(ScreenBanners, BothWhileOpenAndNoneWhenClosed) {
  const LayoutCase& c = GetParam();
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  if (!c.maxBanners) {
    ads_test::NeverFills(nets.max.formats["banner"]);
    ads_test::NeverFills(nets.max.formats["squareBanner"]);
  }
  AdsWorld w(nets);
  w.StartNetworks();
  w.p.admob->LoadBanner(0);
  w.p.admob->LoadSqaureBanners();
  w.p.max->LoadBanner(0);
  w.p.max->LoadMRecAds();
  w.h.RunSeconds(1);
  sdk::MaxAds& max = w.networks->max();
  // The order is MAX banner, MAX square, AdMob banner, AdMob square; the expected lists below rely
  // on it.
  auto visible = [&] {
    return std::vector<bool>{max.AdViewVisible(sdk::MaxAdKind::Banner, "max-banner"),
                             max.AdViewVisible(sdk::MaxAdKind::MRec, "max-squareBanner"),
                             w.p.admob->bannerScript->view()->visible(),
                             w.p.admob->sqaureBannerScript->view()->visible()};
  };
  ASSERT_EQ(visible(), (std::vector<bool>{false, false, false, false}));

  engine::GameObject& screen = w.h.engine().CreateGameObject("Screen");
  // The screen is off while the helper is added and set up, so that switching it on applies the
  // two types chosen here and not the helper's initial values.
  screen.SetActive(false);
  auto& helper = screen.AddComponent<BannerHelperScript>();
  helper.OnEnableBannerType = BannerType::Both;
  helper.OnDisableBannerType = BannerType::NONE;
  screen.SetActive(true);
  w.h.RunFrames(2);
  std::vector<bool> open = c.maxBanners ? std::vector<bool>{true, true, false, false}
                                        : std::vector<bool>{false, false, true, true};
  EXPECT_EQ(visible(), open);
  screen.SetActive(false);
  w.h.RunFrames(2);
  EXPECT_EQ(visible(), (std::vector<bool>{false, false, false, false}));
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenBanners,
                         ::testing::Values(LayoutCase{"OnMax", true}, LayoutCase{"OnAdmob", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// The second call asks for Center without a hide in between. It must change neither the stored
// position nor the network's view, so a single SetPosition, to Top, is on record.
TEST(Banners, ASecondShowWithoutHideLeavesTheBannerWhereItWas) {
  AdsWorld w;
  w.StartNetworks();
  w.p.admob->LoadSqaureBanners();
  w.h.RunSeconds(1);
  w.p.admob->ShowSquareBanner(int(sdk::AdPosition::Top), false, 0, 0);
  w.p.admob->ShowSquareBanner(int(sdk::AdPosition::Center), false, 0, 0);
  EXPECT_EQ(w.p.admob->sqaureBannerScript->lastPosition, int(sdk::AdPosition::Top));
  auto moves = w.events().Find("admob", "SetPosition");
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].Text("position"), "Top");
}

}  // namespace
