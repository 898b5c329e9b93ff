// The bot in the main menu, on the real menu scene: it starts the saved level with a tap on the
// current chapter once the map rests, and in the shop buys the cheapest item it lacks (of those
// sold for coins) and equips it, through the shop's own buttons.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/Enums.h"
#include "core/ItemLists.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "game/flow/MissionDataScriptable.h"
#include "game/shop/Inventory.h"
#include "platform/ui/UISystem.h"
#include "tests/support/Bot.h"
#include "tests/support/GameHarness.h"
#include "ui/LevelsDisplay.h"
#include "ui/MapController.h"

namespace {

using testing_support::GameHarness;

// The shipped content with its first items of each list priced for the test: a bow the
// cheapest, then a skin, then an arrow, and a skin cheaper than all that only ads unlock.
content::Content PricedContent() {
  content::Content c = GameHarness::ShippedContent();
  auto item = [&](const char* list, size_t id) -> content::ItemSpec& {
    for (auto& [name, items] : c.items.lists)
      if (name == list) return items.at(id);
    throw std::runtime_error(std::string("no list ") + list);
  };
  auto price = [&](const char* list, size_t id, int coins, ShopItemBuyCase how) {
    content::ItemSpec& i = item(list, id);
    i.price = coins;
    i.buyCase = how;
  };
  price(ItemLists::Bows, 1, 120, ShopItemBuyCase::CashAndRewardUnlock);
  price(ItemLists::Characters, 1, 200, ShopItemBuyCase::CashAndTry);
  price(ItemLists::Arrows, 1, 300, ShopItemBuyCase::CashAndRewardUnlock);
  price(ItemLists::Characters, 3, 50, ShopItemBuyCase::RewardUnlock);
  return c;
}

class BotInMenu : public ::testing::Test {
 protected:
  GameHarness h{PricedContent()};
  testing_support::Bot bot{h};

  // The game booted and then the menu opened anew on the saved `level`, as after a level.
  void MenuAt(int level, int gold = 0) {
    h.Boot();
    ASSERT_TRUE(h.RunUntil([&] { return h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60));
    h.data().SetCurrentLevel(level);
    if (gold) h.data().AddGoldValue(gold);
    h.engine().LoadScene(int(SceneNames::MainMenu));
    h.RunFrames(2);
  }
  int Owned(const char* list, int id) { return h.data().GetItemDataOf(list, id); }
};

TEST_F(BotInMenu, ItsTapOnTheCurrentChapterStartsTheSavedLevelOnceTheMapRests) {
  MenuAt(3);
  LevelsDisplay* map = h.engine().FindObjectOfType<LevelsDisplay>();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->mapController->touchBlocker.get()->activeInHierarchy()) << "the map should be sliding";
  int clicks = h.engine().GetSystem<ui::UISystem>()->clickCount();
  std::string problem;
  ASSERT_TRUE(bot.StartLevelFromMap(problem)) << problem;
  EXPECT_EQ(h.engine().GetSystem<ui::UISystem>()->clickCount(), clicks + 1) << "one tap, once the map rested";
  ASSERT_TRUE(h.RunUntil([] { return bool(GameManager::instance); }, 30));
  EXPECT_EQ(h.missions().CurrentMissionIs, 2);
  const MissionDataSets& third = h.game().content.game.orders[0].AllMissionsSet[2];
  EXPECT_EQ(h.missions().CurrentMissionSet.LevelIs, third.LevelIs);
  EXPECT_EQ(h.missions().CurrentMissionSet.LevelMissionNumberIs, third.LevelMissionNumberIs);
  // In the level there is no map to tap.
  EXPECT_FALSE(bot.StartLevelFromMap(problem, 0.5));
  EXPECT_EQ(problem, "the main menu shows no level map");
}

TEST_F(BotInMenu, BuysTheCheapestItemItLacksAndEquipsItThenNothingWhenShort) {
  MenuAt(2, 330);
  // The cheapest item sold for coins, whatever its list: the bow, then the skin; the skin that
  // only ads unlock is passed over however cheap.
  bot::Purchase bought;
  std::string problem;
  ASSERT_TRUE(bot.BuyCheapestItem(bought, problem)) << problem;
  EXPECT_EQ(bought.list, ItemLists::Bows);
  EXPECT_EQ(bought.id, 1);
  EXPECT_EQ(bought.price, 120);
  EXPECT_TRUE(bought.equipped);
  EXPECT_EQ(Owned(ItemLists::Bows, 1), 1);
  EXPECT_EQ(h.data().GetSelectedItemDataOf(ItemLists::Bows), 1);
  EXPECT_EQ(h.data().GetGoldValue(), 210);
  // Back on the map, ready for the next level.
  EXPECT_TRUE(h.RunUntil([&] { return bot.NodeToTap() != nullptr; }, 5));

  ASSERT_TRUE(bot.BuyCheapestItem(bought, problem)) << problem;
  EXPECT_EQ(bought.list, ItemLists::Characters);
  EXPECT_EQ(bought.id, 1);
  EXPECT_EQ(h.data().GetSelectedItemDataOf(ItemLists::Characters), 1);
  EXPECT_EQ(Owned(ItemLists::Characters, 3), 0);
  EXPECT_EQ(h.data().GetGoldValue(), 10);

  // 10 coins reach nothing: no purchase and no problem.
  problem.clear();
  EXPECT_FALSE(bot.BuyCheapestItem(bought, problem));
  EXPECT_TRUE(problem.empty()) << problem;
  EXPECT_EQ(bought.id, -1);
  EXPECT_EQ(Owned(ItemLists::Arrows, 1), 0);
  EXPECT_EQ(h.data().GetGoldValue(), 10);
  EXPECT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
}

}  // namespace
