// archery sim run as a process: levels played from the saved progress, the JSON lines, the
// summary, and clear errors for bad arguments.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The two streams are kept apart because the tests look in different places: the --json run is
// checked for its readable summary on stderr, the plain run for its own on stdout.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome Sim(const std::string& args, const fs::path& dir) {
  // The shell opens this file before the simulator starts, so it lies beside the data folder,
  // which need not exist yet.
  fs::path errFile = dir.string() + ".err";
  std::string cmd = std::string(SIM_BIN) + " --data-dir '" + dir.string() + "' sim " + args + " 2>'" + errFile.string() + "'";
  testing_support::ProcessOutcome run = testing_support::RunProcess(cmd);
  Outcome r{run.status, std::move(run.out), {}};
  std::ifstream in(errFile);
  // Stream-buffer iterators copy the text unformatted, so blanks and newlines survive into the
  // failure messages.
  r.err.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(errFile);
  return r;
}

// A final newline adds no empty entry, so three printed lines give a size of 3.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class SimCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::FreshTestDir("archery-sim", testing_support::Make::NameOnly);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SimCommand, PlaysLevelsFromTheSaveAndGoesOnWhereItStopped) {
  Outcome first = Sim("--levels 2 --json --seed 7", dir);
  ASSERT_EQ(first.status, 0) << first.err;
  std::vector<std::string> lines = Lines(first.out);
  ASSERT_EQ(lines.size(), 3u) << first.out;  // two levels and the summary
  // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
  // test; the coins and what follows them stay open.
  EXPECT_EQ(lines[0].rfind(R"({"level":1,"area":"Jungle","mission":0,"bonus":null,"result":"won","coins":)", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1].rfind(R"({"level":2,"area":"Jungle","mission":1,"bonus":null,"result":"won","coins":)", 0), 0u)
      << lines[1];
  EXPECT_NE(lines[1].find(R"("seconds":)"), std::string::npos);
  EXPECT_NE(first.err.find("played 2 of 2 levels: 2 won, 0 lost"), std::string::npos) << first.err;

  // The save carries on: the next run starts at level 3, in plain lines with a summary.
  Outcome second = Sim("--levels 1", dir);
  ASSERT_EQ(second.status, 0) << second.err;
  std::vector<std::string> plain = Lines(second.out);
  ASSERT_EQ(plain.size(), 2u) << second.out;
  EXPECT_EQ(plain[0].rfind("level   3  Jungle mission 2", 0), 0u) << plain[0];
  EXPECT_NE(plain[0].find("won"), std::string::npos);
  EXPECT_EQ(plain[1].rfind("played 1 of 1 levels: 1 won, 0 lost", 0), 0u) << plain[1];
}

TEST_F(SimCommand, BadArgumentsAreNamed) {
  Outcome zero = Sim("--levels 0", dir);
  EXPECT_NE(zero.status, 0);
  EXPECT_NE(zero.err.find("--levels"), std::string::npos) << zero.err;
  fs::create_directories(dir);
  fs::path bad = dir / "services.json";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // simulator reads it. The text "soon" stands where a number belongs, and the message has to
  // carry the key so a user can find the entry.
  std::ofstream(bad) << R"({"remoteConfig": {"fetch": {"latencySeconds": "soon"}}})";
  Outcome broken = Sim("--levels 1 --services '" + bad.string() + "'", dir);
  EXPECT_NE(broken.status, 0);
  EXPECT_NE(broken.err.find("latencySeconds"), std::string::npos) << broken.err;
}

}  // namespace
