// The save under kill -9, as a phone treats a game: the real archery binary is killed at a
// random moment of `sim` (levels won, coins paid, the event log written) and of the very first
// launch (the save being set up). After each kill the save must open without being moved
// aside, the level and the coins must never have gone back, coins owed by a win must still be
// there or paid, a set-up save must hold every starting value, and the event log must hold
// whole records only.
//
// ARCHERY_KILL_TRIALS sets the number of kills of each kind (scripts/soak.sh runs hundreds);
// ARCHERY_KILL_SEED replays a run (the seed is printed).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/StoredKeys.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

int TrialsFromEnv(int fallback) {
  const char* v = std::getenv("ARCHERY_KILL_TRIALS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

uint32_t SeedFromEnv() {
  const char* v = std::getenv("ARCHERY_KILL_SEED");
  return v && *v ? uint32_t(std::strtoul(v, nullptr, 10)) : std::random_device{}();
}

// Starts the archery binary with its output thrown away; returns its pid.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string bin = ARCHERY_BIN;
  argv.push_back(bin.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, bin.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  return rc == 0 ? pid : -1;
}

// Kills the process after `ms` milliseconds (if it still runs); true when the kill landed.
bool KillAfter(pid_t pid, int ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  int status = 0;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(pid, &status, WNOHANG) == pid) return false;  // it ended on its own
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status);
}

int RunToEnd(const std::vector<std::string>& args) {
  pid_t pid = Spawn(args);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The saved integers of the game's namespace, read the way the game opens the file.
std::map<std::string, int> ReadSave(const fs::path& dir, std::string& problem) {
  std::map<std::string, int> values;
  try {
    storage::SqliteDatabase db(storage::PrefsPath(dir.string()),
                               [&](const std::string& m) { problem = "the save needed repair: " + m; },
                               storage::SqliteDatabase::kDefaultBusyWaitMs, storage::SqliteDatabase::Access::ReadOnly);
    if (!db.movedAsidePath().empty()) problem = "the save was moved aside to " + db.movedAsidePath();
    for (const storage::Entry& e : db.List(storage::SqliteSettingsStore::kGame))
      if (e.type == storage::ValueType::Int) values[e.key] = e.intValue;
  } catch (const std::exception& e) {
    problem = std::string("the save does not open: ") + e.what();
  }
  return values;
}

std::vector<std::string> AsidesIn(const fs::path& dir) {
  std::vector<std::string> found;
  if (!fs::exists(dir)) return found;
  for (auto& f : fs::directory_iterator(dir))
    if (f.path().filename().string().find(".corrupt") != std::string::npos) found.push_back(f.path().string());
  return found;
}

// Every line of the event log is a whole JSON record and the file ends with a newline.
std::string EventLogProblem(const fs::path& dir) {
  fs::path log = dir / "events.jsonl";
  if (!fs::exists(log)) return "";
  std::ifstream f(log, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!all.empty() && all.back() != '\n') return "the event log ends in half a record";
  size_t start = 0, lineNo = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    ++lineNo;
    std::string line = all.substr(start, end - start);
    if (!nlohmann::json::accept(line)) return "event log line " + std::to_string(lineNo) + " is not a whole record: " + line.substr(0, 120);
    start = end + 1;
  }
  return "";
}

int Get(const std::map<std::string, int>& v, const char* key) {
  auto it = v.find(key);
  return it == v.end() ? 0 : it->second;
}

class KillTrials : public ::testing::Test {
 protected:
  void SetUp() override {
    seed = SeedFromEnv();
    rng.seed(seed);
    root = testing_support::FreshTestDir("archery-kill");
    std::printf("seed %u (ARCHERY_KILL_SEED replays it), %d trials\n", seed, trials);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(root);
    else std::printf("the data folders are kept in %s\n", root.string().c_str());
  }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  int trials = TrialsFromEnv(6);
  uint32_t seed = 0;
  std::mt19937 rng;
  fs::path root;
};

TEST_F(KillTrials, KilledDuringPlayTheSaveNeverGoesBack) {
  fs::path dir = root / "save";
  std::string d = dir.string();
  int level = 0, coins = 0, landed = 0;
  for (int t = 0; t < trials; ++t) {
    pid_t pid = Spawn({"--data-dir", d, "sim", "--levels", "1000", "--seed", std::to_string(t + 1)});
    ASSERT_GT(pid, 0);
    int ms = Between(150, 5000);
    landed += KillAfter(pid, ms) ? 1 : 0;
    SCOPED_TRACE("trial " + std::to_string(t) + ", killed after " + std::to_string(ms) + " ms");
    ASSERT_EQ(AsidesIn(dir), std::vector<std::string>{});
    ASSERT_EQ(EventLogProblem(dir), "");
    if (!fs::exists(storage::PrefsPath(d))) continue;  // killed before the first start made the save
    std::string problem;
    std::map<std::string, int> v = ReadSave(dir, problem);
    ASSERT_EQ(problem, "");
    if (Get(v, StoredKeys::IniSystemsValues) == 0) continue;  // killed before the save was set up
    int nowLevel = Get(v, StoredKeys::Level);
    // The bot buys nothing, so what it holds plus what a win still owes it only grows.
    int nowCoins = Get(v, StoredKeys::Gold) + Get(v, StoredKeys::CoinsOwed);
    EXPECT_GE(nowLevel, level) << "the level went back";
    EXPECT_GE(nowCoins, coins) << "coins were lost";
    EXPECT_GT(Get(v, StoredKeys::Arrows), 0) << "a save without arrows can never be won";
    level = std::max(level, nowLevel);
    coins = std::max(coins, nowCoins);
  }
  // A last run to the end of one level: the save the kills left behind still plays on.
  EXPECT_EQ(RunToEnd({"--data-dir", d, "sim", "--levels", "1"}), 0);
  std::string problem;
  std::map<std::string, int> v = ReadSave(dir, problem);
  EXPECT_EQ(problem, "");
  EXPECT_GE(Get(v, StoredKeys::Level), level);
  std::printf("%d of %d kills landed while running; reached level %d with %d coins\n", landed, trials, level, coins);
}

TEST_F(KillTrials, KilledDuringTheFirstLaunchTheSaveIsWholeOrEmpty) {
  const char* starting[] = {StoredKeys::Gold, StoredKeys::Level, StoredKeys::Arrows};
  int setUp = 0;
  for (int t = 0; t < trials * 2; ++t) {
    fs::path dir = root / ("first-" + std::to_string(t));
    std::string d = dir.string();
    int ms = Between(20, 600);
    pid_t pid = Spawn({"--data-dir", d, "play", "--headless", "--seconds", "10"});
    ASSERT_GT(pid, 0);
    KillAfter(pid, ms);
    SCOPED_TRACE("trial " + std::to_string(t) + ", killed after " + std::to_string(ms) + " ms");
    ASSERT_EQ(AsidesIn(dir), std::vector<std::string>{});
    if (fs::exists(storage::PrefsPath(d))) {
      std::string problem;
      std::map<std::string, int> v = ReadSave(dir, problem);
      ASSERT_EQ(problem, "");
      if (Get(v, StoredKeys::IniSystemsValues) == 1) {
        ++setUp;
        for (const char* k : starting) EXPECT_TRUE(v.count(k)) << "set up, yet " << k << " is missing";
      }
    }
    ASSERT_EQ(EventLogProblem(dir), "");
    // The next launch finds (or makes) a save that can be played.
    ASSERT_EQ(RunToEnd({"--data-dir", d, "play", "--headless", "--seconds", "8"}), 0);
    std::string problem;
    std::map<std::string, int> v = ReadSave(dir, problem);
    ASSERT_EQ(problem, "");
    EXPECT_EQ(Get(v, StoredKeys::IniSystemsValues), 1);
    EXPECT_EQ(Get(v, StoredKeys::Level), 1);
    EXPECT_GT(Get(v, StoredKeys::Arrows), 0);
  }
  std::printf("%d of %d kills left a set-up save\n", setUp, trials * 2);
}

}  // namespace
