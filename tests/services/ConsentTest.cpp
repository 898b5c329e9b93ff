// The consent flow and the reduction of the IAB TCF keys to the two stored facts.

#include <gtest/gtest.h>

#include <ostream>

#include "core/StoredKeys.h"
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

// Runs the whole start-up with a scripted consent form and checks what remains: the two stored
// facts, the events sent on to the services and the initialised state. Configuration and device
// profile go into ServicesWorld, Start begins the flow, and several simulated seconds let the
// form, its evaluation and the later push to the services finish. Values stored or set before
// Start stand for earlier choices. They matter where no form is shown or where the answers decide
// nothing.
struct TcfCase {
  const char* consents;  // nullptr: the form leaves no consents key
  int gdprApplies;
  int storedApplies;       // -1: nothing stored
  int storedPersonalized;  // -1: nothing stored
  bool errorEvent;
  friend std::ostream& operator<<(std::ostream& o, const TcfCase& c) {
    return o << (c.consents ? c.consents : "<none>") << " applies " << c.gdprApplies;
  }
};

class TcfEvaluation : public ::testing::TestWithParam<TcfCase> {};

TEST_P(TcfEvaluation, TheFormsAnswersBecomeTheStoredConsent) {
  sdk::ServicesConfig c;
  // A missing key and an empty text are separate cases, so the null pointer becomes a flag of its
  // own. The text below falls back to "", since a std::string must not be built from a null
  // pointer.
  c.answerPurposeConsentsSet = GetParam().consents != nullptr;
  c.answerPurposeConsents = GetParam().consents ? GetParam().consents : "";
  c.answerGdprApplies = GetParam().gdprApplies;
  services_test::ServicesWorld w(c);
  w.Start();
  w.h.RunSeconds(9);
  // Holds for the failing rows too: an evaluation error still ends the consent step as
  // initialised.
  EXPECT_TRUE(w.consent->IsInitialized());
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::ISGDPRAPPLIES, -1), GetParam().storedApplies);
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::ISPERSONALIZEDADS, -1), GetParam().storedPersonalized);
  bool error = false;
  // rfind with position 0 tests whether the message starts with this prefix, so the rest of the
  // error text may vary and other errors are not counted.
  for (auto& r : w.events().Find("gameanalytics", "NewErrorEvent"))
    error = error || r.Text("message").rfind("all_try_catch_errosOn OnShowForm : ", 0) == 0;
  EXPECT_EQ(error, GetParam().errorEvent);
  // The result reaches the services once start-up is over.
  EXPECT_GE(w.events().Count("adjust", "TrackThirdPartySharing"), 1u);
}

// The rows with twelve and five digits expect -1 for both facts: when the evaluation fails,
// neither key is written, so no half result is left behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, TcfEvaluation,
    ::testing::Values(TcfCase{"1111111111", 1, 1, 1, false},  // ten '1': applies, personalised
                      TcfCase{"1100110101", 1, 1, 0, false},  // '0' for purposes 3, 4, 5, 6 and 8
                      TcfCase{"0000000000", 0, 0, 0, false},  // nothing consented
                      TcfCase{"", 1, 1, 1, false},            // an empty text counts as personalised
                      TcfCase{nullptr, 0, 0, 1, false},       // no key at all reads as empty
                      TcfCase{"11111111111", 1, 1, 1, false}, // eleven digits still fit
                      TcfCase{"111111111111", 1, -1, -1, true},  // twelve do not: error, nothing stored
                      TcfCase{"11111", 1, -1, -1, true}));       // too short for purpose 7

TEST(Consent, ThePurposeDigitsAreKeptAndThePreviousChoiceStandsForOtherPatterns) {
  sdk::ServicesConfig c;
  c.answerPurposeConsents = "1011111111";  // purpose 2 refused: neither rule applies
  services_test::ServicesWorld w(c);
  // A character, not a number, and set before Start. The refused purpose 2 matches neither rule,
  // so this earlier value is what ends up stored as 1.
  w.consent->ispersonlizd = '1';  // chosen earlier in the run
  w.Start();
  w.h.RunSeconds(9);
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::ISPERSONALIZEDADS, -1), 1);
  // There are eleven places for ten digits. The last one keeps its '0', which turns "1011111111"
  // into "10111111110".
  EXPECT_EQ(std::string(w.consent->purposeConsentsDefault.begin(), w.consent->purposeConsentsDefault.end()),
            "10111111110");
  EXPECT_EQ(w.consent->purposeOneString, '1');
}

TEST(Consent, WithoutANetworkNothingIsAskedAndEarlierValuesAreReported) {
  device::DeviceProfile p;
  p.reachability = device::NetworkReachability::NotReachable;
  services_test::ServicesWorld w({}, p);
  w.h.prefs().SetInt(StoredKeys::ISGDPRAPPLIES, 1);
  w.h.prefs().SetInt(StoredKeys::ISPERSONALIZEDADS, 0);
  w.Start();
  w.h.RunSeconds(9);
  // No consent call of any kind is made while offline, so the step stays uninitialised and nothing
  // is pushed to Adjust.
  EXPECT_EQ(w.events().Count("consent"), 0u);
  EXPECT_FALSE(w.consent->IsInitialized());
  EXPECT_EQ(w.events().Count("adjust", "TrackThirdPartySharing"), 0u);
  bool reported = false;
  for (auto& r : w.events().Find("appmetrica", "ReportEvent"))
    reported = reported || r.Text("json") == R"({"GDPRStatus":{"ISPERSONALIZEDADS":"False"}})";
  EXPECT_TRUE(reported);
}

TEST(Consent, ASettledStatusShowsNoFormAndLeavesTheStoredValues) {
  sdk::ServicesConfig c;
  c.consentStatus = "NotRequired";
  services_test::ServicesWorld w(c);
  w.h.prefs().SetInt(StoredKeys::ISPERSONALIZEDADS, 0);
  w.Start();
  w.h.RunSeconds(9);
  EXPECT_EQ(w.events().Count("consent", "Show"), 0u);
  EXPECT_TRUE(w.consent->IsInitialized());
  // With no form there are no answers to evaluate: the earlier 0 stays, and the applies key, which
  // was not set, is not created.
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::ISPERSONALIZEDADS, -1), 0);
  EXPECT_FALSE(w.h.prefs().HasKey(StoredKeys::ISGDPRAPPLIES));
  // Initialised before the proceed routine: it pushed the stored consent itself.
  EXPECT_EQ(w.events().Count("adjust", "TrackThirdPartySharing"), 1u);
}

struct ConsentError {
  const char* step;
  sdk::ServicesConfig config;
  friend std::ostream& operator<<(std::ostream& o, const ConsentError& c) { return o << c.step; }
};

class ConsentSdkError : public ::testing::TestWithParam<ConsentError> {};

// Each row breaks one step of the flow: update, load or show. Start-up must still complete, so the
// rest of the SDKs do not depend on a finished consent, and the engine counts no error.
TEST_P(ConsentSdkError, IsOnlyLoggedAndLeavesTheFlowUnfinished) {
  services_test::ServicesWorld w(GetParam().config);
  w.Start();
  w.h.RunSeconds(9);
  EXPECT_FALSE(w.consent->IsInitialized());
  EXPECT_FALSE(w.h.prefs().HasKey(StoredKeys::ISGDPRAPPLIES));
  EXPECT_TRUE(SDKManager::AllSDKInitialized);
  EXPECT_EQ(w.h.engine().errorCount(), 0);
}

// The pointer to member lets one helper set any of the three error texts and leaves the rest of
// the configuration at its defaults.
sdk::ServicesConfig WithError(std::string sdk::ServicesConfig::*field) {
  sdk::ServicesConfig c;
  c.*field = "Consent error";
  return c;
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentSdkError,
                         ::testing::Values(ConsentError{"update", WithError(&sdk::ServicesConfig::consentUpdateError)},
                                           ConsentError{"load", WithError(&sdk::ServicesConfig::consentLoadError)},
                                           ConsentError{"show", WithError(&sdk::ServicesConfig::consentShowError)}));

TEST(Consent, TestingModeAsksAsATestDeviceInTheRegion) {
  services_test::ServicesWorld w;
  // Has to be set before Start, because the update request takes its debug region and test device
  // from this mode.
  w.sdkManager->tempInTestingMode = true;
  w.Start();
  w.h.RunSeconds(1.2);
  auto update = w.events().Find("consent", "Update");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].Text("debugGeography"), "EEA");
  EXPECT_EQ(update[0].Arg("testDeviceHashedIds"), R"(["A1B2C3D4E5F60718"])");
  EXPECT_EQ(update[0].Arg("tagForUnderAgeOfConsent"), "false");
}

}  // namespace
