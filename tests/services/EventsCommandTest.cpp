// archery events, run as a person runs it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/sdk/EventLog.h"
#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Outcome = testing_support::ProcessOutcome;

// Runs the command-line binary as a child process and checks its exit status and printed text.
// Archery() folds stderr into stdout, so r.out also holds error messages. The fixture supplies the
// directory passed as --data-dir, and removes it afterwards.
Outcome Archery(const std::string& args) { return testing_support::RunProcess(std::string(ARCHERY_BIN) + " " + args + " 2>&1"); }

class EventsCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::FreshTestDir("archery-events-cli", testing_support::Make::NameOnly);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(EventsCommand, AMissingLogIsAClearMessage) {
  Outcome r = Archery("events --data-dir '" + dir.string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("no event log at " + sdk::EventLog::FileIn(dir.string())), std::string::npos) << r.out;
}

TEST_F(EventsCommand, PrintsTheWholeRecordsTheServicesWrote) {
  {
    // The inner block destroys the log object before the command reads the same file.
    sdk::EventLog log(dir.string());
    log.Append("firebase", "LogEvent", sdk::EventArgs().Str("name", "Level_Finished"));
    log.Append("review", "RequestReviewFlow");
  }
  { std::ofstream(sdk::EventLog::FileIn(dir.string()), std::ios::app) << "{\"t\":1"; }  // a record being written
  // The third record has no closing brace and no newline. It must be left out without an error, so
  // two lines and status 0 are expected.
  Outcome r = Archery("events --data-dir '" + dir.string() + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "{\"t\":0,\"rt\":0,\"service\":\"firebase\",\"op\":\"LogEvent\",\"args\":{\"name\":\"Level_Finished\"}}\n"
            "{\"t\":0,\"rt\":0,\"service\":\"review\",\"op\":\"RequestReviewFlow\",\"args\":{}}\n");
}

}  // namespace
