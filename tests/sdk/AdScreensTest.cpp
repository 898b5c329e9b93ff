// What the simulated ad networks put on the screen (for the window to draw) and the viewer's
// close button: a full-screen ad names its network, format and placement and counts down; it
// may be closed only when its countdown has run out; a rewarded ad pays only at the end of its
// countdown, and an ad closes once whether the viewer or the ad itself closed it. Banners are
// on the screen, where they were put, only while shown with an ad in them.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/ServicesConfig.h"
#include "tests/support/ServicesFixture.h"

namespace {

using testing_support::AdNetworksFixture;
using testing_support::Harness;
using testing_support::ServicesFixture;

// Gives the listed formats one set of timings, and the countdowns in the cases below come from it:
// 3 s for an interstitial from closableAfterSeconds, 6 s for a rewarded ad from
// rewardAfterSeconds. The 10 s duration is longer than both, which leaves the viewer time to close
// an ad before it ends by itself. Change these numbers and the cases' countdowns and waits
// together.
sdk::AdNetworksConfig Networks() {
  sdk::AdFormatBehaviour b;
  b.loadLatencySeconds = 0.1;
  b.showLatencySeconds = 0.1;
  b.durationSeconds = 10;
  b.rewardAfterSeconds = 6;
  b.closableAfterSeconds = 3;
  return testing_support::NetworksOf(
      {"banner", "squareBanner", "interstitial", "rewarded", "rewardedInterstitial", "appOpen"},
      {"banner", "squareBanner", "interstitial", "rewarded"}, b);
}

// Counts what a full-screen ad raised, on either network.
struct Raised {
  std::atomic<int> opened{0}, closed{0}, rewards{0};
};

// A running harness with both networks initialised, plus the counters their callbacks raise. The
// order of the members matters: services is built from h, and ads from both.
class World {
 public:
  World() : services(h), ads(h, services, &h.device(), Networks()) {
    net().admob().Initialize([] {});
    net().max().SetSdkKey(std::string(86, 'k'));
    net().max().InitializeSdk([] {});
    // The initialisation callbacks do nothing, so this wait is what gives both networks time to
    // come up before a test loads an ad.
    h.RunSeconds(0.3);
  }
  sdk::AdNetworks& net() { return ads.networks(); }

  // Loads and shows one full-screen ad; true when it is on the screen afterwards.
  bool Show(const std::string& network, const std::string& format, const std::string& placement) {
    // Anything but "AdMob" goes to MAX, and any format but "Rewarded" is treated as an
    // interstitial. The AdMob branch never uses the placement.
    if (network == "AdMob") {
      sdk::AdMobFormat f = format == "Rewarded" ? sdk::AdMobFormat::Rewarded : sdk::AdMobFormat::Interstitial;
      std::string unit = format == "Rewarded" ? "admob-rewarded" : "admob-interstitial";
      std::shared_ptr<sdk::FullScreenAd> ad;
      std::atomic<bool> done{false};
      net().admob().Load(f, unit, [&](std::shared_ptr<sdk::FullScreenAd> a, std::optional<sdk::AdError>) {
        ad = std::move(a);
        // Set after ad, and for a failed load too, so the wait below ends either way and the null
        // check tells the two apart.
        done = true;
      });
      h.RunUntil([&] { return done.load(); }, 2);
      if (!ad) return false;
      sdk::FullScreenContentEvents e;
      e.OnAdFullScreenContentOpened = [this] { ++raised.opened; };
      e.OnAdFullScreenContentClosed = [this] { ++raised.closed; };
      // The events are attached before Show so that the opening is counted as well.
      ad->SetEvents(e);
      ad->Show([this](const sdk::Reward&) { ++raised.rewards; });
      // Keeps the ad object alive after this function returns, while it is still on the screen and
      // has callbacks to raise.
      keep = ad;
    } else {
      sdk::MaxAdKind k = format == "Rewarded" ? sdk::MaxAdKind::Rewarded : sdk::MaxAdKind::Interstitial;
      std::string unit = format == "Rewarded" ? "max-rewarded" : "max-interstitial";
      sdk::MaxCallbacks cb;
      std::atomic<bool> loaded{false};
      cb.OnAdLoadedEvent = [&loaded](const std::string&, const sdk::MaxAdInfo&) { loaded = true; };
      cb.OnAdDisplayedEvent = [this](const std::string&, const sdk::MaxAdInfo&) { ++raised.opened; };
      cb.OnAdHiddenEvent = [this](const std::string&, const sdk::MaxAdInfo&) { ++raised.closed; };
      cb.OnAdReceivedRewardEvent = [this](const std::string&, const sdk::MaxReward&, const sdk::MaxAdInfo&) {
        ++raised.rewards;
      };
      net().max().SetCallbacks(k, cb);
      net().max().Load(k, unit);
      h.RunUntil([&] { return loaded.load(); }, 2);
      net().max().Show(k, unit, placement);
    }
    // The show latency is 0.1 s, so the ad is about 0.05 s into its countdown when this returns.
    // The parameterised test's timings start from there.
    h.RunSeconds(0.15);
    return net().screens().fullScreen;
  }

  Harness h;
  ServicesFixture services;
  AdNetworksFixture ads;
  Raised raised;
  std::shared_ptr<sdk::FullScreenAd> keep;
};

struct AdCase {
  const char* network;
  const char* format;
  const char* placement;  // what the card shows (AdMob has none)
  double countdown;       // seconds from the opening to the close button
  bool rewarded;
};

// GoogleTest finds this by its name and prints a failing case as, say, "MAX Rewarded" instead of
// raw bytes.
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.network << ' ' << c.format; }

class FullScreenAdOnScreen : public ::testing::TestWithParam<AdCase> {};

TEST_P(FullScreenAdOnScreen, CountsDownThenClosesOnceAtTheViewersPress) {
  const AdCase& c = GetParam();
  World w;
  // The placement is passed for AdMob too; its cases expect an empty one back.
  ASSERT_TRUE(w.Show(c.network, c.format, "OnWinNextButton")) << "the ad never opened";
  sdk::AdScreens s = w.net().screens();
  EXPECT_EQ(s.ad.network, c.network);
  EXPECT_EQ(s.ad.format, c.format);
  EXPECT_EQ(s.ad.placement, c.placement);
  EXPECT_EQ(s.ad.rewarded, c.rewarded);
  EXPECT_FALSE(s.ad.closable);
  // For a 3 s countdown this expects about 2.95 s left; the tolerance absorbs the rounding to
  // whole frames.
  EXPECT_NEAR(s.ad.secondsLeft, c.countdown - 0.05, 0.06);
  EXPECT_EQ(w.raised.opened.load(), 1);

  // Just before the end of the countdown: no close button, no reward, the press does nothing.
  w.h.RunSeconds(c.countdown - 0.3);
  // With a 3 s countdown the ad is now about 2.75 s in, 0.25 s short of closable.
  s = w.net().screens();
  EXPECT_FALSE(s.ad.closable);
  EXPECT_GT(s.ad.secondsLeft, 0);
  EXPECT_FALSE(w.net().CloseFullScreenAd());
  // Gives a wrongly accepted press time to show itself, and still ends about 0.2 s before the
  // countdown does.
  w.h.RunSeconds(0.05);
  EXPECT_TRUE(w.net().screens().fullScreen);
  EXPECT_EQ(w.raised.closed.load(), 0);
  EXPECT_EQ(w.raised.rewards.load(), 0) << "paid before its countdown ended";

  // Crosses the end of the countdown by about 0.1 s: 2.8 s becomes 3.1 s, or 5.8 s becomes 6.1 s
  // for a rewarded ad.
  w.h.RunSeconds(0.3);
  s = w.net().screens();
  EXPECT_TRUE(s.ad.closable);
  EXPECT_EQ(s.ad.secondsLeft, 0);
  EXPECT_EQ(w.raised.rewards.load(), c.rewarded ? 1 : 0);
  EXPECT_EQ(s.ad.rewardEarned, c.rewarded);

  EXPECT_TRUE(w.net().CloseFullScreenAd());
  EXPECT_FALSE(w.net().screens().fullScreen) << "the card goes at the press";
  EXPECT_FALSE(w.net().CloseFullScreenAd()) << "a second press closes nothing";
  // The card goes at once, but the closed callback is checked only after these frames have given
  // it time to arrive.
  w.h.RunFrames(2);
  EXPECT_EQ(w.raised.closed.load(), 1);
  EXPECT_FALSE(w.h.engine().isPaused()) << "the game resumes when the viewer closes the ad";
  w.h.RunSeconds(12);  // past the ad's own end
  EXPECT_EQ(w.raised.closed.load(), 1) << "closed twice";
  EXPECT_EQ(w.raised.rewards.load(), c.rewarded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullScreenAdOnScreen,
                         ::testing::Values(AdCase{"AdMob", "Interstitial", "", 3, false},
                                           AdCase{"AdMob", "Rewarded", "", 6, true},
                                           AdCase{"MAX", "Interstitial", "OnWinNextButton", 3, false},
                                           AdCase{"MAX", "Rewarded", "OnWinNextButton", 6, true}),
                         [](const auto& info) { return std::string(info.param.network) + info.param.format; });

// The parameterised cases run under the suite name Cases/FullScreenAdOnScreen, so this plain test
// can use the same name beside them.
TEST(FullScreenAdOnScreen, ARewardedAdLeftAloneClosesItselfOncePaidOnce) {
  World w;
  ASSERT_TRUE(w.Show("AdMob", "Rewarded", ""));
  // Passes both the reward at 6 s and the ad's own end at 10 s without a press.
  w.h.RunSeconds(11);
  EXPECT_FALSE(w.net().screens().fullScreen);
  EXPECT_EQ(w.raised.rewards.load(), 1);
  EXPECT_EQ(w.raised.closed.load(), 1);
  EXPECT_FALSE(w.net().CloseFullScreenAd()) << "nothing on the screen to close";
}

TEST(BannersOnScreen, AreListedWhereTheyWerePutOnlyWhileShownWithAnAd) {
  World w;
  auto banner = w.net().admob().CreateBanner("admob-banner", sdk::AdSize::Adaptive, sdk::AdPosition::Top);
  auto square = w.net().admob().CreateBanner("admob-squareBanner", sdk::AdSize::MediumRectangle, sdk::AdPosition::BottomLeft);
  EXPECT_TRUE(w.net().screens().banners.empty()) << "a banner with no ad yet shows nothing";
  banner->LoadAd();
  square->LoadAd();
  w.net().max().CreateAdView(sdk::MaxAdKind::MRec, "max-squareBanner", sdk::MaxAdViewPosition::CenterRight);
  // Longer than the 0.1 s load latency, so both AdMob banners have their ads by now.
  w.h.RunSeconds(0.3);
  sdk::AdScreens s = w.net().screens();
  ASSERT_EQ(s.banners.size(), 2u) << "the MAX view is created hidden until shown";
  EXPECT_EQ(s.banners[0].network, "AdMob");
  EXPECT_TRUE(s.banners[0].fullWidth);
  EXPECT_FALSE(s.banners[0].square);
  // Anchors run from 0 to 1, left to right and top to bottom: Top has y 0, BottomLeft is (0, 1)
  // and CenterRight is (1, 0.5).
  EXPECT_EQ(s.banners[0].anchorY, 0) << "Top";
  EXPECT_TRUE(s.banners[1].square);
  EXPECT_EQ(s.banners[1].anchorX, 0);
  EXPECT_EQ(s.banners[1].anchorY, 1) << "BottomLeft";

  w.net().max().ShowAdView(sdk::MaxAdKind::MRec, "max-squareBanner");
  banner->Hide();
  square->SetPosition(10, 20);
  // No frame has run since the calls above, so showing, hiding and moving must take effect in the
  // list at once. The hidden banner drops out and the square one moves up to index 0, ahead of the
  // MAX view.
  s = w.net().screens();
  ASSERT_EQ(s.banners.size(), 2u);
  // A banner placed by coordinates is marked custom and is located by its offsets.
  EXPECT_TRUE(s.banners[0].custom);
  EXPECT_EQ(s.banners[0].offsetX, 10);
  EXPECT_EQ(s.banners[0].offsetY, 20);
  EXPECT_EQ(s.banners[1].network, "MAX");
  EXPECT_TRUE(s.banners[1].square);
  EXPECT_EQ(s.banners[1].anchorX, 1);
  EXPECT_EQ(s.banners[1].anchorY, 0.5f) << "CenterRight";

  square->Destroy();
  w.net().max().HideAdView(sdk::MaxAdKind::MRec, "max-squareBanner");
  // The first banner is still hidden, so destroying the square one and hiding the MAX view leaves
  // the list empty.
  EXPECT_TRUE(w.net().screens().banners.empty());
}

}  // namespace
