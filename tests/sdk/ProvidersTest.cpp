// The kits are reached through the provider picked when the services are made, and the event
// log around that provider keeps the same records whichever provider it is: here a relay that
// keeps a trail of its own before it hands each call to the simulated kits. The relay sees
// exactly the calls the log records, the wrapped objects the kits hand back (a consent form,
// an ad, a banner view) included, and the simulated kits behind it still answer.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/LoggedServices.h"
#include "platform/sdk/Services.h"
#include "tests/support/ProviderRelays.h"
#include "tests/support/ServicesFixture.h"

namespace {

using testing_support::Harness;

// Puts a recording relay between the services and the simulated kits, then compares the relay's
// log with the services' own log, call by call and in order. Records are reduced to service,
// operation and arguments, so times play no part. Each provider test starts chains of callbacks,
// runs engine frames until flags set at the ends of those chains are up, and compares only then.
// The last test covers a factory that returns null, which must make the constructor throw.
struct Call {
  std::string service, op, args;
  bool operator==(const Call&) const = default;
};
// Lets a failed comparison of two call lists print the calls in readable form.
std::ostream& operator<<(std::ostream& o, const Call& c) { return o << c.service << "." << c.op << c.args; }

std::vector<Call> Calls(const sdk::EventLog& log) {
  std::vector<Call> out;
  for (auto& r : log.All()) out.push_back({r.service, r.op, r.args});
  return out;
}

using testing_support::AdsRelay;
using testing_support::ServicesRelay;

TEST(ServiceProviders, TheLogKeepsTheSameRecordsAroundAnotherProvider) {
  Harness h;
  // Declared ahead of services and so destroyed after them: the relay made by the factory never
  // outlives the log it was given.
  sdk::EventLog seen;
  sdk::ServicesConfig config;
  // These two settings let LoadForm hand back a form. Without one, Show is skipped, dismissed
  // stays false and the wait below runs out.
  config.consentStatus = "Required";
  config.consentFormAvailable = true;
  sdk::Services services(config, h.defaultPrefs(), "",
                         [&](const sdk::ServicesConfig& c, storage::SettingsStore& prefs) {
                           return std::make_unique<ServicesRelay>(c, prefs, seen);
                         });
  auto& system = h.engine().AddSystem<sdk::ServicesSystem>(h.engine(), services);

  // Atomic because completions can run on a worker's thread while the main thread polls the flags.
  std::atomic<bool> dismissed{false}, reviewed{false};
  services.firebaseAnalytics().LogEvent("Level_Start", {{"level", int64_t(3)}, {"area", std::string("Jungle")}});
  services.adjust().TrackAdRevenue({"applovin_max_sdk", 0.002, "USD", "AppLovin", "unit"});
  // Each step starts in the callback of the one before it, so the order Update, LoadForm, Show is
  // fixed.
  services.consentInformation().Update({}, [&](std::optional<sdk::FormError>) {
    services.consentInformation().LoadForm([&](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError>) {
      if (form) form->Show([&](std::optional<sdk::FormError>) { dismissed = true; });
    });
  });
  services.reviewManager().RequestReviewFlow([&](std::shared_ptr<sdk::PlayReviewInfo> info, sdk::ReviewErrorCode) {
    services.reviewManager().LaunchReviewFlow(info, [&](sdk::ReviewErrorCode) { reviewed = true; });
  });
  ASSERT_TRUE(h.RunUntil([&] { return dismissed.load() && reviewed.load(); }, 10));
  // The engine in h outlives services but still holds a system built on them, so the system is
  // detached before services go.
  system.Detach();

  std::vector<Call> logged = Calls(services.events());
  EXPECT_EQ(logged, Calls(seen));
  EXPECT_EQ(services.events().Count("consent", "Show"), 1u) << "the form the provider loaded is shown through the log";
  EXPECT_EQ(services.events().Count("review", "LaunchReviewFlow"), 1u);
  // The parameters were passed with level first and are recorded in key order, area first.
  EXPECT_EQ(services.events().Find("firebase", "LogEvent").at(0).Arg("parameters"), R"({"area":"Jungle","level":3})");
  // The simulated kits behind the relay answered: the form left its answers.
  EXPECT_TRUE(h.defaultPrefs().HasKey("IABTCF_PurposeConsents"));
}

TEST(AdNetworkProviders, TheLogKeepsTheSameRecordsAroundAnotherProvider) {
  Harness h;
  testing_support::ServicesFixture services(h);
  sdk::EventLog seen;
  // Short times keep the run well inside the waits of 5 and 20 seconds. The reward at 0.5 falls
  // within the 1 second the ad lasts.
  sdk::AdFormatBehaviour b;
  b.loadLatencySeconds = b.showLatencySeconds = 0.1;
  b.durationSeconds = 1;
  b.rewardAfterSeconds = 0.5;
  b.closableAfterSeconds = 0.5;
  sdk::AdNetworks ads(services.services(), &h.device(), testing_support::NetworksOf({"interstitial", "banner"}, {"rewarded"}, b),
                      [&](const sdk::AdNetworksConfig& c, const device::Device* d) {
                        return std::make_unique<AdsRelay>(c, d, seen);
                      });
  std::atomic<int> covered{0};
  // Adds 1 when the screen is covered and 0 when it is uncovered, so only the coverings are
  // counted.
  ads.SetScreenCoverListener([&](bool on) { covered += on; });

  std::shared_ptr<sdk::FullScreenAd> ad;
  std::atomic<bool> loaded{false}, closed{false}, rewarded{false};
  ads.admob().Initialize([] {});
  ads.admob().Load(sdk::AdMobFormat::Interstitial, "admob-interstitial",
                   [&](std::shared_ptr<sdk::FullScreenAd> a, std::optional<sdk::AdError>) {
                     // The ad is stored before loaded is set: the main thread reads the pointer
                     // only after it sees the flag.
                     ad = std::move(a);
                     loaded = true;
                   });
  auto banner = ads.admob().CreateBanner("admob-banner", sdk::AdSize::Banner, sdk::AdPosition::Bottom);
  banner->LoadAd();
  banner->SetPosition(10, 20);
  ASSERT_TRUE(h.RunUntil([&] { return loaded.load(); }, 5));
  ASSERT_NE(ad, nullptr);
  sdk::FullScreenContentEvents events;
  events.OnAdFullScreenContentClosed = [&] { closed = true; };
  // The events are in place before Show, so the closing cannot be missed.
  ad->SetEvents(events);
  ad->Show();
  ads.max().SetSdkKey(std::string(86, 'k'));
  sdk::MaxCallbacks callbacks;
  // The rewarded ad is driven by events: initialization starts the load, the loaded event shows
  // the ad, and the reward event sets the flag. The callbacks are therefore registered before
  // InitializeSdk.
  callbacks.OnAdLoadedEvent = [&](const std::string& id, const sdk::MaxAdInfo&) {
    ads.max().Show(sdk::MaxAdKind::Rewarded, id, "OnRewardedShop");
  };
  callbacks.OnAdReceivedRewardEvent = [&](const std::string&, const sdk::MaxReward&, const sdk::MaxAdInfo&) {
    rewarded = true;
  };
  ads.max().SetCallbacks(sdk::MaxAdKind::Rewarded, callbacks);
  ads.max().InitializeSdk([&] { ads.max().Load(sdk::MaxAdKind::Rewarded, "max-rewarded"); });
  ASSERT_TRUE(h.RunUntil([&] { return closed.load() && rewarded.load(); }, 20));
  ad->Destroy();
  banner->Destroy();
  // The listener refers to covered, which is destroyed before ads, so it is removed while both
  // still exist.
  ads.SetScreenCoverListener({});

  std::vector<Call> logged;
  // The services' log also takes records of other services, which the ads relay never sees, so
  // only the two ad networks are compared.
  for (auto& c : Calls(services.events()))
    if (c.service == "admob" || c.service == "max") logged.push_back(c);
  EXPECT_EQ(logged, Calls(seen));
  for (const char* op : {"Show", "Destroy", "LoadBanner", "SetPosition", "DestroyBanner"})
    EXPECT_EQ(services.events().Count("admob", op), 1u) << op << ": an object the provider handed back is logged";
  EXPECT_EQ(services.events().Count("max", "ShowRewardedAd"), 1u);
  // One covering by the interstitial and one by the rewarded ad; the banner adds none.
  EXPECT_EQ(covered.load(), 2) << "the provider's screen cover reaches the listener";
}

TEST(ServiceProviders, AFactoryThatMakesNothingIsRefused) {
  storage::MemorySettingsStore prefs;
  // Caught by hand because the message is checked too. An exception of another type escapes and
  // fails the test.
  try {
    sdk::Services s(sdk::ServicesConfig{}, prefs, "", [](const sdk::ServicesConfig&, storage::SettingsStore&) {
      return std::unique_ptr<sdk::ServiceProvider>();
    });
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "the services provider made no back-end");
  }
}

}  // namespace
