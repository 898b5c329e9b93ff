// The simulated services answer as the real kits do: remote config conversions and fetch
// outcomes, the consent form's answers in the default preferences, the review outcomes.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "platform/sdk/Services.h"
#include "tests/support/ServicesFixture.h"

namespace {

// Drives the simulated kits through their callback interfaces and checks what they answer. Most
// tests fill a ServicesConfig with the wished outcome, build a ServicesFixture on a Harness, make
// one or more calls and then step simulated time, because answers arrive while frames run. State
// carries over between steps: a fetch must come before its activation, a consent update before the
// form is loaded and shown, and a review request before the launch. The value conversions need no
// clock and are tested on plain objects.
struct Conversion {
  const char* text;
  bool asBool;
  int64_t asLong;
  double asDouble;
  friend std::ostream& operator<<(std::ostream& o, const Conversion& c) { return o << '"' << c.text << '"'; }
};

class RemoteValueConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(RemoteValueConversion, ReadsAsTheServiceConvertsIt) {
  sdk::ConfigValue v{GetParam().text};
  // The boolean reading is not a test for non-zero: "1" is true, but "20" and "-1" are false
  // although both are valid numbers.
  EXPECT_EQ(v.BooleanValue(), GetParam().asBool);
  EXPECT_EQ(v.LongValue(), GetParam().asLong);
  EXPECT_EQ(v.DoubleValue(), GetParam().asDouble);
}

// The rows pin down where the three readings part. "20" is 20 as a number but false as a boolean,
// and "3x" gives 0 rather than 3, so a numeric prefix is not enough. The empty text and "abc" fall
// back to false and 0 without an error.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteValueConversion,
                         ::testing::Values(Conversion{"true", true, 0, 0}, Conversion{"FALSE", false, 0, 0},
                                           Conversion{"1", true, 1, 1}, Conversion{"0", false, 0, 0},
                                           Conversion{"-1", false, -1, -1}, Conversion{"20", false, 20, 20},
                                           Conversion{"0.15000000596046448", false, 0, 0.15000000596046448},
                                           Conversion{"", false, 0, 0}, Conversion{"abc", false, 0, 0},
                                           Conversion{"3x", false, 0, 0}));

TEST(RemoteConfigDefaults, ADoubleDefaultReadsBackWithEveryDigit) {
  // Widening 0.15f to double exposes the float's rounding, so the text needs all seventeen digits.
  // A shorter text such as "0.15" would read back as a different double and fail the exact
  // comparison below.
  EXPECT_EQ(sdk::DefaultText(double(0.15f)), "0.15000000596046448");
  EXPECT_EQ(sdk::ConfigValue{sdk::DefaultText(double(0.15f))}.DoubleValue(), double(0.15f));
  EXPECT_EQ(sdk::DefaultText(int64_t(-1)), "-1");
  EXPECT_EQ(sdk::DefaultText(false), "false");
}

struct FetchCase {
  const char* outcome;
  const char* reason;
  sdk::LastFetchStatus status;
  const char* adTime;  // after activation
  friend std::ostream& operator<<(std::ostream& o, const FetchCase& c) { return o << c.outcome << " " << c.reason; }
};

class RemoteFetch : public ::testing::TestWithParam<FetchCase> {};

TEST_P(RemoteFetch, OnlyASuccessfulFetchChangesTheValues) {
  testing_support::Harness h(0.25);
  sdk::ServicesConfig c;
  c.fetchOutcome = GetParam().outcome;
  c.fetchFailureReason = GetParam().reason;
  // The server's 30 differs from the default of 20, so the text read at the end shows which source
  // won. RateUsLevel is left out here on purpose of the check: its default of 4 has to survive
  // even a successful activation.
  c.serverValues = {{"AdTime", "30"}};
  testing_support::ServicesFixture s(h, c);
  sdk::RemoteConfig& rc = s.services().remoteConfig();
  bool defaultsSet = false, fetched = false, activated = false;
  rc.SetDefaultsAsync({{"AdTime", 20.0}, {"RateUsLevel", int64_t(4)}}, [&] { defaultsSet = true; });
  h.RunFrames(1);
  EXPECT_TRUE(defaultsSet);
  rc.FetchAsync(0, [&] { fetched = true; });
  h.RunFrames(8);
  // The completion callback runs for failed and pending outcomes too, so being called says nothing
  // about success. The caller has to read lastFetchStatus for that.
  ASSERT_TRUE(fetched);
  EXPECT_EQ(rc.Info().lastFetchStatus, GetParam().status);
  // Activation also completes when the fetch brought nothing new. The flag passed to the callback
  // is ignored here; the values read afterwards are what count.
  rc.ActivateAsync([&](bool) { activated = true; });
  h.RunFrames(2);
  EXPECT_TRUE(activated);
  EXPECT_EQ(rc.GetValue("AdTime").text, GetParam().adTime);
  EXPECT_EQ(rc.GetValue("RateUsLevel").LongValue(), 4);
  // A key with neither a default nor a server value reads as an empty text, not as an error.
  EXPECT_EQ(rc.GetValue("Unknown").text, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteFetch,
                         ::testing::Values(FetchCase{"success", "Error", sdk::LastFetchStatus::Success, "30"},
                                           FetchCase{"failure", "Throttled", sdk::LastFetchStatus::Failure, "20"},
                                           FetchCase{"failure", "Invalid", sdk::LastFetchStatus::Failure, "20"},
                                           FetchCase{"pending", "Error", sdk::LastFetchStatus::Pending, "20"}));

TEST(RemoteFetch, AThrottledFetchSaysUntilWhen) {
  testing_support::Harness h(0.25);
  sdk::ServicesConfig c;
  c.fetchOutcome = "failure";
  c.fetchFailureReason = "Throttled";
  c.fetchLatencySeconds = 0.5;
  c.throttledForSeconds = 100;
  testing_support::ServicesFixture s(h, c);
  s.services().remoteConfig().FetchAsync(0, [] {});
  h.RunFrames(3);
  auto info = s.services().remoteConfig().Info();
  EXPECT_EQ(info.lastFetchFailureReason, sdk::FetchFailureReason::Throttled);
  // The end time is the latency plus the throttle period, 0.5 + 100 = 100.5, so the period counts
  // from the moment the fetch fails and not from the call.
  EXPECT_DOUBLE_EQ(info.throttledEndTime, 100.5);
}

TEST(SimulatedConsent, TheDismissedFormLeavesItsAnswersInTheDefaultPreferences) {
  testing_support::Harness h(0.25);
  sdk::ServicesConfig c;
  c.answerPurposeConsents = "1100000000";
  c.answerGdprApplies = 1;
  testing_support::ServicesFixture s(h, c);
  auto& ci = s.services().consentInformation();
  // Starts out holding an error, so the check for an empty value passes only if the callback
  // really ran and reported success.
  std::optional<sdk::FormError> updateError{sdk::FormError{}};
  ci.Update({}, [&](std::optional<sdk::FormError> e) { updateError = e; });
  h.RunSeconds(1);
  EXPECT_FALSE(updateError.has_value());
  EXPECT_EQ(ci.ConsentStatus(), sdk::UmpConsentStatus::Required);
  std::shared_ptr<sdk::ConsentForm> form;
  ci.LoadForm([&](std::shared_ptr<sdk::ConsentForm> f, std::optional<sdk::FormError>) { form = f; });
  h.RunSeconds(1);
  ASSERT_TRUE(form);
  bool dismissed = false;
  form->Show([&](std::optional<sdk::FormError> e) { dismissed = !e; });
  h.RunSeconds(1);
  EXPECT_FALSE(dismissed);  // the player is still reading
  // The answers are written when the form is dismissed, not when it is shown. Code that reads the
  // key right after Show finds nothing.
  EXPECT_FALSE(h.defaultPrefs().HasKey("IABTCF_PurposeConsents"));
  h.RunSeconds(1.5);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(h.defaultPrefs().GetString("IABTCF_PurposeConsents"), "1100000000");
  EXPECT_EQ(h.defaultPrefs().GetInt("IABTCF_gdprApplies"), 1);
  EXPECT_EQ(ci.ConsentStatus(), sdk::UmpConsentStatus::Obtained);
  // Three calls were made, Update, LoadForm and Show, and the log holds three entries; the
  // dismissal adds none.
  EXPECT_EQ(s.events().Count("consent"), 3u);
}

TEST(SimulatedConsent, AnUpdateErrorCarriesTheConfiguredMessage) {
  testing_support::Harness h(0.25);
  sdk::ServicesConfig c;
  c.consentUpdateError = "Publisher misconfiguration";
  testing_support::ServicesFixture s(h, c);
  std::optional<sdk::FormError> error;
  s.services().consentInformation().Update({}, [&](std::optional<sdk::FormError> e) { error = e; });
  h.RunSeconds(1);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, "Publisher misconfiguration");
}

TEST(SimulatedReview, WithoutPlayServicesNeitherStepSucceeds) {
  testing_support::Harness h(0.25);
  sdk::ServicesConfig c;
  c.reviewRequestError = "PlayStoreNotFound";
  testing_support::ServicesFixture s(h, c);
  auto& rm = s.services().reviewManager();
  std::optional<sdk::ReviewErrorCode> req, launch;
  std::shared_ptr<sdk::PlayReviewInfo> info;
  // The parameter c is the error code and hides the configuration c of the enclosing test.
  rm.RequestReviewFlow([&](std::shared_ptr<sdk::PlayReviewInfo> i, sdk::ReviewErrorCode c) {
    info = i;
    req = c;
  });
  h.RunSeconds(1);
  EXPECT_EQ(req, sdk::ReviewErrorCode::PlayStoreNotFound);
  EXPECT_FALSE(info);
  // The failed request left info null, and it is passed on as it is: the launch has to answer with
  // its own error code, ErrorLaunchingFlow, instead of repeating PlayStoreNotFound.
  rm.LaunchReviewFlow(info, [&](sdk::ReviewErrorCode c) { launch = c; });
  h.RunSeconds(2);
  EXPECT_EQ(launch, sdk::ReviewErrorCode::ErrorLaunchingFlow);
}

}  // namespace
