// The event log: whole JSON lines in the data folder, even when the writer is killed or the
// disk fills up, and a record after a torn line on a line of its own.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/sdk/EventLog.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs sdk::EventLog against a real file and reads that file back, so the checks cover what
// reached the disk as well as what the log holds in memory. The folder name picked before each
// test is shared by the log, the line reader and the cleanup. Two tests fork: the child writes
// while the parent kills it or waits for its report, and the assertions stay in the parent. The
// last test needs no folder, since a log built without one works from memory.
class EventLogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // NameOnly leaves the folder uncreated, so a log must be able to make it. Tests that touch the
    // folder before a log exists create it themselves.
    dir = testing_support::FreshTestDir("archery-events", testing_support::Make::NameOnly);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A missing file gives an empty list. getline also returns a last piece that has no newline, so
  // a torn tail counts as a line here.
  std::vector<std::string> Lines() {
    std::ifstream f(sdk::EventLog::FileIn(dir.string()));
    std::vector<std::string> out;
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
  }
  fs::path dir;
};

TEST_F(EventLogFile, EachCallIsOneJsonLineWithTheRecordFields) {
  {
    sdk::EventLog log(dir.string());  // the folder does not exist yet
    log.SetTimes(2.5, 2.75);
    // The second argument is itself JSON text with an escaped quote in it. It must be stored as a
    // string, so that parsing the line once gives back the same text.
    log.Append("appmetrica", "ReportEvent", sdk::EventArgs().Str("message", "GameData").Str("json", "{\"a\":\"b\\\"\"}"));
    log.Append("firebase", "LogEvent", sdk::EventArgs().Str("name", "x").Int("n", 5).Num("v", 0.1).Bool("b", true));
  }
  {
    sdk::EventLog again(dir.string());  // a second run appends
    again.Append("review", "RequestReviewFlow");
  }
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["t"], 2.5);
  EXPECT_EQ(first["rt"], 2.75);
  EXPECT_EQ(first["service"], "appmetrica");
  EXPECT_EQ(first["op"], "ReportEvent");
  EXPECT_EQ(first["args"]["json"], "{\"a\":\"b\\\"\"}");
  auto second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second["args"]["n"], 5);
  // The comparison is exact, so 0.1 must be written with enough digits to parse back to the same
  // double.
  EXPECT_EQ(second["args"]["v"], 0.1);
  EXPECT_EQ(second["args"]["b"], true);
  // A record without arguments still carries an empty object; a missing key would read as null and
  // fail here.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["args"], nlohmann::json::object());
}

TEST_F(EventLogFile, ALongRunKeepsEveryRecordOnDiskAndOnlyTheNewestInMemory) {
  const size_t n = 3 * sdk::EventLog::kMemoryRecords + 7;
  sdk::EventLog log(dir.string());
  for (size_t i = 0; i < n; ++i) log.Append("firebase", "LogEvent", sdk::EventArgs().Int("i", int64_t(i)));
  EXPECT_EQ(Lines().size(), n);
  std::vector<sdk::EventRecord> kept = log.All();
  ASSERT_GE(kept.size(), sdk::EventLog::kMemoryRecords);
  EXPECT_LT(kept.size(), 2 * sdk::EventLog::kMemoryRecords);
  EXPECT_EQ(kept.back().Arg("i"), std::to_string(n - 1)) << "the newest record is kept";
  // The front index plus the count must give n. If exactly kMemoryRecords are kept, the front is
  // record 2 * kMemoryRecords + 7 and the back is n - 1.
  EXPECT_EQ(kept.front().Arg("i"), std::to_string(n - kept.size())) << "what is kept has no gaps";
}

// Memory keeps the newest records however long the run, each one the same line as the file's,
// and only once it is on disk; a log without a file keeps every record.
TEST_F(EventLogFile, MemoryHoldsExactlyTheNewestRecordsAndEachReadsAsItsLineOnDisk) {
  const size_t cap = sdk::EventLog::kMemoryRecords;
  // One short of the limit, exactly at it, one past it, and far enough to replace the whole memory
  // more than once.
  for (size_t n : {cap - 1, cap, cap + 1, 2 * cap + 3}) {
    SCOPED_TRACE(n);
    // The four rounds share one folder and a log appends to what it finds, so the last round's
    // file has to go before the next log opens or the line count would add up.
    std::filesystem::remove(sdk::EventLog::FileIn(dir.string()));
    sdk::EventLog log(dir.string());
    for (size_t i = 0; i < n; ++i) {
      // Times change with every record, so a kept line rebuilt later with newer times would differ
      // from its line on disk.
      log.SetTimes(double(i) * 0.5, double(i));
      log.Append(i % 2 ? "adjust" : "firebase", "LogEvent", sdk::EventArgs().Int("i", int64_t(i)));
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), n) << "every record is on disk";
    std::vector<sdk::EventRecord> kept = log.All();
    ASSERT_EQ(kept.size(), std::min(n, cap));
    for (size_t k = 0; k < kept.size(); ++k) {
      size_t i = n - kept.size() + k;
      ASSERT_EQ(kept[k].line, lines[i]) << "record " << i;
      ASSERT_EQ(kept[k].Arg("i"), std::to_string(i));
    }
    std::vector<sdk::EventRecord> adjust = log.Find("adjust", "LogEvent");
    EXPECT_EQ(log.Count("adjust"), adjust.size());
    ASSERT_FALSE(adjust.empty());
    // Odd records go to adjust. With n = 7 the last index is 6, a firebase record, so the newest
    // adjust one is 5, or n - 2; with n = 8 it is 7, or n - 1.
    EXPECT_EQ(adjust.back().Arg("i"), std::to_string(n % 2 ? n - 2 : n - 1)) << "the newest of its service last";
    EXPECT_EQ(adjust.back().line, lines[std::stoul(adjust.back().Arg("i"))]);
  }
  sdk::EventLog memoryOnly;
  for (size_t i = 0; i < cap + 5; ++i) memoryOnly.Append("firebase", "LogEvent", sdk::EventArgs().Int("i", int64_t(i)));
  std::vector<sdk::EventRecord> all = memoryOnly.All();
  ASSERT_EQ(all.size(), cap + 5);
  EXPECT_EQ(all.front().Arg("i"), "0");
}

TEST_F(EventLogFile, TextsThatAreNotUtf8StillMakeAValidLine) {
  sdk::EventLog log(dir.string());
  // The literal is split because b is a hex digit and would be read as part of the \xfe escape.
  // The newline must come out escaped, or the record would take two lines.
  log.Append("adjust", "TrackEvent", sdk::EventArgs().Str("eventToken", std::string("a\xff\xfe" "b\n\"")));
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NO_THROW(nlohmann::json::parse(lines[0]));
}

TEST_F(EventLogFile, AKilledWriterLeavesOnlyWholeRecords) {
  fs::create_directories(dir);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sdk::EventLog log(dir.string());
    // Each record is a little over 3000 bytes, so the 2'000'000 bytes awaited below are more than
    // 600 records.
    std::string big(3000, 'x');
    // The loop has no exit, so the child never returns into the test runner and ends by the
    // signal.
    for (int i = 0;; ++i) log.Append("gameanalytics", "NewDesignEvent", sdk::EventArgs().Int("i", i).Str("pad", big));
  }
  // Let it write a good number of records, then kill it mid-stream.
  std::string file = sdk::EventLog::FileIn(dir.string());
  std::error_code ec;
  // Waits about two seconds at most. A slow machine is killed early and still passes with more
  // than ten lines.
  for (int i = 0; i < 400; ++i) {
    if (fs::exists(file, ec) && fs::file_size(file, ec) > 2'000'000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(child, SIGKILL);
  int status = 0;
  // Reaps the child, and makes sure it has stopped writing before the file is read.
  waitpid(child, &status, 0);
  auto lines = Lines();
  ASSERT_GT(lines.size(), 10u);
  // Lines() cannot tell whether the last line ended in a newline, so the raw bytes are read as
  // well.
  std::ifstream raw(sdk::EventLog::FileIn(dir.string()), std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all.back(), '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    auto j = nlohmann::json::parse(lines[i], nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "line " << i << " is torn";
    // Record i on line i shows that nothing was lost, doubled or reordered.
    EXPECT_EQ(j["args"]["i"], int(i));
  }
}

TEST_F(EventLogFile, AFileEndingInHalfARecordGetsTheNextRecordOnALineOfItsOwn) {
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so these bytes are in the file before
  // the log opens it.
  std::ofstream(sdk::EventLog::FileIn(dir.string()), std::ios::binary)
      << "{\"t\":1,\"rt\":1,\"service\":\"admob\",\"op\":\"Initialize\",\"args\":{}}\n{\"t\":2,\"rt\":2,\"serv";
  {
    sdk::EventLog log(dir.string());
    log.Append("review", "RequestReviewFlow");
    log.Append("review", "LaunchReviewFlow");
  }
  auto lines = Lines();
  // One whole record, the torn one and two new ones. A line break added before the second append
  // too would leave a blank fifth line.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(nlohmann::json::accept(lines[0]));
  EXPECT_FALSE(nlohmann::json::accept(lines[1])) << "the torn record stays as it was, alone";
  EXPECT_EQ(nlohmann::json::parse(lines[2])["op"], "RequestReviewFlow");
  EXPECT_EQ(nlohmann::json::parse(lines[3])["op"], "LaunchReviewFlow");
}

TEST_F(EventLogFile, ARecordTheDiskCannotTakeIsTakenBackAndCounted) {
  fs::create_directories(dir);
  std::string file = sdk::EventLog::FileIn(dir.string());
  int pipeFd[2];
  ASSERT_EQ(pipe(pipeFd), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The size limit belongs to the process, so a child takes it and the test runner's own output is
  // unaffected. With SIGXFSZ ignored, a write past the limit returns an error and does not end the
  // child.
  if (child == 0) {
    // The file size limit stands in for a disk with 40 bytes left.
    signal(SIGXFSZ, SIG_IGN);
    sdk::EventLog log(dir.string());
    log.Append("firebase", "LogEvent", sdk::EventArgs().Str("name", "before"));
    rlimit r;
    getrlimit(RLIMIT_FSIZE, &r);
    // The limit is the largest size a file may reach, not the space left, hence the current size
    // plus 40.
    r.rlim_cur = rlim_t(fs::file_size(file) + 40);
    setrlimit(RLIMIT_FSIZE, &r);
    log.Append("firebase", "LogEvent", sdk::EventArgs().Str("name", "lost").Str("pad", std::string(300, 'x')));
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_FSIZE, &r);
    log.Append("firebase", "LogEvent", sdk::EventArgs().Str("name", "after"));
    std::string out = std::to_string(log.writeFailures()) + " " + log.lastWriteError();
    (void)!write(pipeFd[1], out.data(), out.size());
    // _exit leaves at once; returning would let the child carry on with the remaining tests.
    _exit(0);
  }
  // With the parent's write end closed, read sees end of file if the child dies silently;
  // otherwise it would wait forever.
  close(pipeFd[1]);
  char buf[512];
  ssize_t n = read(pipeFd[0], buf, sizeof buf);
  close(pipeFd[0]);
  waitpid(child, nullptr, 0);
  std::string out(buf, size_t(n > 0 ? n : 0));
  // A prefix test: one failure, then an error that starts with the file's path. The text after the
  // path is left open.
  EXPECT_EQ(out.rfind("1 " + file, 0), 0u) << out;
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["args"]["name"], "before");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["args"]["name"], "after");
}

TEST(EventLogMemory, QueriesByServiceAndOperation) {
  sdk::EventLog log;
  log.Append("firebase", "LogEvent", sdk::EventArgs().Str("name", "a"));
  log.Append("firebase", "SetConsent");
  log.Append("adjust", "TrackEvent");
  EXPECT_EQ(log.Count("firebase"), 2u);
  EXPECT_EQ(log.Count("firebase", "LogEvent"), 1u);
  EXPECT_EQ(log.Find("firebase", "LogEvent")[0].Text("name"), "a");
  // Arg gives the value as JSON text, quotes included, while Text gives the bare string. An
  // argument that is absent reads as empty.
  EXPECT_EQ(log.Find("firebase", "LogEvent")[0].Arg("name"), "\"a\"");
  EXPECT_EQ(log.Find("firebase", "LogEvent")[0].Arg("missing"), "");
  EXPECT_EQ(log.All().size(), 3u);
  EXPECT_TRUE(log.path().empty());
}

}  // namespace
