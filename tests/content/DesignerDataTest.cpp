// The designer data the level reads from content: the reward tables, the item catalogue, the
// enemy kinds and the links. The shipped files read into the values the game gives; a broken
// copy is caught by the check with the file, the field and (where there is one) the value named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/ItemLists.h"
#include "scenes/content/Content.h"
#include "tests/content/ChangedContent.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using content_tests::Describe;

// Pins chosen values of the shipped designer files, then breaks those files one edit at a time and
// expects the check to name the problem. A Bad row holds the file to change, the edit on its JSON,
// and the file, field and message to look for. The parameterized test passes the edit to the
// shared content_tests helpers and searches the problems they return. The file changed and the
// file reported can differ, because the rules tie rewards.json, items.json and game.json to one
// another.
TEST(DesignerData, ShippedFilesReadIntoTheValuesTheLevelGives) {
  std::vector<content::ContentError> errors;
  content::Content c = content::Load(content::DefaultFolder(), errors);
  content::Validate(c, errors);
  // Stops the test here if anything is reported, since the values below mean little after a faulty
  // load.
  ASSERT_TRUE(errors.empty()) << Describe(errors);

  // A coins reward and an item reward of each table keep their kind, id, amount and picture.
  const auto& win = c.rewards.winBox;
  // An assertion, not an expectation, because win[3] and win[5] below are not range-checked: with
  // six entries, 5 is the last valid index.
  ASSERT_EQ(win.size(), 6u);
  EXPECT_EQ(win[3].RewardTypeIs, WinScreenRewardsType::Coins);
  EXPECT_EQ(win[3].RewardsIfCoinsAmmount, 2500);
  // The half of a reward that does not apply reads as zero: a coins reward has id 0, and the bow
  // below has a coin amount of 0.
  EXPECT_EQ(win[3].RewardsId, 0);
  EXPECT_EQ(win[5].RewardsName, "Long Bow");
  EXPECT_EQ(win[5].RewardTypeIs, WinScreenRewardsType::Bow);
  EXPECT_EQ(win[5].RewardsImage, "Bow2");
  EXPECT_EQ(win[5].RewardsId, 2);
  EXPECT_EQ(win[5].RewardsIfCoinsAmmount, 0);
  // at() throws on a table that is too short, which GoogleTest reports as a failure, so these
  // tables need no size assertion first.
  EXPECT_EQ(c.rewards.flyingBox.at(3).RewardsId, 3);
  EXPECT_EQ(c.rewards.bonusMission.at(1).RewardTypeIs, WinScreenRewardsType::Arrow);
  EXPECT_EQ(c.rewards.bonusMissionExtra.at(1).RewardsIfCoinsAmmount, 750);
  EXPECT_EQ(c.rewards.levelStartOffer.size(), 5u);
  EXPECT_EQ(c.rewards.winBoxExtra.size(), 2u);
  EXPECT_EQ(c.rewards.flyingBoxExtra.size(), 2u);

  // The catalogue is as long as the saved data's lists, item 1 of each named.
  for (const auto& [list, count] : c.game.itemLists) EXPECT_EQ(c.items.Count(list), count) << list;
  EXPECT_EQ(c.items.List(ItemLists::Characters)->at(1).name, "Ranger");
  EXPECT_EQ(c.items.List(ItemLists::Arrows)->at(1).picture, "Arrow1");
  // A list name the catalogue does not know gives a null pointer, not an empty list, so a caller
  // has to test the result before using it.
  EXPECT_EQ(c.items.List("Hats"), nullptr);

  // Each kind has its own tuning, looked up by the enumeration.
  const content::EnemyTuning& soldier = c.Enemy(EnemyKind::Soldier);
  const content::EnemyTuning& heavy = c.Enemy(EnemyKind::Heavy);
  EXPECT_FALSE(soldier.twoHits);
  EXPECT_TRUE(heavy.twoHits);
  // Values such as 1.2 and 0.3 have no exact binary form, so these comparisons allow a few units
  // in the last place.
  EXPECT_FLOAT_EQ(heavy.minShootDelay, 1.2f);
  EXPECT_FLOAT_EQ(soldier.maxShootDelay, 3.0f);
  EXPECT_FLOAT_EQ(heavy.cloth.b, 0.3f);

  // Looks for a part of the link, which leaves the rest of the address free to change; the other
  // two links need only be present.
  EXPECT_NE(c.links.rateUs.find("details?id=com.brivex.archery"), std::string::npos);
  EXPECT_FALSE(c.links.moreGames.empty());
  EXPECT_FALSE(c.links.privacyPolicy.empty());
}

// One change to a copy of the shipped content, and the problem it must raise.
struct Bad {
  // Becomes the test's name, so it must be unique and hold letters, digits or underscores.
  const char* name;
  const char* file;
  // Edits the parsed JSON in place, through the reference it is given.
  std::function<void(json&)> change;
  // Where the problem must be reported, which need not be the file changed: setting
  // itemLists.Characters to 5 in game.json is reported under items.json, whose list still holds 6.
  const char* expectFile;
  const char* expectField;
  const char* expectMessage;  // a part of the message
};

class BrokenDesignerData : public ::testing::TestWithParam<Bad> {};

TEST_P(BrokenDesignerData, IsCaughtNamingFileAndField) {
  auto errors = content_tests::ProblemsOfChangedCopy("archery-designer-data", GetParam().file, GetParam().change);
  EXPECT_TRUE(content_tests::RaisedProblem(errors, GetParam().expectFile, GetParam().expectField, GetParam().expectMessage));
}

// Item ids count from 0 and must lie below the length of their list: Bows has 5 items, ids 0 to 4,
// so the first row's id 5 is the lowest that fails. Some rows look for the whole message with its
// numbers, others for the part that names the offending value. Spelling is exact, so the kind
// "Heavy" is refused although "heavy" exists.
INSTANTIATE_TEST_SUITE_P(
    Content, BrokenDesignerData,
    ::testing::Values(
        Bad{"RewardNamesAnItemTheCatalogueLacks", "rewards.json", [](json& j) { j["winBox"][2]["item"] = 5; },
            "rewards.json", "winBox[2].item", "names Bows item 5, which items.json does not hold (its Bows has 5 items)"},
        Bad{"OfferNamesAnArrowBeyondTheCatalogue", "rewards.json",
            [](json& j) { j["levelStartOffer"][2]["item"] = 9; }, "rewards.json", "levelStartOffer[2].item",
            "names Arrows item 9"},
        Bad{"RewardOfAnItemRemovedFromTheCatalogue", "items.json",
            [](json& j) {
              // Removes the item that bonusMission[1] names. The item after it moves down to index
              // 3, so one removal would leave id 3 pointing at a different arrow and the reward
              // would still find an item.
              j["Arrows"].erase(3);
              // Removes the item that has just moved into index 3. The list now ends at id 2, and
              // the reward's id 3 has nothing to name.
              j["Arrows"].erase(3);
            },
            "rewards.json", "bonusMission[1].item", "names Arrows item 3"},
        Bad{"CatalogueListShorterThanTheSavedData", "items.json", [](json& j) { j["Bows"].erase(4); }, "items.json",
            "Bows", "holds 4 items but the saved data's list (game.json itemLists.Bows) has 5"},
        Bad{"SavedDataListShorterThanTheCatalogue", "game.json", [](json& j) { j["itemLists"]["Characters"] = 5; },
            "items.json", "Characters", "holds 6 items but the saved data's list (game.json itemLists.Characters) has 5"},
        Bad{"ItemWithoutPicture", "items.json", [](json& j) { j["Characters"][2].erase("picture"); }, "items.json",
            "Characters[2].picture", "is required"},
        Bad{"CatalogueWithoutAList", "items.json", [](json& j) { j.erase("Arrows"); }, "items.json", "Arrows",
            "is required"},
        Bad{"ItemOfAnUnknownBuyCase", "items.json", [](json& j) { j["Bows"][1]["buyCase"] = "Gift"; }, "items.json",
            "Bows[1].buyCase", "not \"Gift\""},
        Bad{"LevelRewardWithoutItsLevel", "items.json", [](json& j) { j["Arrows"][4].erase("rewardLevel"); },
            "items.json", "Arrows[4].rewardLevel", "is required for a NonUnlockable item"},
        Bad{"ItemStatOverAHundred", "items.json", [](json& j) { j["Characters"][1]["stats"][0] = 101; }, "items.json",
            "Characters[1].stats[0]", "must be a whole number from 0 to 100, not 101"},
        Bad{"ItemWithANegativePrice", "items.json", [](json& j) { j["Bows"][2]["price"] = -5; }, "items.json",
            "Bows[2].price", "must be a whole number from 0 to 100000000, not -5"},
        Bad{"ItemUnlockedByNoAds", "items.json", [](json& j) { j["Bows"][2]["rewardUnlocks"] = 0; }, "items.json",
            "Bows[2].rewardUnlocks", "must be a whole number from 1 to 100, not 0"},
        Bad{"CoinsRewardNamingAnItem", "rewards.json", [](json& j) { j["winBoxExtra"][0]["item"] = 1; },
            "rewards.json", "winBoxExtra[0].item", "is not for a coins reward"},
        Bad{"ItemRewardWithoutItsId", "rewards.json", [](json& j) { j["flyingBox"][0].erase("item"); },
            "rewards.json", "flyingBox[0].item", "is required"},
        Bad{"RewardOfAnUnknownType", "rewards.json", [](json& j) { j["bonusMission"][0]["type"] = "Hat"; },
            "rewards.json", "bonusMission[0].type", "not \"Hat\""},
        Bad{"RewardTableMissing", "rewards.json", [](json& j) { j.erase("levelStartOffer"); }, "rewards.json",
            "levelStartOffer", "is required"},
        Bad{"EnemyOfAnUnknownKindInAnArea", "areas/factory.json",
            [](json& j) { j["missions"][0]["enemies"][1]["kind"] = "ogre"; }, "areas/factory.json",
            "missions[0].enemies[1].kind", "must be one of \"soldier\", \"heavy\", not \"ogre\""},
        Bad{"EnemyOfAnUnknownKindInALevelTemplate", "resources/Levels/Level 2.json",
            [](json& j) { j["enemies"][0]["kind"] = "Heavy"; }, "resources/Levels/Level 2.json", "enemies[0].kind",
            "not \"Heavy\""},
        Bad{"KindWithoutTuning", "enemies.json", [](json& j) { j["kinds"].erase(1); }, "enemies.json", "kinds",
            "has no tuning for the kind \"heavy\""},
        Bad{"TuningOfAnUnknownKind", "enemies.json",
            [](json& j) { j["kinds"].push_back(json{{"name", "ogre"}}); }, "enemies.json", "kinds[2].name",
            "not \"ogre\""},
        Bad{"KindTunedTwice", "enemies.json", [](json& j) { j["kinds"][1]["name"] = "soldier"; }, "enemies.json",
            "kinds[1].name", "a second time"},
        Bad{"ShootDelaysTheWrongWayRound", "enemies.json", [](json& j) { j["kinds"][0]["maxShootDelay"] = 1; },
            "enemies.json", "kinds[0].maxShootDelay", "must not be less than minShootDelay"},
        Bad{"ClothNotAColour", "enemies.json", [](json& j) { j["kinds"][1]["cloth"] = "#404050"; }, "enemies.json",
            "kinds[1].cloth", "must be an array of three numbers"},
        Bad{"LinkMissing", "game.json", [](json& j) { j["links"].erase("privacyPolicy"); }, "game.json",
            "links.privacyPolicy", "is required"},
        Bad{"LinkNotAText", "game.json", [](json& j) { j["links"]["rateUs"] = 5; }, "game.json", "links.rateUs",
            "must be a string"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
