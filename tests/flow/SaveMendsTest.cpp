// The saved progress when the game dies at a bad moment or the numbers reach the edge: a first
// launch killed after any commit still leaves a save that can be played, a save that lacks a
// starting value is mended at the next start, a won level's coins are owed until the win screen
// is left and paid exactly once, and additions stop at the ends of the 32-bit range.

#include <gtest/gtest.h>

#include <climits>

#include "core/ItemLists.h"
#include "core/StoredKeys.h"
#include "game/flow/GameDataHandler.h"
#include "game/flow/GameDataScriptable.h"
#include "tests/support/Harness.h"

namespace {

// A store whose process dies after `commits` commits: later writes never reach the disk.
class DyingStore final : public storage::SettingsStore {
 public:
  DyingStore(storage::MemorySettingsStore& disk, int commits) : disk_(disk), left_(commits) {}
  bool HasKey(std::string_view key) override { return disk_.HasKey(key); }
  void DeleteKey(std::string_view key) override {
    if (Commit()) disk_.DeleteKey(key);
  }
  void DeleteAll() override {
    if (Commit()) disk_.DeleteAll();
  }
  std::vector<storage::Entry> List() override { return disk_.List(); }
  std::optional<storage::Entry> Read(std::string_view key) override { return disk_.Read(key); }
  void Write(const storage::Entry& e) override {
    if (Commit()) disk_.Write(e);
  }
  void WriteAll(const std::vector<storage::Entry>& entries) override {
    if (Commit()) disk_.WriteAll(entries);
  }

 private:
  bool Commit() { return left_-- > 0; }
  storage::MemorySettingsStore& disk_;
  int left_;
};

GameDataScriptable MakeData(storage::SettingsStore& s) {
  GameDataScriptable g(s);
  g.StartingGold = 250;
  g.ShopDatas = {{ItemLists::Characters, 4, 0}, {ItemLists::Bows, 3, 0}, {ItemLists::Arrows, 5, 0}};
  return g;
}

// One start of the game on `store`: the first scene's handler loads (or makes) the save.
void Start(testing_support::Harness& h, GameDataScriptable& g) {
  h.engine().CreateGameObject("Data").AddComponent<GameDataHandler>().gameDataScriptable = &g;
  h.RunFrames(1);
}

void ExpectAFreshSave(storage::SettingsStore& disk, const GameDataScriptable& g, const std::string& when) {
  EXPECT_EQ(disk.GetInt(StoredKeys::IniSystemsValues), 1) << when;
  EXPECT_EQ(g.CurrentLevelNumber, 1) << when;
  EXPECT_EQ(g.CurrentGold, 250) << when;
  EXPECT_EQ(g.CurrentArrows, 7) << when;
  for (const char* list : {ItemLists::Characters, ItemLists::Bows, ItemLists::Arrows}) {
    EXPECT_EQ(disk.GetInt(StoredKeys::Item(list, 0)), 1) << list << " item 0, " << when;
    EXPECT_TRUE(disk.HasKey(StoredKeys::Selected(list))) << list << ", " << when;
  }
}

TEST(SaveMends, AFirstLaunchKilledAfterAnyCommitLeavesAPlayableSave) {
  for (int commits = 0; commits <= 25; ++commits) {
    storage::MemorySettingsStore disk;
    {
      testing_support::Harness first;
      DyingStore dying(disk, commits);
      GameDataScriptable g = MakeData(dying);
      Start(first, g);
    }
    testing_support::Harness next;
    GameDataScriptable g = MakeData(disk);
    Start(next, g);
    ExpectAFreshSave(disk, g, "killed after " + std::to_string(commits) + " commits");
    EXPECT_FALSE(next.LogContains("lacked")) << "nothing to mend after " << commits << " commits";
  }
}

TEST(SaveMends, TheFirstRunIsOneCommit) {
  testing_support::Harness h;
  GameDataScriptable g = MakeData(h.prefs());
  Start(h, g);
  EXPECT_EQ(h.prefs().writeCount(), 1u);
  ExpectAFreshSave(h.prefs(), g, "first run");
}

struct DamagedSaveCase {
  const char* name;
  std::vector<std::pair<const char*, int>> stored;
  int level, gold, arrows;
  const char* restored;  // a key the log names as restored
};
class DamagedSave : public ::testing::TestWithParam<DamagedSaveCase> {};

TEST_P(DamagedSave, IsMendedAtTheNextStartAndKeepsWhatItHas) {
  testing_support::Harness h;
  for (auto [key, value] : GetParam().stored) h.prefs().SetInt(key, value);
  GameDataScriptable g = MakeData(h.prefs());
  Start(h, g);
  EXPECT_EQ(g.CurrentLevelNumber, GetParam().level);
  EXPECT_EQ(g.CurrentGold, GetParam().gold);
  EXPECT_EQ(g.CurrentArrows, GetParam().arrows);
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::IniSystemsValues), 1);
  for (const char* list : {ItemLists::Characters, ItemLists::Bows, ItemLists::Arrows})
    EXPECT_EQ(h.prefs().GetInt(StoredKeys::Item(list, 0)), 1) << list;
  EXPECT_TRUE(h.LogContains("lacked its starting values"));
  EXPECT_TRUE(h.LogContains(GetParam().restored));
  // Mended once: the next start finds nothing to do.
  testing_support::Harness again;
  for (const auto& e : h.prefs().List()) again.prefs().Write(e);
  GameDataScriptable g2 = MakeData(again.prefs());
  Start(again, g2);
  EXPECT_FALSE(again.LogContains("lacked"));
  EXPECT_EQ(g2.CurrentArrows, GetParam().arrows);
}

INSTANTIATE_TEST_SUITE_P(
    SaveMends, DamagedSave,
    ::testing::Values(
        // An older first launch killed right after its flag.
        DamagedSaveCase{"OnlyTheFlag", {{"IniSystemsValues", 1}}, 1, 250, 7, "Arrows_"},
        DamagedSaveCase{"NoArrows", {{"IniSystemsValues", 1}, {"_Level", 12}, {"Gold_", 340}}, 12, 340, 7, "Arrows_"},
        // A level without the flag is a damaged save, never a first run that resets it.
        DamagedSaveCase{"NoFlag", {{"_Level", 12}, {"Gold_", 340}, {"Arrows_", 3}}, 12, 340, 3, "IniSystemsValues"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ coins owed by a win

class OwedCoins : public ::testing::Test {
 protected:
  void SetUp() override {
    GameDataScriptable g = MakeData(disk);
    g.IniFirstRun();
    g.SetCurrentLevel(4);
    g.AddGoldValue(750);  // 1000 coins
  }
  // A new start of the game on what the disk holds; returns the gold it shows.
  int Restart() {
    testing_support::Harness h;
    GameDataScriptable g = MakeData(disk);
    Start(h, g);
    return g.CurrentGold;
  }
  storage::MemorySettingsStore disk;
};

TEST_F(OwedCoins, AWinRecordsTheLevelAndItsCoinsInOneCommit) {
  GameDataScriptable g = MakeData(disk);
  g.RetriveLevelData();
  size_t before = disk.writeCount();
  g.GotoNextLevelOwing(1800);
  EXPECT_EQ(disk.writeCount(), before + 1);
  EXPECT_EQ(g.CurrentLevelNumber, 5);
  EXPECT_EQ(disk.GetInt(StoredKeys::Level), 5);
  EXPECT_EQ(disk.GetInt(StoredKeys::CoinsOwed), 1800);
  EXPECT_EQ(g.GetGoldValue(), 1000) << "owed, not paid";
}

struct LeaveCase {
  const char* name;
  int commitsBeforeTheKill;  // after the win; a large number: no kill
  int paid;                  // what leaving the screen pays (the plain or the multiplied amount)
  int goldAfterRestart;
};
class LeavingTheWinScreen : public OwedCoins, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheWinScreen, PaysTheCoinsExactlyOnceWhateverTheKill) {
  {
    DyingStore dying(disk, 1 + GetParam().commitsBeforeTheKill);
    GameDataScriptable g = MakeData(dying);
    g.RetriveLevelData();
    g.GotoNextLevelOwing(1800);
    g.PayOwedCoins(1800, GetParam().paid);
  }
  EXPECT_EQ(Restart(), GetParam().goldAfterRestart);
  EXPECT_EQ(disk.GetInt(StoredKeys::CoinsOwed), 0);
  EXPECT_EQ(disk.GetInt(StoredKeys::Level), 5);
  EXPECT_EQ(Restart(), GetParam().goldAfterRestart) << "paid once, not at every start";
}

INSTANTIATE_TEST_SUITE_P(SaveMends, LeavingTheWinScreen,
                         ::testing::Values(LeaveCase{"KilledOnTheWinScreen", 0, 1800, 2800},
                                           LeaveCase{"LeftWithNext", 100, 1800, 2800},
                                           LeaveCase{"LeftWithTheMultipliedClaim", 100, 7200, 8200}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the edge of the range

struct EdgeCase {
  const char* name;
  int gold, arrows, level;
  std::function<void(GameDataScriptable&)> act;
  int goldAfter, arrowsAfter, levelAfter;
};
class RangeEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RangeEdge, AdditionsStopAtTheEndsInsteadOfWrapping) {
  const EdgeCase& c = GetParam();
  storage::MemorySettingsStore s;
  s.SetInt(StoredKeys::Gold, c.gold);
  s.SetInt(StoredKeys::Arrows, c.arrows);
  s.SetInt(StoredKeys::Level, c.level);
  GameDataScriptable g(s);
  g.RetriveLevelData();
  c.act(g);
  EXPECT_EQ(s.GetInt(StoredKeys::Gold), c.goldAfter);
  EXPECT_EQ(s.GetInt(StoredKeys::Arrows), c.arrowsAfter);
  EXPECT_EQ(s.GetInt(StoredKeys::Level), c.levelAfter);
  EXPECT_EQ(g.CurrentLevelNumber, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(
    SaveMends, RangeEdge,
    ::testing::Values(
        EdgeCase{"GoldAtTheTop", INT_MAX - 5, 0, 1, [](auto& g) { g.AddGoldValue(1800); }, INT_MAX, 0, 1},
        EdgeCase{"GoldAtTheBottom", INT_MIN + 5, 0, 1, [](auto& g) { g.SubGoldValue(50); }, INT_MIN, 0, 1},
        EdgeCase{"SubtractingTheLowestNumber", 10, 0, 1, [](auto& g) { g.SubGoldValue(INT_MIN); }, INT_MAX, 0, 1},
        EdgeCase{"APriceBeyondAnyBalance", INT_MIN + 1, 0, 1,
                 [](auto& g) { EXPECT_FALSE(g.CheckAndSubGoldValue(INT_MAX)); }, INT_MIN + 1, 0, 1},
        EdgeCase{"ArrowsAtTheTop", 0, INT_MAX - 1, 1, [](auto& g) { g.AddArrowValue(5); }, 0, INT_MAX, 1},
        EdgeCase{"LastLevel", 0, 0, INT_MAX, [](auto& g) { g.GotoNextLevel(); }, 0, 0, INT_MAX},
        EdgeCase{"LastLevelWonWithCoins", INT_MAX - 1, 0, INT_MAX,
                 [](auto& g) {
                   g.GotoNextLevelOwing(INT_MAX);
                   g.GotoNextLevelOwing(1000);  // owed piles up to the top, no further
                   EXPECT_EQ(g.GetCoinsOwed(), INT_MAX);
                   g.PayOwedCoins(INT_MAX, INT_MAX);
                   EXPECT_EQ(g.GetCoinsOwed(), 0);
                 },
                 INT_MAX, 0, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
