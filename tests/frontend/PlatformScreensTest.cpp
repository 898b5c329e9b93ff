// The phone's own screens drawn from the simulated kits and pressed with a mouse: a
// full-screen ad covers the whole screen with a card that names its network (the title is as
// wide as the name set in that type), its close button appears only when the ad may be closed
// and then closes it; the alert dialog shows its title and its button, which a press works;
// a toast shows for a moment; a banner is a strip where it was put. Pictures are saved under
// the build folder.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <atomic>
#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "platform/frontend/PlatformScreens.h"
#include "platform/frontend/UiBatch.h"
#include "platform/frontend/UiPainter.h"
#include "platform/sdk/AdNetworks.h"
#include "tests/frontend/GlFixture.h"
#include "tests/support/ServicesFixture.h"

namespace {

using engine::Color;
using engine::Rect;
using frontend_test::GlTarget;

// The sizes fix every pixel figure below: y counts upward from the bottom edge, so a screen's top
// is at the larger y.
constexpr int kW = 1280, kH = 720;
const Color kBackdrop{1, 0, 1, 1};  // a colour none of the screens uses
// The layout counts 360 units to the screen's height, so here a unit is 2 pixels and a 50-unit
// strip is 100 pixels high.
constexpr float kUnit = kH / 360.0f;

// The waits in the tests lean on these numbers: the 0.1 s latencies end within the fixture's short
// runs, and 3 s and 5 s are the countdowns the ad cases wait out. The duration of 10 s is longer
// than either.
sdk::AdNetworksConfig Networks() {
  sdk::AdFormatBehaviour b;
  b.loadLatencySeconds = 0.1;
  b.showLatencySeconds = 0.1;
  b.durationSeconds = 10;
  b.rewardAfterSeconds = 5;
  b.closableAfterSeconds = 3;
  return testing_support::NetworksOf({"banner", "interstitial", "rewarded"}, {"interstitial", "rewarded"}, b);
}

// The GL target, painter and measuring batch are made once per suite, while the harness, services
// and networks are new for each test, so no ad, toast or dialog carries over.
class Screens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    target_ = new GlTarget(kW, kH);
    // Without a display the painter and the batch stay null; SetUp then leaves before a test body
    // can use them, and deleting null does nothing.
    if (target_->ok()) {
      painter_ = new frontend::UiPainter(frontend_test::FontFile());
      measure_ = new frontend::UiBatch(frontend_test::FontFile());
    }
  }
  static void TearDownTestSuite() {
    // Taken down in reverse order, so that the GL target outlives what was made on it. The
    // pointers are nulled because FullScreenAd, a suite of its own, shares these statics.
    delete measure_;
    delete painter_;
    delete target_;
    measure_ = nullptr;
    painter_ = nullptr;
    target_ = nullptr;
  }
  void SetUp() override {
    // The macro returns from SetUp, so the test body is not run. TearDown still is, and resetting
    // its empty pointers is harmless.
    if (!target_->ok()) ARCHERY_NO_DISPLAY(target_->error());
    h = std::make_unique<testing_support::Harness>();
    h->engine().screen().SetSize(kW, kH);
    services = std::make_unique<testing_support::ServicesFixture>(*h);
    ads = std::make_unique<testing_support::AdNetworksFixture>(*h, *services, &h->device(), Networks());
    net().admob().Initialize([] {});
    net().max().SetSdkKey(std::string(86, 'k'));
    net().max().InitializeSdk([] {});
    h->RunSeconds(0.3);
  }
  void TearDown() override {
    // The reverse of SetUp: the networks hold on to the harness and services they were built from,
    // so those must go last.
    keep.reset();
    ads.reset();
    services.reset();
    h.reset();
  }
  sdk::AdNetworks& net() { return ads->networks(); }
  // The pixel checks after a call look at this frame until the next Draw. Whatever keeps the
  // backdrop's colour is where the game would show.
  void Draw(const std::string& png) {
    target_->Clear(kBackdrop);
    painter_->Draw(h->engine(), kW, kH);
    target_->Read();
    target_->SavePng(png);
  }
  // Width in pixels of `text` in the screens' type of `size` units.
  float Measured(const std::string& text, float size, bool bold) {
    frontend::TextStyle st;
    st.pixelSize = size * kUnit;
    st.bold = bold;
    measure_->Begin(kW, kH, kW, kH);
    float w = measure_->MeasureLine(text, st);
    measure_->End();
    return w;
  }
  // The two networks are driven differently: AdMob hands over an ad object, which `keep` holds
  // while it shows, whereas MAX is asked by unit name. It returns void because ASSERT_TRUE
  // requires that.
  void ShowAd(const std::string& network, bool rewarded) {
    if (network == "AdMob") {
      std::atomic<bool> done{false};
      net().admob().Load(rewarded ? sdk::AdMobFormat::Rewarded : sdk::AdMobFormat::Interstitial,
                         rewarded ? "admob-rewarded" : "admob-interstitial",
                         [&](std::shared_ptr<sdk::FullScreenAd> a, std::optional<sdk::AdError>) {
                           keep = std::move(a);
                           done = true;
                         });
      h->RunUntil([&] { return done.load(); }, 2);
      // Empty if no answer came in time, or if the answer brought no ad.
      ASSERT_TRUE(keep);
      keep->Show([](const sdk::Reward&) {});
    } else {
      sdk::MaxAdKind k = rewarded ? sdk::MaxAdKind::Rewarded : sdk::MaxAdKind::Interstitial;
      std::string unit = rewarded ? "max-rewarded" : "max-interstitial";
      net().max().Load(k, unit);
      h->RunUntil([&] { return net().max().IsReady(k, unit); }, 2);
      net().max().Show(k, unit, "OnLoseRetryButton");
    }
    // Longer than the 0.1 s show latency, so the ad is up when this returns.
    h->RunSeconds(0.2);
    ASSERT_TRUE(net().screens().fullScreen);
  }

  static inline GlTarget* target_ = nullptr;
  static inline frontend::UiPainter* painter_ = nullptr;
  static inline frontend::UiBatch* measure_ = nullptr;
  std::unique_ptr<testing_support::Harness> h;
  std::unique_ptr<testing_support::ServicesFixture> services;
  std::unique_ptr<testing_support::AdNetworksFixture> ads;
  std::shared_ptr<sdk::FullScreenAd> keep;
  frontend::PlatformScreens place;
};

// `network` both picks the branch in ShowAd and is the title expected on the card; `countdown` is
// in seconds. `name` goes into picture names and the test's name, so it must be letters and
// digits.
struct AdCase {
  const char* network;
  bool rewarded;
  double countdown;
  const char* name;
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's bytes.
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

class FullScreenAd : public Screens, public ::testing::WithParamInterface<AdCase> {};

TEST_P(FullScreenAd, CoversTheScreenNamesTheNetworkAndClosesOnlyWhenItMay) {
  const AdCase& c = GetParam();
  ShowAd(c.network, c.rewarded);
  Draw(std::string("ad-") + c.name + "-counting");
  // Ink counts pixels that differ from the backdrop, so a full cover gives 1280 * 720 = 921600 and
  // leaves 0.
  int uncovered = kW * kH - target_->Ink({0, 0, float(kW), float(kH)}, kBackdrop, 30);
  EXPECT_EQ(uncovered, 0) << "the ad leaves the game visible";

  frontend::PlatformScreens::Placement p = place.Place(h->engine());
  Rect card = p.adCard;
  ASSERT_GT(card.width, kW * 0.3f);
  // A band from 62 down to 24 units below the card's top edge, 20 units in from either side.
  Rect titleRow{card.x + 20 * kUnit, card.y + card.height - 62 * kUnit, card.width - 40 * kUnit, 38 * kUnit};
  Rect title = target_->InkBounds(titleRow, Color::white(), 60);
  EXPECT_NEAR(title.width, Measured(c.network, 30, true), 9) << "the card's title is the network's name";
  EXPECT_NEAR(title.x + title.width / 2, card.x + card.width / 2, 4);

  // While counting down: the corner shows the seconds, and a press there closes nothing.
  Color counting = target_->Mean(p.adClose);
  EXPECT_TRUE(painter_->Press(h->engine(), p.adClose.center())) << "a press on the ad never reaches the game";
  h->RunFrames(2);
  EXPECT_TRUE(net().screens().fullScreen);
  EXPECT_TRUE(painter_->Press(h->engine(), {kW * 0.3f, kH * 0.5f}));

  // Added to the time already run since the ad was shown, so the countdown is surely over.
  h->RunSeconds(c.countdown);
  Draw(std::string("ad-") + c.name + "-closable");
  Color closable = target_->Mean(p.adClose);
  EXPECT_GT(closable.r + closable.g + closable.b, counting.r + counting.g + counting.b + 150) << "no close button";
  // The placement was taken while counting, so this also needs the button to appear exactly where
  // the seconds stood.
  EXPECT_TRUE(painter_->Press(h->engine(), p.adClose.center()));
  h->RunFrames(2);
  EXPECT_FALSE(net().screens().fullScreen) << "the close button did not close the ad";
  Draw(std::string("ad-") + c.name + "-closed");
  EXPECT_EQ(target_->Ink({0, 0, float(kW), float(kH)}, kBackdrop, 30), 0) << "the game is visible again";
  EXPECT_FALSE(painter_->Press(h->engine(), p.adClose.center())) << "with the ad gone, presses are the game's";
}

// Interstitials wait the 3 s of closableAfterSeconds, rewarded ads the 5 s of rewardAfterSeconds.
INSTANTIATE_TEST_SUITE_P(Networks, FullScreenAd,
                         ::testing::Values(AdCase{"AdMob", false, 3, "AdMobInterstitial"},
                                           AdCase{"AdMob", true, 5, "AdMobRewarded"},
                                           AdCase{"MAX", true, 5, "MAXRewarded"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screens, TheOfflineDialogShowsItsTextsAndItsButtonWorks) {
  std::atomic<int> pressed{0};
  device::AlertDialog d;
  d.title = "No Internet Connection";
  d.message = "No Internet Connection, Please Connect To Internet To Proceed";
  d.button = "OK";
  d.cancellable = false;
  d.onButton = [&] { ++pressed; };
  h->device().ShowAlertDialog(d);
  Draw("dialog-offline");
  frontend::PlatformScreens::Placement p = place.Place(h->engine());
  ASSERT_GT(p.dialog.width, 0);
  Rect label = target_->InkBounds(p.dialogButton, {0.94f, 0.96f, 0.96f, 1}, 60);
  EXPECT_NEAR(label.width, Measured("OK", 15, true), 4) << "the button reads OK";
  Rect titleRow{p.dialog.x + 10 * kUnit, p.dialog.y + p.dialog.height - 60 * kUnit, p.dialog.width - 20 * kUnit, 40 * kUnit};
  Rect title = target_->InkBounds(titleRow, {0.98f, 0.98f, 0.99f, 1}, 60);
  EXPECT_NEAR(title.width, Measured(d.title, 18, true), 6);
  // A corner outside the dialog, where the undimmed backdrop has full red, 255.
  Color dimmed = target_->Mean({0, 0, 40, 40});
  EXPECT_LT(dimmed.r, 140) << "the game behind the dialog is dimmed";

  EXPECT_TRUE(painter_->Press(h->engine(), {5, 5})) << "the dialog is modal";
  EXPECT_EQ(pressed.load(), 0);
  EXPECT_TRUE(painter_->Press(h->engine(), p.dialogButton.center()));
  // No frame is run in between: the press itself must call the button's handler.
  EXPECT_EQ(pressed.load(), 1);
  EXPECT_FALSE(h->device().dialogOpen());
}

TEST_F(Screens, AToastShowsForAMomentAndABannerIsAStripWhereItWasPut) {
  auto banner = net().admob().CreateBanner("admob-banner", sdk::AdSize::Adaptive, sdk::AdPosition::Top);
  banner->LoadAd();
  h->RunSeconds(0.3);
  // Raised after the banner's loading time, so that wait uses up none of the toast's own.
  h->device().ShowToast("No Video Available");
  Draw("toast-and-banner");
  Rect strip{0, kH - 50 * kUnit, float(kW), 50 * kUnit};
  EXPECT_EQ(target_->Ink(strip, kBackdrop, 30), int(strip.width * strip.height)) << "the banner spans the top";
  // Equal counts for y 0 to 619 and for the bottom 288 rows mean that nothing is drawn between
  // toast and banner.
  EXPECT_EQ(target_->Ink({0, 0, float(kW), kH - 50 * kUnit - 1}, kBackdrop, 30),
            target_->Ink({0, 0, float(kW), kH * 0.4f}, kBackdrop, 30))
      << "nothing but the toast below the banner";
  Rect toast = target_->InkBounds({0, 0, float(kW), kH * 0.4f}, kBackdrop, 30);
  EXPECT_NEAR(toast.x + toast.width / 2, kW / 2.0f, 3) << "the toast sits at the bottom centre";
  EXPECT_GT(toast.width, Measured("No Video Available", 15, false));
  EXPECT_TRUE(painter_->Press(h->engine(), {kW / 2.0f, kH - 10.0f})) << "a press on the banner is the banner's";

  h->RunSeconds(frontend::PlatformScreens::kToastSeconds + 0.1);
  // With the banner hidden too, a single empty frame proves that both are gone.
  banner->Hide();
  Draw("toast-gone");
  EXPECT_EQ(target_->Ink({0, 0, float(kW), float(kH)}, kBackdrop, 30), 0);
}

}  // namespace
