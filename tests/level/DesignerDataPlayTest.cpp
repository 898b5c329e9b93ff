// A running level takes its designer data from the content it was given: the enemy kinds'
// tuning, the reward tables of the win screen and the offers, and the number of skins, bows
// and arrows the archer's rig builds. Each case changes the shipped content and looks for the
// change in the level, so a value still written in the builders would show.

#include <gtest/gtest.h>

#include "core/ItemLists.h"
#include "game/actors/EnemyAi.h"
#include "game/flow/WinScreenRewardsScript.h"
#include "game/player/PlayerItemSelector.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

content::MissionSpec SoldierAndHeavy() {
  return Mission("Kinds", {{8, 2}}, {{"soldier", -3, 22, 0}, {"heavy", 3, 22, 0}});
}

std::vector<std::string> Names(const std::vector<WinScreenRewardsItemsData>& list) {
  std::vector<std::string> out;
  for (auto& r : list) out.push_back(r.RewardsName + "/" + std::to_string(r.RewardsId));
  return out;
}

TEST(DesignerDataInPlay, EnemiesAreTunedByTheirKindInTheContent) {
  content::Content c = WithLevel(2, SoldierAndHeavy());
  // The soldier takes the heavy's toughness and its own new delays; the heavy is left as shipped.
  content::EnemyTuning& soldier = c.enemies[size_t(EnemyKind::Soldier)];
  soldier.twoHits = true;
  soldier.minShootDelay = 0.5f;
  soldier.maxShootDelay = 0.75f;
  const content::EnemyTuning heavy = c.Enemy(EnemyKind::Heavy);
  LevelFixture f(c);
  f.h.data().SetCurrentLevel(2);
  f.StartLevel();
  EnemyAi* s = f.Enemy(0, 0);
  EnemyAi* h = f.Enemy(0, 1);
  ASSERT_TRUE(s && h);
  EXPECT_TRUE(s->Is2HitEnemy);
  EXPECT_FLOAT_EQ(s->EnemyGunSettings.MinShootDelay, 0.5f);
  EXPECT_FLOAT_EQ(s->EnemyGunSettings.MaxShootDelay, 0.75f);
  EXPECT_EQ(h->Is2HitEnemy, heavy.twoHits);
  EXPECT_FLOAT_EQ(h->EnemyGunSettings.MinShootDelay, heavy.minShootDelay);
  EXPECT_FLOAT_EQ(h->EnemyGunSettings.MaxShootDelay, heavy.maxShootDelay);
}

TEST(DesignerDataInPlay, RewardTablesAndItemCountsComeFromTheContent) {
  content::Content c = WithLevel(2, SoldierAndHeavy());
  using T = WinScreenRewardsType;
  c.rewards.winBox = {{"Test Bow", T::Bow, "Bow4", 4, 0}};
  c.rewards.winBoxExtra = {{"Coins", T::Coins, "Coins", 0, 9}};
  c.rewards.flyingBox = {{"Test Skin", T::Skin, "Skin6", 6, 0}};
  c.rewards.flyingBoxExtra = {{"Coins", T::Coins, "Coins", 0, 8}};
  c.rewards.bonusMission = {{"Test Arrow", T::Arrow, "Arrow2", 2, 0}};
  c.rewards.bonusMissionExtra = {{"Coins", T::Coins, "Coins", 0, 7}};
  c.rewards.levelStartOffer = {{"Test Skin", T::Skin, "Skin6", 6, 0}, {"Test Bow", T::Bow, "Bow4", 4, 0}};
  // One more skin in the catalogue and in the saved data, one bow fewer in both.
  for (auto& [list, items] : c.items.lists) {
    if (list == ItemLists::Characters) {
      content::ItemSpec skin;
      skin.name = "Test Skin";
      skin.picture = "Skin6";
      items.push_back(skin);
    }
    if (list == ItemLists::Bows) items.pop_back();
  }
  for (auto& [list, count] : c.game.itemLists) count = c.items.Count(list);
  LevelFixture f(c);
  f.h.data().SetCurrentLevel(2);
  f.StartLevel();

  GameManager& gm = f.gm();
  EXPECT_EQ(Names(gm.AllFlyingBoxList), (std::vector<std::string>{"Test Skin/6"}));
  EXPECT_EQ(Names(gm.ExtraFlyingBoxList), (std::vector<std::string>{"Coins/0"}));
  EXPECT_EQ(gm.ExtraFlyingBoxList.at(0).RewardsIfCoinsAmmount, 8);
  EXPECT_EQ(Names(gm.AllBonusMissionRewardsList), (std::vector<std::string>{"Test Arrow/2"}));
  EXPECT_EQ(gm.ExtraBonusMissionRewardsList.at(0).RewardsIfCoinsAmmount, 7);
  EXPECT_EQ(Names(gm.AllPopUpsUiRefrences.AllGetShopItemsList),
            (std::vector<std::string>{"Test Skin/6", "Test Bow/4"}));
  auto* box = f.h.engine().FindObjectOfType<WinScreenRewardsScript>(true);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Names(box->AllRewardsList), (std::vector<std::string>{"Test Bow/4"}));
  EXPECT_EQ(box->ExtraRewardsList.at(0).RewardsIfCoinsAmmount, 9);

  PlayerItemSelector* selector = gm.playerItemSelectorScript.get();
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->playerCharacters.size(), 7u);
  EXPECT_EQ(selector->AllBowsInHand.size(), 4u);
  EXPECT_EQ(selector->AllArrowsInHand.size(), size_t(c.items.Count(ItemLists::Arrows)));
}

}  // namespace
}  // namespace level_tests
