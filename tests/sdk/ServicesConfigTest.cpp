// The services file: the shipped one loads, and every kind of mistake names the file and field.

#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "platform/sdk/ServicesConfig.h"

namespace {

TEST(ServicesConfig, ShippedFileLoadsWithItsSettings) {
  sdk::ServicesConfig c = sdk::ServicesConfig::Load(std::string(ARCHERY_CONTENT_DIR) + "/services.json");
  EXPECT_FALSE(c.adjustAppToken.empty());
  EXPECT_FALSE(c.rateUsLink.empty());
  EXPECT_EQ(c.fetchOutcome, "success");
  EXPECT_EQ(c.answerPurposeConsents, "1111111111");
}

TEST(ServicesConfig, ServerValuesKeepTheirText) {
  sdk::ServicesConfig c = sdk::ServicesConfig::FromJson(
      R"({"remoteConfig":{"serverValues":{"B":true,"A":30,"C":0.25,"D":"x y"}}})");
  ASSERT_EQ(c.serverValues.size(), 4u);
  std::map<std::string, std::string> m;
  for (auto& v : c.serverValues) m[v.key] = v.text;
  EXPECT_EQ(m["A"], "30");
  EXPECT_EQ(m["B"], "true");
  EXPECT_EQ(m["C"], "0.25");
  EXPECT_EQ(m["D"], "x y");
}

struct BadFile {
  const char* json;
  const char* message;
  friend std::ostream& operator<<(std::ostream& o, const BadFile& c) { return o << c.json; }
};

class BrokenServicesFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenServicesFile, IsAClearErrorNamingTheField) {
  try {
    sdk::ServicesConfig::FromJson(GetParam().json, "services.json");
    FAIL() << "accepted " << GetParam().json;
  } catch (const sdk::ServicesConfigError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenServicesFile,
    ::testing::Values(
        BadFile{R"({"remoteConfig":{"fetch":{"latencySeconds":-1}}})",
                "services.json: field 'remoteConfig.fetch.latencySeconds' must be a number >= 0"},
        BadFile{R"({"remoteConfig":{"fetch":{"latencySeconds":"soon"}}})",
                "services.json: field 'remoteConfig.fetch.latencySeconds' must be a number >= 0"},
        BadFile{R"({"remoteConfig":{"fetch":{"outcome":"maybe"}}})",
                "services.json: field 'remoteConfig.fetch.outcome' must be one of \"success\", \"failure\", \"pending\""},
        BadFile{R"({"remoteConfig":{"serverValues":{"AdTime":[1]}}})",
                "services.json: field 'remoteConfig.serverValues.AdTime' must be a boolean, a number or a text"},
        BadFile{R"({"remoteConfig":{"serverValues":3}})",
                "services.json: field 'remoteConfig.serverValues' must be an object from key to value"},
        BadFile{R"({"consent":{"formAvailable":"yes"}})",
                "services.json: field 'consent.formAvailable' must be true or false"},
        BadFile{R"({"consent":{"answers":{"IABTCF_gdprApplies":"1"}}})",
                "services.json: field 'consent.answers.IABTCF_gdprApplies' must be a whole number from -1000000 to 1000000"},
        BadFile{R"({"consent":{"update":{"latencySecond":1}}})",
                "services.json: field 'consent.update.latencySecond' is not a known setting"},
        BadFile{R"({"review":{"launchFlow":{"error":"Crash"}}})",
                "services.json: field 'review.launchFlow.error' must be one of \"NoError\", \"PlayStoreNotFound\", "
                "\"ErrorRequestingFlow\", \"ErrorLaunchingFlow\""},
        BadFile{R"({"settings":{"links":[]}})", "services.json: field 'settings.links' must be an object"},
        BadFile{R"({"firebse":{}})", "services.json: field 'firebse' is not a known section"},
        BadFile{R"([1,2])", "services.json: the services file must be a JSON object"}));

TEST(ServicesConfig, InvalidJsonAndMissingFileNameTheFile) {
  EXPECT_THROW(
      {
        try {
          sdk::ServicesConfig::FromJson("{\"settings\": ", "services.json");
        } catch (const sdk::ServicesConfigError& e) {
          EXPECT_EQ(std::string(e.what()).rfind("services.json: not valid JSON", 0), 0u) << e.what();
          throw;
        }
      },
      sdk::ServicesConfigError);
  try {
    sdk::ServicesConfig::Load("/nonexistent/dir/services.json");
    FAIL();
  } catch (const sdk::ServicesConfigError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/services.json"), std::string::npos);
  }
}

}  // namespace
