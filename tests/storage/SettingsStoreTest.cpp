// The settings store: both implementations behave alike, the SQLite file keeps every write
// through a SIGKILL, and a damaged file is moved aside instead of failing the game.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/storage/SqliteSettingsStore.h"
#include "tests/support/TempDir.h"

using namespace storage;
namespace fs = std::filesystem;

namespace {

// Runs the same expectations against the in-memory and the SQLite store through the SettingsStore
// interface, then tests what only the file-backed one has: namespaces, survival of a killed
// process and recovery from damage. AnyStore builds a store per case from its StoreKind and
// gathers the reports made through onProblem. The SQLite tests open a SqliteDatabase first and lay
// one or more SqliteSettingsStore objects over it, so the database must outlive them. The kill and
// damage tests write in one connection, then reopen the same path in another and compare.
fs::path TempDir() {
  return testing_support::FreshTestDir("archery-store");
}

// Each case gets a fresh store of one kind.
struct StoreKind {
  const char* name;
  // A store that needs a backing object puts it in keep, which the fixture holds for the whole
  // case; a self-contained store leaves keep empty.
  std::function<std::unique_ptr<SettingsStore>(std::shared_ptr<void>& keep)> make;
};

class AnyStore : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    store = GetParam().make(keep);
    store->onProblem = [this](const std::string& m) { problems.push_back(m); };
  }
  // Declared before store because members are destroyed in reverse order: the store goes first,
  // then the database it was built on.
  std::shared_ptr<void> keep;
  std::unique_ptr<SettingsStore> store;
  std::vector<std::string> problems;
};

TEST_P(AnyStore, ValuesRoundTripAndMissingKeysGiveTheFallback) {
  SettingsStore& s = *store;
  EXPECT_EQ(s.GetInt("Gold_"), 0);
  EXPECT_EQ(s.GetInt("Gold_", 7), 7);
  EXPECT_FALSE(s.HasKey("Gold_"));
  s.SetInt("Gold_", 500);
  s.SetInt("Gold_", -20);  // a later write replaces the earlier
  s.SetFloat("_Sound", 0.25f);
  s.SetString("revenue_add", "0.00123");
  s.SetString("empty", "");
  EXPECT_EQ(s.GetInt("Gold_"), -20);
  EXPECT_FLOAT_EQ(s.GetFloat("_Sound"), 0.25f);
  EXPECT_EQ(s.GetString("revenue_add"), "0.00123");
  EXPECT_TRUE(s.HasKey("empty"));
  // A stored empty string counts as a value, so the fallback is not used.
  EXPECT_EQ(s.GetString("empty", "fallback"), "");
  auto list = s.List();
  // Gold_ was written twice but is one entry, which makes four with _Sound, revenue_add and empty.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].key, "Gold_");  // sorted by key
  s.DeleteKey("Gold_");
  EXPECT_FALSE(s.HasKey("Gold_"));
  s.DeleteAll();
  EXPECT_TRUE(s.List().empty());
  EXPECT_TRUE(problems.empty());
}

TEST_P(AnyStore, WrongTypeReadsAsTheDefaultAndIsReportedOnce) {
  SettingsStore& s = *store;
  s.SetString("_Level", "seven");
  s.SetInt("_Music", 1);
  EXPECT_EQ(s.GetInt("_Level", 1), 1);
  EXPECT_EQ(s.GetInt("_Level", 1), 1);
  EXPECT_FLOAT_EQ(s.GetFloat("_Music", 0.5f), 0.5f);
  EXPECT_EQ(s.GetString("_Music", "x"), "x");
  // Five lines up the wrong reads begin: two of _Level and two of _Music, the latter as different
  // types, yet each key is reported once.
  ASSERT_EQ(problems.size(), 2u) << "one report per key";
  EXPECT_NE(problems[0].find("_Level"), std::string::npos);
  EXPECT_NE(problems[0].find("string"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, AnyStore,
    ::testing::Values(StoreKind{"Memory",
                                [](std::shared_ptr<void>&) -> std::unique_ptr<SettingsStore> {
                                  return std::make_unique<MemorySettingsStore>();
                                }},
                      StoreKind{"Sqlite",
                                [](std::shared_ptr<void>& keep) -> std::unique_ptr<SettingsStore> {
                                  auto db = std::make_shared<SqliteDatabase>((TempDir() / "prefs.db").string());
                                  // The shared_ptr<void> still destroys a SqliteDatabase
                                  // correctly, since the deleter was fixed when db was made.
                                  keep = db;
                                  return std::make_unique<SqliteSettingsStore>(*db, SqliteSettingsStore::kGame);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Storage, NamespacesAreSeparate) {
  SqliteDatabase db((TempDir() / "prefs.db").string());
  SqliteSettingsStore game(db, SqliteSettingsStore::kGame), platform(db, SqliteSettingsStore::kDefault);
  // Both stores share one database and use the same key, so a lookup that ignored the namespace
  // would return 1 for both, and DeleteAll on one would empty the other.
  game.SetInt("IABTCF_gdprApplies", 5);
  platform.SetInt("IABTCF_gdprApplies", 1);
  EXPECT_EQ(game.GetInt("IABTCF_gdprApplies"), 5);
  EXPECT_EQ(platform.GetInt("IABTCF_gdprApplies"), 1);
  platform.DeleteAll();
  EXPECT_EQ(game.GetInt("IABTCF_gdprApplies"), 5);
}

TEST(Storage, EveryWriteSurvivesAKilledProcess) {
  fs::path file = TempDir() / "prefs.db";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  constexpr int kKeys = 200;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Write, report each write as done, then wait to be killed without closing anything.
    SqliteDatabase db(file.string());
    SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
    for (int i = 0; i < kKeys; ++i) {
      s.SetInt("Characters" + std::to_string(i), i * 3);
      // This key and revenue_add are overwritten in every round, so the last values, 19.9 and
      // "199", show that the newest write survived and not just an early one.
      s.SetFloat("_$FillUpValue", float(i) / 10.0f);
      s.SetString("revenue_add", std::to_string(i));
    }
    // Sent only after all 600 writes have returned, so the parent's kill cannot land in the middle
    // of them.
    char c = 'k';
    (void)!write(ready[1], &c, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves the child died by the signal; a normal exit could have closed the database and made the
  // test meaningless.
  ASSERT_TRUE(WIFSIGNALED(status));
  SqliteDatabase db(file.string());
  EXPECT_TRUE(db.movedAsidePath().empty());
  SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
  // The fallback of -1 tells a lost key from Characters0, whose stored value is 0.
  for (int i = 0; i < kKeys; ++i) ASSERT_EQ(s.GetInt("Characters" + std::to_string(i), -1), i * 3) << i;
  EXPECT_FLOAT_EQ(s.GetFloat("_$FillUpValue"), float(kKeys - 1) / 10.0f);
  EXPECT_EQ(s.GetString("revenue_add"), std::to_string(kKeys - 1));
}

struct DamageCase {
  const char* name;
  // Runs after the first connection has closed and gets the database path; the -wal and -shm files
  // beside it are also its concern.
  std::function<void(const fs::path&)> damage;
};
class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideAndAFreshStoreStarts) {
  fs::path file = TempDir() / "prefs.db";
  {
    SqliteDatabase db(file.string());
    SqliteSettingsStore s(db, SqliteSettingsStore::kGame);
    // About 60,000 bytes of values, enough to make the file reach well past the region that
    // OverwrittenPages destroys.
    for (int i = 0; i < 300; ++i) s.SetString("k" + std::to_string(i), std::string(200, 'x'));
  }
  GetParam().damage(file);
  std::vector<std::string> problems;
  std::unique_ptr<SqliteDatabase> db;
  ASSERT_NO_THROW(db = std::make_unique<SqliteDatabase>(file.string(), [&](const std::string& m) { problems.push_back(m); }));
  ASSERT_FALSE(db->movedAsidePath().empty());
  EXPECT_TRUE(fs::exists(db->movedAsidePath())) << "the damaged file is kept for inspection";
  // Moving the file is reported through the callback once, and the constructor still succeeds with
  // an empty store.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("moved"), std::string::npos);
  EXPECT_NE(problems[0].find(file.string()), std::string::npos);
  SqliteSettingsStore s(*db, SqliteSettingsStore::kGame);
  EXPECT_TRUE(s.List().empty());
  s.SetInt("Gold_", 10);
  EXPECT_EQ(s.GetInt("Gold_"), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, DamagedFile,
    ::testing::Values(DamageCase{"NotADatabase",
                                 [](const fs::path& f) {
                                   // Leftover side files belong to the old database, so they go
                                   // together with it before the text file takes its name.
                                   for (auto sfx : {"", "-wal", "-shm"}) fs::remove(f.string() + sfx);
                                   std::ofstream(f) << "this is not a database at all, just some text";
                                 }},
                      DamageCase{"OverwrittenPages",
                                 [](const fs::path& f) {
                                   // Without a write-ahead log, no intact copy of the pages is
                                   // left to hide the damage.
                                   for (auto sfx : {"-wal", "-shm"}) fs::remove(f.string() + sfx);
                                   // Opening for both reading and writing keeps the existing
                                   // contents; out alone would truncate the file.
                                   std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
                                   // The junk covers bytes 4196 to 12387, leaving the header at
                                   // the start of the file readable, so the damage has to be found
                                   // deeper than the file signature.
                                   io.seekp(4096 + 100);  // inside the table's pages, past the header
                                   std::string junk(8192, '\x5a');
                                   io.write(junk.data(), std::streamsize(junk.size()));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
