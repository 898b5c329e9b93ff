// The save file under trouble: a file another program holds is waited for and never mistaken
// for damage; a damaged one is moved aside without overwriting an earlier aside; a full disk,
// a read-only file or a missing permission stops the open with the file named and leaves the
// file alone; a write that fails is counted and reported instead of dropped; several values
// written together are stored all or none; a value its type cannot hold reads as wrong, not as
// a wrapped number. Other programs are played by raw SQLite connections on the same file.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "platform/storage/SqliteSettingsStore.h"
#include "tests/support/TempDir.h"

using namespace storage;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

fs::path TempDir() {
  return testing_support::FreshTestDir("archery-trouble");
}

// A save with a few values, closed.
void MakeSave(const fs::path& file) {
  SqliteDatabase db(file.string());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  s.SetInt("_Level", 42);
  s.SetInt("Gold_", 12345);
  s.SetString("revenue_add", "0.5");
}

void ExpectSave(const fs::path& file) {
  SqliteDatabase db(file.string());
  EXPECT_TRUE(db.movedAsidePath().empty());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  EXPECT_EQ(s.GetInt("_Level"), 42);
  EXPECT_EQ(s.GetInt("Gold_"), 12345);
}

std::vector<std::string> Asides(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Another program holding the file. `exclusive` keeps even readers out (as a second start
// in the middle of setting the file up does); otherwise it holds the write lock only.
class Holder {
 public:
  Holder(const fs::path& file, bool exclusive, std::chrono::milliseconds hold) {
    auto got = ready_.get_future();
    thread_ = std::thread([this, file, exclusive, hold] {
      sqlite3* db = nullptr;
      sqlite3_open(file.c_str(), &db);
      if (exclusive) sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE;", nullptr, nullptr, nullptr);
      // In exclusive locking mode the lock stays after the commit, until the connection closes.
      int rc = sqlite3_exec(db,
                            exclusive ? "BEGIN EXCLUSIVE; UPDATE prefs SET ival = ival WHERE key = '_Level'; COMMIT;"
                                      : "BEGIN IMMEDIATE;",
                            nullptr, nullptr, nullptr);
      EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
      ready_.set_value();
      std::this_thread::sleep_for(hold);
      if (!exclusive) sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    got.wait();
  }
  ~Holder() { thread_.join(); }

 private:
  std::promise<void> ready_;
  std::thread thread_;
};

void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* msg = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(db);
}

// Runs `body` in a forked child and returns what it returned (or "threw: <message>"). With
// `unprivileged`, a root test process runs the child as the user nobody, so that file
// permissions apply to it; "skip" when that is not possible.
std::string InChild(const std::function<std::string()>& body, bool unprivileged = false) {
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return "skip: no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFd[0]);
    std::string out;
    if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      out = "skip: cannot run as an unprivileged user";
    } else {
      try {
        out = body();
      } catch (const std::exception& e) {
        out = std::string("threw: ") + e.what();
      }
    }
    (void)!write(pipeFd[1], out.data(), out.size());
    _exit(0);
  }
  close(pipeFd[1]);
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(pipeFd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) out += " (the child died)";
  return out;
}

// For a child run as nobody: the folder and everything in it belong to nobody.
void GiveToNobody(const fs::path& dir) {
  if (geteuid() != 0) return;
  (void)!chown(dir.c_str(), 65534, 65534);
  for (auto& e : fs::recursive_directory_iterator(dir)) (void)!lchown(e.path().c_str(), 65534, 65534);
}

// Lowers this process's file size limit, as a full disk would stop writes; only in a child.
void FillTheDisk(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit r;
  getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &r);
}
void FreeTheDisk() {
  rlimit r;
  getrlimit(RLIMIT_FSIZE, &r);
  r.rlim_cur = r.rlim_max;
  setrlimit(RLIMIT_FSIZE, &r);
}

// ------------------------------------------------------------------ locked files

TEST(SaveTrouble, AFileHeldByAnotherProgramIsWaitedForAndNotMovedAside) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  std::unique_ptr<SqliteDatabase> db;
  {
    Holder other(file, true, 2500ms);  // longer than a busy timeout of two seconds
    ASSERT_NO_THROW(db = std::make_unique<SqliteDatabase>(file.string()));
  }
  EXPECT_TRUE(db->movedAsidePath().empty());
  EXPECT_TRUE(Asides(dir).empty());
  SqliteSettingsStore s(*db, SqliteSettingsStore::kGame);
  EXPECT_EQ(s.GetInt("_Level"), 42);
  EXPECT_EQ(s.GetInt("Gold_"), 12345);
}

TEST(SaveTrouble, AFileLockedPastTheWaitStopsTheOpenAndStaysWhereItIs) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  {
    Holder other(file, true, 1500ms);
    try {
      SqliteDatabase db(file.string(), {}, 300);
      ADD_FAILURE() << "opened a file another program holds";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(Asides(dir).empty());
  ExpectSave(file);
}

TEST(SaveTrouble, AWriteWaitsForALockHeldOverTwoSeconds) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  SqliteDatabase db(file.string());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  {
    Holder other(file, false, 2500ms);
    s.SetInt("_Level", 43);
    s.WriteAll({Entry::Int("Gold_", 1), Entry::Int("CoinsOwed_", 2)});
  }
  EXPECT_EQ(db.writeFailures(), 0u) << db.lastWriteError();
  EXPECT_EQ(s.GetInt("_Level"), 43);
  EXPECT_EQ(s.GetInt("CoinsOwed_"), 2);
}

TEST(SaveTrouble, AWriteThatStaysLockedIsCountedAndReportedOnce) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  std::vector<std::string> problems;
  SqliteDatabase db(file.string(), [&](const std::string& m) { problems.push_back(m); }, 200);
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  {
    Holder other(file, false, 1500ms);
    s.SetInt("_Level", 43);
    s.WriteAll({Entry::Int("Gold_", 1), Entry::Int("CoinsOwed_", 2)});
  }
  EXPECT_EQ(db.writeFailures(), 2u);
  EXPECT_NE(db.lastWriteError().find(file.string()), std::string::npos) << db.lastWriteError();
  EXPECT_NE(db.lastWriteError().find("locked"), std::string::npos) << db.lastWriteError();
  ASSERT_EQ(problems.size(), 1u) << "one line for a run of failures";
  EXPECT_NE(problems[0].find("'_Level'"), std::string::npos) << problems[0];
  EXPECT_EQ(s.GetInt("_Level"), 42) << "nothing was written";
  EXPECT_EQ(s.GetInt("Gold_"), 12345);
  s.SetInt("_Level", 44);  // the lock is gone
  EXPECT_EQ(s.GetInt("_Level"), 44);
  EXPECT_EQ(db.writeFailures(), 2u);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[1].find("work again"), std::string::npos) << problems[1];
}

// ------------------------------------------------------------------ damaged files

TEST(SaveTrouble, DamagedFilesMovedAsideInOneSecondKeepEveryEarlierAside) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  // Earlier asides under the names this second (and the next) would give.
  long now = long(std::time(nullptr));
  for (long t : {now, now + 1}) std::ofstream(file.string() + ".corrupt-" + std::to_string(t)) << "earlier aside";
  std::vector<std::string> moved;
  for (int round = 0; round < 2; ++round) {
    for (auto sfx : {"", "-wal", "-shm"}) fs::remove(file.string() + sfx);
    std::ofstream(file) << "not a database, round " << round;
    SqliteDatabase db(file.string(), [](const std::string&) {});
    ASSERT_FALSE(db.movedAsidePath().empty());
    moved.push_back(db.movedAsidePath());
  }
  EXPECT_NE(moved[0], moved[1]);
  for (long t : {now, now + 1}) {
    std::ifstream in(file.string() + ".corrupt-" + std::to_string(t));
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier aside") << t;
  }
  for (int round = 0; round < 2; ++round) {
    std::ifstream in(moved[size_t(round)]);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "not a database, round " + std::to_string(round));
  }
}

// ------------------------------------------------------------------ other open errors

struct OpenErrorCase {
  const char* name;
  // Prepares the folder (as root, before the child runs); the save is already in it.
  std::function<void(const fs::path& dir, const fs::path& file)> prepare;
  bool unprivileged;  // the child runs as nobody, so permissions apply
  rlim_t diskBytes;   // the child's disk room; 0: unlimited
  const char* says;   // part of the message
};

class OpenError : public ::testing::TestWithParam<OpenErrorCase> {};

TEST_P(OpenError, StopsWithTheFileAndTheErrorNamedAndLeavesTheFileAsItIs) {
  const OpenErrorCase& c = GetParam();
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  c.prepare(dir, file);
  if (c.unprivileged) GiveToNobody(dir);
  std::string out = InChild(
      [&] {
        if (c.diskBytes) FillTheDisk(c.diskBytes);
        SqliteDatabase db(file.string(), [](const std::string& /*m*/) {});
        return std::string("opened");
      },
      c.unprivileged);
  if (out.rfind("skip", 0) == 0) GTEST_SKIP() << out;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  std::error_code ec;
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  ASSERT_EQ(out.rfind("threw: ", 0), 0u) << out;
  EXPECT_NE(out.find(file.string()), std::string::npos) << out;
  EXPECT_NE(out.find(c.says), std::string::npos) << out;
  EXPECT_TRUE(Asides(dir).empty()) << out;
  if (fs::is_regular_file(file)) ExpectSave(file);
}

INSTANTIATE_TEST_SUITE_P(
    SaveTrouble, OpenError,
    ::testing::Values(
        OpenErrorCase{"FullDisk", [](const fs::path&, const fs::path&) {}, false, 1, "I/O error"},
        OpenErrorCase{"ReadOnlyFile",
                      [](const fs::path&, const fs::path& f) {
                        fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                      },
                      true, 0, "read-only"},
        OpenErrorCase{"ReadOnlyFolder",
                      [](const fs::path& d, const fs::path&) {
                        fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                      },
                      true, 0, "readonly"},
        OpenErrorCase{"NoPermission", [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms::none); },
                      true, 0, "unable to open"},
        OpenErrorCase{"PathIsAFolder",
                      [](const fs::path&, const fs::path& f) {
                        fs::remove(f);
                        fs::create_directories(f / "inside");
                      },
                      false, 0, "unable to open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTrouble, AToolThatOnlyReadsReadsAReadOnlySaveAndLeavesADamagedOneAlone) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  GiveToNobody(dir);
  std::string out = InChild(
      [&] {
        SqliteDatabase db(file.string(), {}, 1000, SqliteDatabase::Access::ReadOnly);
        SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
        return "level=" + std::to_string(s.GetInt("_Level"));
      },
      true);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  if (out.rfind("skip", 0) == 0) GTEST_SKIP() << out;
  EXPECT_EQ(out, "level=42");
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  std::ofstream(file, std::ios::trunc) << "not a database";
  try {
    SqliteDatabase db(file.string(), {}, 1000, SqliteDatabase::Access::ReadOnly);
    ADD_FAILURE() << "read a damaged file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(Asides(dir).empty());
}

// A first start stopped between making the file and making its table leaves a database with no
// table (or no bytes at all): a reader sees an empty save and changes nothing.
TEST(SaveTrouble, AToolThatOnlyReadsSeesAFileWithoutItsTableAsAnEmptySave) {
  for (bool wal : {false, true}) {
    SCOPED_TRACE(wal ? "a WAL database without the table" : "a file of no bytes");
    fs::path dir = TempDir(), file = dir / "prefs.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &raw), SQLITE_OK);
    if (wal) sqlite3_exec(raw, "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    auto size = fs::file_size(file);
    SqliteDatabase db(file.string(), {}, 1000, SqliteDatabase::Access::ReadOnly);
    SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
    EXPECT_TRUE(s.List().empty());
    EXPECT_EQ(s.GetInt("_Level", 7), 7);
    EXPECT_EQ(fs::file_size(file), size);
    EXPECT_TRUE(Asides(dir).empty());
  }
}

// ------------------------------------------------------------------ a full disk at write time

TEST(SaveTrouble, WritesTheDiskCannotTakeAreCountedAndLeaveNoHalfOfAWriteAll) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  std::string out = InChild([&] {
    std::vector<std::string> problems;
    SqliteDatabase db(file.string(), [&](const std::string& m) { problems.push_back(m); });
    SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
    s.SetInt("_Level", 43);
    std::vector<Entry> many;
    for (int i = 0; i < 300; ++i) many.push_back(Entry::String("k" + std::to_string(i), std::string(500, 'x')));
    FillTheDisk(fs::file_size(file) + 20000);  // room for a little, not for 150 KB
    s.WriteAll(many);
    FillTheDisk(1);  // and now for nothing
    s.SetInt("Gold_", 1);
    size_t failures = db.writeFailures();
    std::string last = db.lastWriteError();
    FreeTheDisk();
    s.SetInt("Arrows_", 7);
    return "failures=" + std::to_string(failures) + " problems=" + std::to_string(problems.size()) +
           " k0=" + std::to_string(s.HasKey("k0")) + " k299=" + std::to_string(s.HasKey("k299")) +
           " level=" + std::to_string(s.GetInt("_Level")) + " arrows=" + std::to_string(s.GetInt("Arrows_")) +
           " last=" + last;
  });
  EXPECT_NE(out.find("failures=2 problems=2 k0=0 k299=0 level=43 arrows=7"), std::string::npos)
      << out << "\n(two failures in one run: one report, then one when writes work again)";
  EXPECT_NE(out.find(file.string()), std::string::npos) << out;
  SqliteDatabase db(file.string());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  EXPECT_EQ(s.GetInt("_Level"), 43);
  EXPECT_EQ(s.GetInt("Gold_"), 12345);
  EXPECT_EQ(s.GetInt("Arrows_"), 7);
  EXPECT_FALSE(s.HasKey("k150"));
}

// ------------------------------------------------------------------ values out of range

struct RawValueCase {
  const char* name;
  const char* sql;  // the row as another program wrote it
  const char* says;
};

class RawValue : public ::testing::TestWithParam<RawValueCase> {};

TEST_P(RawValue, ThatItsTypeCannotHoldReadsAsTheDefaultAndIsReportedOnce) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  RawExec(file, GetParam().sql);
  std::vector<std::string> problems;
  SqliteDatabase db(file.string());
  SqliteSettingsStore platform(db, SqliteSettingsStore::kDefault);
  platform.onProblem = [&](const std::string& m) { problems.push_back(m); };
  EXPECT_EQ(platform.GetInt("IABTCF_gdprApplies", 0), 0);
  EXPECT_FLOAT_EQ(platform.GetFloat("IABTCF_gdprApplies", 0.5f), 0.5f);
  EXPECT_EQ(platform.GetInt("IABTCF_gdprApplies", 0), 0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("IABTCF_gdprApplies"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find(GetParam().says), std::string::npos) << problems[0];
  auto listed = platform.List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_NE(listed[0].ValueText().find("unusable"), std::string::npos) << listed[0].ValueText();
}

#define ROW(type, ival, fval) \
  "INSERT OR REPLACE INTO prefs (ns, key, type, ival, fval, sval) VALUES ('default', 'IABTCF_gdprApplies', " #type ", " ival ", " fval ", '');"
INSTANTIATE_TEST_SUITE_P(
    SaveTrouble, RawValue,
    ::testing::Values(RawValueCase{"AboveTwoToThe63", ROW(1, "'18446744073709551615'", "0"), "range"},
                      RawValueCase{"TwoToThe32PlusOne", ROW(1, "4294967297", "0"), "4294967297 is out of the range"},
                      RawValueCase{"BelowInt32", ROW(1, "-2147483649", "0"), "out of the range"},
                      RawValueCase{"Text", ROW(1, "'yes'", "0"), "yes is not an integer"},
                      RawValueCase{"UnknownType", ROW(9, "1", "0"), "unknown value type 9"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaveTrouble, AFloatBeyondTheRangeOfAFloatReadsAsTheDefault) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  MakeSave(file);
  RawExec(file, "INSERT OR REPLACE INTO prefs VALUES ('game', '_Sound', 2, 0, 1e300, '');");
  RawExec(file, "INSERT OR REPLACE INTO prefs VALUES ('game', '_Music', 2, 0, 0.25, '');");
  SqliteDatabase db(file.string());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  std::vector<std::string> problems;
  s.onProblem = [&](const std::string& m) { problems.push_back(m); };
  EXPECT_FLOAT_EQ(s.GetFloat("_Sound", 1), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("_Music", 1), 0.25f);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("_Sound"), std::string::npos);
}

// ------------------------------------------------------------------ WriteAll

TEST(SaveTrouble, AWriteAllIsOneCommit) {
  fs::path dir = TempDir(), file = dir / "prefs.db";
  SqliteDatabase db(file.string());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  s.WriteAll({Entry::Int("_Level", 2), Entry::Float("_Sound", 0.5f), Entry::String("revenue_add", "x"),
              Entry::Int("_Level", 3)});
  EXPECT_EQ(s.GetInt("_Level"), 3) << "a later entry of the same key wins";
  EXPECT_FLOAT_EQ(s.GetFloat("_Sound"), 0.5f);
  EXPECT_EQ(s.GetString("revenue_add"), "x");
  s.WriteAll({});
  EXPECT_EQ(s.List().size(), 3u);
  EXPECT_EQ(db.writeFailures(), 0u);
}

}  // namespace
