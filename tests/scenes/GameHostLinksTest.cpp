// The store and privacy links the game opens are the content's: the game host hands them to the
// services, where the SDK manager takes them, over any links a services file still names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "scenes/GameHost.h"
#include "services/startup/SDKManager.h"
#include "tests/support/TempDir.h"

namespace {

struct LinksCase {
  const char* name;
  content::Links content;        // what game.json gives
  bool servicesFileNamesLinks;   // the services file still carries links of its own
  content::Links expect;         // what the SDK manager opens
};

class HostLinks : public ::testing::TestWithParam<LinksCase> {};

TEST_P(HostLinks, TheContentsWin) {
  std::filesystem::path dir = testing_support::FreshTestDir("archery-host-links");
  std::string services = (dir / "services.json").string();
  nlohmann::json config = nlohmann::json::object();
  if (GetParam().servicesFileNamesLinks)
    config["settings"]["links"] = {{"rateUs", "https://services.test/rate"},
                                   {"moreGames", "https://services.test/more"},
                                   {"privacyPolicy", "https://services.test/privacy"}};
  std::ofstream(services) << config.dump();
  scenes::GameHost::Options o;
  o.dataDir = (dir / "data").string();
  o.servicesFile = services;
  content::Content c = scenes::GameHost::LoadCheckedContent();
  c.links = GetParam().content;
  {
    scenes::GameHost host(o, std::move(c));
    host.engine().log().enabled = false;
    host.Boot();
    for (int i = 0; i < 5; ++i) host.engine().RunFrame();
    auto* sdk = host.engine().FindObjectOfType<BrivexMediation::SDKManager>(true);
    ASSERT_NE(sdk, nullptr) << "the start-up scene has no SDK manager";
    EXPECT_EQ(sdk->rateus, GetParam().expect.rateUs);
    EXPECT_EQ(sdk->moregames, GetParam().expect.moreGames);
    EXPECT_EQ(sdk->privacypolicy, GetParam().expect.privacyPolicy);
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostLinks,
    ::testing::Values(
        LinksCase{"ContentOnly", {"https://content.test/rate", "https://content.test/more", "https://content.test/privacy"},
                  false,
                  {"https://content.test/rate", "https://content.test/more", "https://content.test/privacy"}},
        LinksCase{"ContentOverTheServicesFile",
                  {"https://content.test/rate", "https://content.test/more", "https://content.test/privacy"}, true,
                  {"https://content.test/rate", "https://content.test/more", "https://content.test/privacy"}},
        LinksCase{"ServicesFileWhereTheContentHasNone", {}, true,
                  {"https://services.test/rate", "https://services.test/more", "https://services.test/privacy"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
