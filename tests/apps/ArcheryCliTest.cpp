// The archery command line, run as a person runs it: a real process, a real data folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

using Outcome = testing_support::ProcessOutcome;

// stdout and stderr together.
Outcome Archery(const std::string& args) { return testing_support::RunProcess(std::string(ARCHERY_BIN) + " " + args + " 2>&1"); }

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("archery-cli-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string D() const { return " --data-dir '" + dir.string() + "'"; }
  fs::path dir;
};

TEST_F(Cli, SetThenGetPrintsTheValue) {
  ASSERT_EQ(Archery("prefs set Gold_ 500 --type int" + D()).status, 0);
  Outcome r = Archery("prefs get Gold_" + D());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "500\n");
  ASSERT_EQ(Archery("prefs set _Sound 0.5 --type float" + D()).status, 0);
  ASSERT_EQ(Archery("prefs set revenue_add 'a b' --type string" + D()).status, 0);
  Outcome list = Archery("prefs list" + D());
  EXPECT_EQ(list.out, "Gold_\tint\t500\n_Sound\tfloat\t0.5\nrevenue_add\tstring\ta b\n");
  Outcome reset = Archery("prefs reset" + D());
  EXPECT_EQ(reset.out, "reset 3 keys\n");
  EXPECT_EQ(Archery("prefs list" + D()).out, "");
}

struct BadCase {
  const char* name;
  const char* args;
  const char* message;
};
class CliErrors : public Cli, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliErrors, ClearMessageAndNonZeroExit) {
  Outcome r = Archery(std::string(GetParam().args) + D());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
  EXPECT_EQ(Archery("prefs list" + D()).out, "") << "a refused set writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Archery, CliErrors,
    ::testing::Values(BadCase{"MissingKey", "prefs get Gold_", "no stored value for key 'Gold_'"},
                      BadCase{"BadType", "prefs set Gold_ 5 --type bool", "unknown type 'bool'"},
                      BadCase{"NotAnInteger", "prefs set Gold_ 5x --type int", "'5x' is not a 32-bit integer"},
                      BadCase{"IntegerTooLarge", "prefs set Gold_ 4294967296", "is not a 32-bit integer"},
                      BadCase{"NotAFloat", "prefs set _Sound loud --type float", "'loud' is not a number"},
                      BadCase{"UnknownSubcommand", "prefs frobnicate", "A subcommand is required"},
                      BadCase{"BadNamespace", "prefs --ns other list", "other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, EverySubcommandAnswersHelp) {
  for (const char* sub : {"", "prefs", "prefs list", "prefs get", "prefs set", "prefs reset", "play"}) {
    Outcome r = Archery(std::string(sub) + " --help");
    EXPECT_EQ(r.status, 0) << sub;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << sub;
  }
}

TEST_F(Cli, PlayHeadlessBootsTheFirstSceneAndExitsCleanly) {
  Outcome r = Archery("play --headless --seconds 1" + D());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene 0 Splash t="), std::string::npos) << r.out;
}

TEST_F(Cli, PlayRefusesABrokenDeviceProfileNamingTheField) {
  fs::create_directories(dir);
  std::string f = (dir / "phone.json").string();
  FILE* out = fopen(f.c_str(), "w");
  fputs("{\"systemMemoryMB\": \"lots\"}", out);
  fclose(out);
  Outcome r = Archery("play --headless --seconds 1 --device '" + f + "'" + D());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("systemMemoryMB"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("phone.json"), std::string::npos) << r.out;
}

}  // namespace

namespace {

TEST_F(Cli, ContentCheckPassesOnShippedContentAndFailsOnABrokenCopyNamingFileAndField) {
  Outcome ok = Archery("content check");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find("content ok: 9 areas"), std::string::npos) << ok.out;

  fs::copy(ARCHERY_CONTENT_DIR, dir, fs::copy_options::recursive);
  {
    std::ofstream f(dir / "areas" / "prison.json");
    f << R"({"area": "Prison", "ground": [], "missionz": []})";
  }
  Outcome bad = Archery("content check --content '" + dir.string() + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("areas/prison.json: missionz: unknown field"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("missions.json: orders[0][10]"), std::string::npos) << bad.out;
}

}  // namespace

namespace {

TEST_F(Cli, PlayWithoutAWindowLetsTheBotPlayOnASaveOfItsOwn) {
  Outcome r = Archery("play --demo-levels 1" + D());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("the bot plays the first 1 levels headless"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level   1  Jungle mission 0"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "the player's save is left alone";
}

}  // namespace

namespace {

TEST_F(Cli, LevelAdsReachTheSimulatedNetworks) {
  // Past the first levels' grace the win screen's next button asks for an interstitial, which
  // the ads manager serves through the mediation network; the event log shows it.
  Outcome sim = Archery("sim --levels 7" + D());
  ASSERT_EQ(sim.status, 0) << sim.out;
  Outcome log = Archery("events" + D());
  EXPECT_NE(log.out.find(R"("op":"ShowInterstitial")"), std::string::npos) << log.out.substr(0, 2000);
  EXPECT_NE(log.out.find(R"("placement":"OnWinNextButton")"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(Cli, TheSimulatorSaysNoToALevelStartOfferAndPlaysOn) {
  // With "ShowGetItem" 2 level 2 opens with an item offer that blocks play until answered.
  fs::create_directories(dir);
  nlohmann::json services = nlohmann::json::parse(std::ifstream(std::string(ARCHERY_CONTENT_DIR) + "/services.json"));
  services["remoteConfig"]["serverValues"]["ShowGetItem"] = 2;
  std::ofstream(dir / "services.json") << services.dump();
  Outcome sim = Archery("sim --levels 2 --services '" + (dir / "services.json").string() + "'" + D());
  EXPECT_EQ(sim.status, 0) << sim.out;
  EXPECT_NE(sim.out.find("played 2 of 2 levels: 2 won"), std::string::npos) << sim.out;
}

}  // namespace
