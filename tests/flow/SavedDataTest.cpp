// Saved progress and the mission catalogue.

#include <gtest/gtest.h>

#include "core/ItemLists.h"
#include "game/flow/GameDataHandler.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/MissionDataScriptable.h"
#include "services/ads/CustomAdsScript.h"
#include "tests/support/Harness.h"

namespace {

// Checks saved progress and mission choice by comparing the in-memory fields with the keys left in
// a settings store. Tests that go through RunHandler fill the store first, then let a
// GameDataHandler component initialise or load the data during one engine frame; the others call
// the Ini methods or set the fields directly. The mission tests share a fixture in which the level
// number held by the data object picks the mission, and a change to it shows up once
// SetCurrentLevel or ActivateLevel is called.
GameDataScriptable MakeData(storage::SettingsStore& s) {
  GameDataScriptable g(s);
  g.ShopDatas = {{ItemLists::Characters, 4, 0}, {ItemLists::Bows, 3, 0}, {ItemLists::Arrows, 5, 0}};
  return g;
}

// The data pointer is assigned only after AddComponent returns, so a frame has to run before the
// results can be read.
void RunHandler(testing_support::Harness& h, GameDataScriptable& g) {
  h.engine().CreateGameObject("Data").AddComponent<GameDataHandler>().gameDataScriptable = &g;
  h.RunFrames(1);
}

TEST(SavedData, FirstRunGivesTheStartingValues) {
  testing_support::Harness h;
  GameDataScriptable g = MakeData(h.prefs());
  // Still -1 here, which shows that construction loads nothing and that the 1 below comes from the
  // handler.
  EXPECT_EQ(g.CurrentLevelNumber, -1);
  RunHandler(h, g);
  EXPECT_EQ(h.prefs().GetInt("IniSystemsValues"), 1);
  EXPECT_EQ(g.GetGoldValue(), 0);
  EXPECT_EQ(g.CurrentLevelNumber, 1);
  EXPECT_EQ(h.prefs().GetInt("_Level"), 1);
  EXPECT_EQ(g.CurrentArrows, 7);
  for (const auto& d : g.ShopDatas)
    for (int id = 0; id < d.numberOfItemColors; ++id) {
      EXPECT_EQ(g.GetItemDataOf(d.nameOfItem, id), id == 0 ? 1 : 0) << d.nameOfItem << id;
      // A value of 0 alone would not prove a write, so the key itself is checked, for example
      // "Bows2".
      EXPECT_TRUE(h.prefs().HasKey(d.nameOfItem + std::to_string(id)));
    }
  EXPECT_EQ(g.GetSelectedItemDataOf("Bows"), 0);
  EXPECT_TRUE(h.prefs().HasKey("Arrows_Selected"));
}

TEST(SavedData, LaterRunsLoadAndResetASelectionThatIsOutOfRange) {
  testing_support::Harness h;
  // Marks the store as already initialised, so the handler keeps the stored values instead of
  // writing the starting ones.
  h.prefs().SetInt("IniSystemsValues", 1);
  h.prefs().SetInt("_Level", 12);
  h.prefs().SetInt("Gold_", 340);
  h.prefs().SetInt("Arrows_", 3);
  h.prefs().SetInt("Characters_Selected", 9);  // the list has only 4 items now
  h.prefs().SetInt("Bows_Selected", 2);
  GameDataScriptable g = MakeData(h.prefs());
  RunHandler(h, g);
  EXPECT_EQ(g.CurrentLevelNumber, 12);
  EXPECT_EQ(g.CurrentGold, 340);
  EXPECT_EQ(g.CurrentArrows, 3);
  EXPECT_EQ(g.ShopDatas[0].selectedItemColor, 0);
  // The correction reaches the store as well as memory: 9 is outside 0..3 and becomes 0, while the
  // bow selection 2 fits 0..2 and stays.
  EXPECT_EQ(h.prefs().GetInt("Characters_Selected"), 0);
  EXPECT_EQ(g.ShopDatas[1].selectedItemColor, 2);
  EXPECT_EQ(h.prefs().GetInt("Gold_"), 340) << "loading writes nothing it need not";
}

TEST(SavedData, StoredValueOfTheWrongTypeReadsAsDefaultAndIsReported) {
  testing_support::Harness h;
  std::vector<std::string> problems;
  // Installed before the handler runs, because the bad value is reported while it is being read.
  h.prefs().onProblem = [&](const std::string& m) { problems.push_back(m); };
  h.prefs().SetInt("IniSystemsValues", 1);
  h.prefs().SetString("_Level", "twelve");
  GameDataScriptable g = MakeData(h.prefs());
  RunHandler(h, g);
  // The fallback is a plain 0, not the first-run level 1. The gold and arrow keys are absent too,
  // yet only the mistyped key is reported.
  EXPECT_EQ(g.CurrentLevelNumber, 0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("_Level"), std::string::npos);
}

struct GoldCase {
  const char* name;
  int balance, price;
  bool accepted;
  int left;
};
class GoldPurchases : public ::testing::TestWithParam<GoldCase> {};
TEST_P(GoldPurchases, CheckAndSubOnlyWhenAffordable) {
  storage::MemorySettingsStore s;
  GameDataScriptable g(s);
  // Must be set before IniCurrencyValue, which copies it into both CurrentGold and the stored key.
  // That is why a refused purchase still finds 49 in the store.
  g.StartingGold = GetParam().balance;
  g.IniCurrencyValue();
  EXPECT_EQ(g.CheckAndSubGoldValue(GetParam().price), GetParam().accepted);
  EXPECT_EQ(g.CurrentGold, GetParam().left);
  EXPECT_EQ(s.GetInt("Gold_"), GetParam().left);
}
// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(SavedData, GoldPurchases,
                         ::testing::Values(GoldCase{"ExactBalance", 50, 50, true, 0},
                                           GoldCase{"OneShort", 49, 50, false, 49},
                                           GoldCase{"Plenty", 500, 50, true, 450}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(SavedData, GoldAndLevelOperations) {
  storage::MemorySettingsStore s;
  GameDataScriptable g(s);
  g.IniCurrencyValue();
  g.SubGoldValue(30);  // no lower bound
  EXPECT_EQ(g.CurrentGold, -30);
  g.AddGoldValue(100);
  EXPECT_EQ(s.GetInt("Gold_"), 70);
  g.IniLevelData();
  // Level 1 is the floor: going back from it leaves the number at 1.
  g.GotoPrevLevel();
  EXPECT_EQ(g.CurrentLevelNumber, 1);
  g.GotoNextLevel();
  EXPECT_EQ(s.GetInt("_Level"), 2);
  int fired = 0;
  // Raised with no listener, which must be harmless. Of the three calls, only the one between Add
  // and Remove is counted.
  g.UpdateCashTextValues();
  int id = g.SetCashTextValue.Add([&] { ++fired; });
  g.AddGoldValue(1);  // gold operations do not announce
  g.UpdateCashTextValues();
  g.SetCashTextValue.Remove(id);
  g.UpdateCashTextValues();
  EXPECT_EQ(fired, 1);
}

// Levels count from 1 both overall and within a chapter, while chapters count from 0.
struct ChapterCase {
  int level;
  int chapter;
  int inChapter;
};
class Chapters : public ::testing::TestWithParam<ChapterCase> {};
TEST_P(Chapters, WalkTheChapterTable) {
  storage::MemorySettingsStore s;
  GameDataScriptable g(s);
  // The chapters end at levels 12, 29 and 41. Level 29 gives 29 - 12 = 17 in chapter 1. Level 45
  // lies past the table and stays in the last chapter as 45 - 29 = 16, more than its 12 levels.
  g.chapterLevels = {12, 17, 12};
  g.CurrentLevelNumber = GetParam().level;
  EXPECT_EQ(g.GetChapterNumber(), GetParam().chapter);
  EXPECT_EQ(g.GetLevelNumberInCurrentChapter(), GetParam().inChapter);
}
INSTANTIATE_TEST_SUITE_P(SavedData, Chapters,
                         ::testing::Values(ChapterCase{1, 0, 1}, ChapterCase{12, 0, 12}, ChapterCase{13, 1, 1},
                                           ChapterCase{29, 1, 17}, ChapterCase{30, 2, 1}, ChapterCase{45, 2, 16}));

TEST(SavedData, EmptyChapterTable) {
  storage::MemorySettingsStore s;
  GameDataScriptable g(s);
  g.CurrentLevelNumber = 3;
  // With no chapters there is no valid index, so the result is -1, and asking for chapter 0 yields
  // 0 levels.
  EXPECT_EQ(g.GetChapterNumber(), -1);
  EXPECT_EQ(g.GetLevelsInCurrentChapter(0), 0);
}

// ------------------------------------------------------------------ missions

MissionDataSets M(MissionLevelTypes area, int n, bool bonus = false) {
  return MissionDataSets{"", area, n, bonus, BonusItemType::Target};
}

class Missions : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two orders differ only in area, so the area of the chosen mission reveals which order
    // was used.
    for (int order = 0; order < 2; ++order) {
      MissionSetTypes t;
      for (int i = 0; i < 80; ++i) t.AllMissionsSet.push_back(M(order == 0 ? MissionLevelTypes::Jungle : MissionLevelTypes::Snow, i));
      catalogue.MissionOrderTypes.push_back(t);
    }
    // Numbered from 100 so that a mission number also tells which list it came from.
    for (int i = 0; i < 20; ++i) catalogue.allRepeatingMissionSets.push_back(M(MissionLevelTypes::Factory, 100 + i));
  }
  // Declaration order matters: data is built from the harness's store, and the catalogue from the
  // engine and data.
  testing_support::Harness h;
  GameDataScriptable data{h.prefs()};
  MissionDataScriptable catalogue{h.engine(), data};
};

struct LevelCase {
  int level;
  int mission;
  bool repeating;
  bool tutorial;
};
// Missions already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class MissionChoice : public Missions, public ::testing::WithParamInterface<LevelCase> {};
TEST_P(MissionChoice, LevelNumberMapsToAMission) {
  data.CurrentLevelNumber = GetParam().level;
  catalogue.SetCurrentLevel();
  EXPECT_EQ(catalogue.GetCurrentLevelMissionNumber(), GetParam().mission);
  EXPECT_EQ(catalogue.IsRepeatingMission, GetParam().repeating);
  EXPECT_EQ(catalogue.IsTutorial, GetParam().tutorial);
}
// Levels 1 to 80 use index level - 1. Later ones wrap round the 20 repeating missions: 81 % 20 = 1
// gives 101, and 100 % 20 = 0 gives 100.
INSTANTIATE_TEST_SUITE_P(SavedData, MissionChoice,
                         ::testing::Values(LevelCase{1, 0, false, true}, LevelCase{2, 1, false, false},
                                           LevelCase{80, 79, false, false}, LevelCase{81, 101, true, false},
                                           LevelCase{100, 100, true, false}, LevelCase{101, 101, true, false}));

TEST_F(Missions, LevelOrderComesFromTheRemoteValueAndFallsBackToZero) {
  data.CurrentLevelNumber = 5;
  catalogue.SetCurrentLevel();
  EXPECT_EQ(catalogue.MissionOrderTypeValue, 0) << "no ads object: order 0";
  auto& ads = h.engine().CreateGameObject("Ads").AddComponent<BrivexMediation::CustomAdsScript>();
  // With two orders only 0 and 1 are valid, and 2 is the first index past the end. Starting with 1
  // shows that a bad value returns to order 0 rather than keeping the last choice.
  for (auto [value, expected] : std::vector<std::pair<int64_t, int64_t>>{{1, 1}, {2, 0}, {-1, 0}, {99, 0}, {0, 0}}) {
    ads.M_LEVELORDER = value;
    catalogue.SetCurrentLevel();
    EXPECT_EQ(catalogue.MissionOrderTypeValue, expected) << value;
    EXPECT_EQ(catalogue.CurrentMissionSet.LevelIs, expected == 1 ? MissionLevelTypes::Snow : MissionLevelTypes::Jungle);
  }
  h.engine().Destroy(&ads.gameObject());
  // The frame lets the destruction finish before the static Instance is checked.
  h.RunFrames(1);
  EXPECT_FALSE(BrivexMediation::CustomAdsScript::Instance);
}

TEST_F(Missions, ActivateLevelLoadsTheAreaScene) {
  std::vector<int> loaded;
  // Empty builders are enough, since only the build index of each loaded scene is recorded.
  for (int i = 3; i <= 11; ++i)
    h.engine().RegisterScene(i, "Map" + std::to_string(i), [](engine::Engine&, const engine::Scene&) {});
  h.engine().sceneLoaded.push_back([&](const engine::Scene& s) { loaded.push_back(s.buildIndex); });
  catalogue.MissionOrderTypes[0].AllMissionsSet[0].LevelIs = MissionLevelTypes::Factory;
  catalogue.MissionOrderTypes[0].AllMissionsSet[1].LevelIs = MissionLevelTypes::Jungle;
  // An area value of 42 ends up on scene 4, the same one as Jungle.
  catalogue.MissionOrderTypes[0].AllMissionsSet[2].LevelIs = MissionLevelTypes(42);
  for (int level = 1; level <= 3; ++level) {
    data.CurrentLevelNumber = level;
    catalogue.ActivateLevel();
    // One frame per level completes its load before the next is requested, giving one entry each.
    h.RunFrames(1);
  }
  EXPECT_EQ(loaded, (std::vector<int>{3, 4, 4}));
}

}  // namespace
