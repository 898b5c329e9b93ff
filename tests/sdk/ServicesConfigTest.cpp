// The services file: the shipped one loads, and every kind of mistake names the file and field.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/ServicesConfig.h"

namespace {

// Checks how the services JSON becomes settings, in two steps: ServicesConfig reads the text, and
// AdNetworksConfig::FromServices takes the ad networks' part from the result. Broken files are
// rows of a table that pair a JSON text with the exact error message. Partial files are rows that
// pair a JSON text with a checker, which receives the settings read from it next to the shipped
// ones. Most values are thus compared with the shipped file and can change there without a change
// here.
TEST(ServicesConfig, ShippedFileLoadsWithItsSettings) {
  sdk::ServicesConfig c = sdk::ServicesConfig::Load(std::string(ARCHERY_CONTENT_DIR) + "/services.json");
  // Only its presence is checked, so the token can be replaced without touching the test.
  EXPECT_FALSE(c.adjustAppToken.empty());
  EXPECT_TRUE(c.rateUsLink.empty()) << "the links are the content's (game.json), not the services file's";
  EXPECT_EQ(c.fetchOutcome, "success");
  EXPECT_EQ(c.answerPurposeConsents, "1111111111");
}

TEST(ServicesConfig, ServerValuesKeepTheirText) {
  sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(
      R"({"remoteConfig":{"serverValues":{"B":true,"A":30,"C":0.25,"D":"x y"}}})");
  // Checked before the map is filled, because the map would fold a repeated key into one entry and
  // hide it.
  ASSERT_EQ(c.serverValues.size(), 4u);
  std::map<std::string, std::string> m;
  for (auto& v : c.serverValues) m[v.key] = v.text;
  // Values of every accepted type end up as text: 30 gains no decimal point, true becomes a word,
  // and a string loses its quotes.
  EXPECT_EQ(m["A"], "30");
  EXPECT_EQ(m["B"], "true");
  EXPECT_EQ(m["C"], "0.25");
  EXPECT_EQ(m["D"], "x y");
}

struct BadFile {
  const char* json;
  // Compared as a whole, so a change of wording in the parser has to be repeated here.
  const char* message;
  // Shows the JSON text as the parameter in test output, where the bytes of the struct would say
  // nothing.
  friend std::ostream& operator<<(std::ostream& o, const BadFile& c) { return o << c.json; }
};

// Holds no state of its own; it ties the tests to the BadFile rows.
class BrokenServicesFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenServicesFile, IsAClearErrorNamingTheField) {
  try {
    // The file name passed here is only a label for the messages; nothing is opened.
    sdk::ServicesConfig::FromJson(GetParam().json, "services.json");
    // FAIL records the failure and returns, so the handler below does not see it. It is reached
    // when the broken text was accepted.
    FAIL() << "accepted " << GetParam().json;
  } catch (const sdk::ServicesConfigError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The rows go from single values up to the whole document. A value of the right type but out of
// range is quoted in the message, as in "not -1", while one of the wrong type, such as "soon",
// gets only the rule. Names are strict at each level shown: latencySecond without its last s and
// the section firebse are errors and are not ignored. A choice from a fixed list is answered with
// the full list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenServicesFile,
    ::testing::Values(
        BadFile{R"({"remoteConfig":{"fetch":{"latencySeconds":-1}}})",
                "services.json: field 'remoteConfig.fetch.latencySeconds' must be a number >= 0, not -1"},
        BadFile{R"({"remoteConfig":{"fetch":{"latencySeconds":"soon"}}})",
                "services.json: field 'remoteConfig.fetch.latencySeconds' must be a number >= 0"},
        BadFile{R"({"remoteConfig":{"fetch":{"outcome":"maybe"}}})",
                "services.json: field 'remoteConfig.fetch.outcome' must be one of \"success\", \"failure\", \"pending\", "
                "not \"maybe\""},
        BadFile{R"({"remoteConfig":{"serverValues":{"AdTime":[1]}}})",
                "services.json: field 'remoteConfig.serverValues.AdTime' must be a boolean, a number or a text"},
        BadFile{R"({"remoteConfig":{"serverValues":3}})",
                "services.json: field 'remoteConfig.serverValues' must be an object from key to value"},
        BadFile{R"({"consent":{"formAvailable":"yes"}})",
                "services.json: field 'consent.formAvailable' must be true or false"},
        BadFile{R"({"consent":{"answers":{"IABTCF_gdprApplies":"1"}}})",
                "services.json: field 'consent.answers.IABTCF_gdprApplies' must be a whole number from -1000000 to 1000000"},
        BadFile{R"({"consent":{"update":{"latencySecond":1}}})",
                "services.json: field 'consent.update.latencySecond' is not a known field"},
        BadFile{R"({"review":{"launchFlow":{"error":"Crash"}}})",
                "services.json: field 'review.launchFlow.error' must be one of \"NoError\", \"PlayStoreNotFound\", "
                "\"ErrorRequestingFlow\", \"ErrorLaunchingFlow\", not \"Crash\""},
        BadFile{R"({"settings":{"links":[]}})", "services.json: field 'settings.links' must be an object"},
        BadFile{R"({"firebse":{}})", "services.json: field 'firebse' is not a known section"},
        BadFile{R"([1,2])", "services.json: the services file must be a JSON object"}));

TEST(ServicesConfig, InvalidJsonAndMissingFileNameTheFile) {
  // The inner handler checks the text and rethrows, so the outer macro still sees the exception
  // and fails if none came.
  EXPECT_THROW(
      {
        try {
          sdk::ServicesConfig::FromJson("{\"settings\": ", "services.json");
        } catch (const sdk::ServicesConfigError& e) {
          // Only the start is fixed, as what follows is detail about the syntax error.
          EXPECT_EQ(std::string(e.what()).rfind("services.json: not valid JSON", 0), 0u) << e.what();
          throw;
        }
      },
      sdk::ServicesConfigError);
  try {
    sdk::ServicesConfig::Load("/nonexistent/dir/services.json");
    FAIL();
  } catch (const sdk::ServicesConfigError& e) {
    // The path may stand anywhere in the message; it has to be there so that the reader knows
    // which file was looked for.
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/services.json"), std::string::npos);
  }
}

}  // namespace

namespace {

// A services file that names a few fields keeps the shipped value of every other one, at every
// depth; only the free-form maps (server values, consent answers) come whole from the file.
struct Partial {
  // Becomes part of the test's name, so it must be unique among the rows and made of letters,
  // digits or underscores.
  const char* name;
  // Holds only the fields the case is about; what it leaves out is the point of the test.
  const char* json;
  // Checks the loaded file against the shipped one.
  std::function<void(const sdk::ServicesConfig&, const sdk::AdNetworksConfig&, const sdk::ServicesConfig&,
                     const sdk::AdNetworksConfig&)>
      check;
};

// Separate from the broken files because these rows carry a checker and must load without an
// error.
class PartialServicesFile : public ::testing::TestWithParam<Partial> {};

TEST_P(PartialServicesFile, KeepsTheShippedValuesOfWhatItLeavesOut) {
  // Loaded anew for each row, so the expected values follow the shipped file.
  sdk::ServicesConfig shipped = sdk::ServicesConfig::Load(std::string(ARCHERY_CONTENT_DIR) + "/services.json");
  sdk::AdNetworksConfig shippedAds = sdk::AdNetworksConfig::FromServices(shipped);
  sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(GetParam().json, "services.json");
  // Both ad configurations come from the same call, so a difference between them can only stem
  // from the partial text.
  sdk::AdNetworksConfig ads = sdk::AdNetworksConfig::FromServices(c);
  // The order is loaded settings, loaded ads, shipped settings, shipped ads. The lambdas below
  // take them by position, and swapping two of the same type would still compile.
  GetParam().check(c, ads, shipped, shippedAds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialServicesFile,
    ::testing::Values(
        Partial{"OnlyRemoteConfigKeepsTheAdUnitsAndTheSdkKey", R"({"remoteConfig":{"fetch":{"outcome":"failure"}}})",
                [](auto& c, auto& ads, auto& shipped, auto& shippedAds) {
                  EXPECT_EQ(c.fetchOutcome, "failure");
                  EXPECT_EQ(c.fetchLatencySeconds, shipped.fetchLatencySeconds);
                  EXPECT_EQ(ads.admob.units, shippedAds.admob.units);
                  // A fixed count beside the comparison: two empty maps would also be equal.
                  // Adding or removing a shipped unit means changing this number.
                  EXPECT_EQ(ads.admob.units.size(), 7u);
                  EXPECT_EQ(ads.admob.testUnits, shippedAds.admob.testUnits);
                  EXPECT_EQ(ads.max.units, shippedAds.max.units);
                  // Guards the next check in the same way, since two missing keys would compare
                  // equal.
                  EXPECT_EQ(ads.max.sdkKey.size(), 86u);
                  EXPECT_EQ(ads.max.sdkKey, shippedAds.max.sdkKey);
                  EXPECT_EQ(ads.admob.seed, shippedAds.admob.seed);
                  EXPECT_EQ(c.adjustAppToken, shipped.adjustAppToken);
                  EXPECT_EQ(c.serverValues.size(), shipped.serverValues.size());
                  EXPECT_TRUE(c.newPlayerAdGrace);
                }},
        Partial{"OneLinkKeepsTheOtherLinksAndSettings", R"({"settings":{"links":{"rateUs":"https://x"}}})",
                [](auto& c, auto&, auto& shipped, auto&) {
                  // The link lies two levels down. Its neighbours in links and the fields of other
                  // sections are checked below, so neither level may be replaced as a whole.
                  EXPECT_EQ(c.rateUsLink, "https://x");
                  EXPECT_EQ(c.moreGamesLink, shipped.moreGamesLink);
                  EXPECT_EQ(c.privacyPolicyLink, shipped.privacyPolicyLink);
                  EXPECT_EQ(c.appMetricaApiKey, shipped.appMetricaApiKey);
                  EXPECT_EQ(c.internetCheckAfterSeconds, shipped.internetCheckAfterSeconds);
                }},
        Partial{"OneAdUnitKeepsTheOthers", R"({"admob":{"units":{"interstitial":"mine"}}})",
                [](auto&, auto& ads, auto&, auto& shippedAds) {
                  // A copy of the shipped units with one entry changed. Comparing whole maps
                  // catches a lost, altered or added unit at once.
                  auto want = shippedAds.admob.units;
                  want["interstitial"] = "mine";
                  EXPECT_EQ(ads.admob.units, want);
                  EXPECT_EQ(ads.max.units, shippedAds.max.units);
                  EXPECT_EQ(ads.max.sdkKey, shippedAds.max.sdkKey);
                }},
        Partial{"OneFormatFieldKeepsTheRestOfTheFormat",
                R"({"max":{"formats":{"rewarded":{"fillRate":0.5}}}})",
                [](auto&, auto& ads, auto&, auto& shippedAds) {
                  const sdk::AdFormatBehaviour& b = ads.max.Behaviour("rewarded");
                  const sdk::AdFormatBehaviour& s = shippedAds.max.Behaviour("rewarded");
                  // Only fillRate differs from the shipped format. The other fields of rewarded,
                  // the interstitial format and the number of formats must stay as they were.
                  EXPECT_EQ(b.fillRate, 0.5);
                  EXPECT_EQ(b.durationSeconds, s.durationSeconds);
                  EXPECT_EQ(b.rewardAfterSeconds, s.rewardAfterSeconds);
                  EXPECT_EQ(b.loadLatencySeconds, s.loadLatencySeconds);
                  EXPECT_EQ(ads.max.Behaviour("interstitial").durationSeconds,
                            shippedAds.max.Behaviour("interstitial").durationSeconds);
                  EXPECT_EQ(ads.max.formats.size(), shippedAds.max.formats.size());
                }},
        Partial{"ServerValuesComeWholeFromTheFile", R"({"remoteConfig":{"serverValues":{"AdTime":5}}})",
                [](auto& c, auto&, auto&, auto&) {
                  // On a wrong size this leaves the lambda, so the first element is not read from
                  // an empty list. One entry also proves that the shipped server values were not
                  // merged in.
                  ASSERT_EQ(c.serverValues.size(), 1u);
                  EXPECT_EQ(c.serverValues[0].key, "AdTime");
                  EXPECT_EQ(c.serverValues[0].text, "5");
                }},
        Partial{"ConsentAnswersComeWholeFromTheFile", R"({"consent":{"answers":{"IABTCF_gdprApplies":0}}})",
                [](auto& c, auto&, auto& shipped, auto&) {
                  // The shipped file does answer the purpose consents, so an unset flag here shows
                  // that its answers were replaced and not merged.
                  EXPECT_FALSE(c.answerPurposeConsentsSet);
                  // The flag tells an answer of 0 apart from no answer, which the number alone
                  // could not do.
                  EXPECT_TRUE(c.answerGdprAppliesSet);
                  EXPECT_EQ(c.answerGdprApplies, 0);
                  // Only the answers map is replaced; the rest of the consent section keeps its
                  // shipped values.
                  EXPECT_EQ(c.consentStatus, shipped.consentStatus);
                }},
        Partial{"TheNewPlayerGraceCanBeSwitchedOff", R"({"settings":{"newPlayerAdGrace":false}})",
                [](auto& c, auto&, auto& shipped, auto&) {
                  // An explicit false must win over the shipped true and not pass for a field left
                  // out.
                  EXPECT_FALSE(c.newPlayerAdGrace);
                  // Makes sure the shipped value is the opposite, or the check above would prove
                  // nothing.
                  EXPECT_TRUE(shipped.newPlayerAdGrace);
                  EXPECT_EQ(c.pingAddress, shipped.pingAddress);
                }},
        Partial{"AnEmptyFileIsTheShippedOne", R"({})",
                [](auto& c, auto& ads, auto& shipped, auto& shippedAds) {
                  // An empty object is a valid file. The fields compared are samples from several
                  // sections and from both configurations.
                  EXPECT_EQ(c.adjustAppToken, shipped.adjustAppToken);
                  EXPECT_EQ(c.consentShowLatencySeconds, shipped.consentShowLatencySeconds);
                  EXPECT_EQ(c.reviewLaunchLatencySeconds, shipped.reviewLaunchLatencySeconds);
                  EXPECT_EQ(ads.admob.units, shippedAds.admob.units);
                  EXPECT_EQ(ads.max.initializeLatencySeconds, shippedAds.max.initializeLatencySeconds);
                }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ServicesConfig, AMistakeInAPartialFileStillNamesTheField) {
  try {
    // The misspelt unit lacks a t. Unit names are a closed set, so it is refused and not taken as
    // a new unit.
    sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(R"({"admob":{"units":{"intersitial":"x"}}})", "mine.json");
    // Both steps sit inside the try, so the error may come from either one.
    sdk::AdNetworksConfig::FromServices(c);
    FAIL() << "a misspelt unit passed";
  } catch (const sdk::ServicesConfigError& e) {
    EXPECT_EQ(std::string(e.what()), "mine.json: field 'admob.units.intersitial' is not a known field");
  }
  try {
    // No file name is given, and the message below shows that it defaults to services.json. The 3
    // seconds are valid alone; they clash with the later reward time kept from the shipped file,
    // so the rule must be applied to the merged values.
    sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(R"({"max":{"formats":{"rewarded":{"durationSeconds":3}}}})");
    sdk::AdNetworksConfig::FromServices(c);
    FAIL() << "a reward after the end of its shortened video passed";
  } catch (const sdk::ServicesConfigError& e) {
    EXPECT_EQ(std::string(e.what()),
              "services.json: field 'max.formats.rewarded.rewardAfterSeconds' must not be later than durationSeconds");
  }
}

}  // namespace
