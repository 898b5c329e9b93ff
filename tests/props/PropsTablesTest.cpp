// Tables of the props' and offers' edge cases: the reward choice, the level-start offer's
// remote switch, the claim flag after an early-closed video, blasts on a two-hit enemy, an
// explosive off its layer, and used props that arrows treat as scenery.

#include <set>

#include <gtest/gtest.h>

#include "core/ItemLists.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "scenes/props/PropPrefabs.h"
#include "game/actors/props/TrapScript.h"
#include "game/actors/props/TrapScriptHelper.h"
#include "game/flow/LevelAds.h"
#include "game/player/ArrowScript.h"
#include "game/player/ControllerManager.h"
#include "platform/ui/Text.h"
#include "services/ads/CustomAdsScript.h"
#include "tests/props/PropsFixture.h"

namespace props_tests {
namespace {

using engine::Vector3;
using level_tests::Mission;
using T = WinScreenRewardsType;

// One soldier far to the side keeps the level going while the props are tried.
content::MissionSpec QuietMission() { return Mission("Quiet", {{8, 1}}, {{"soldier", 12, 30, 0}}); }

// One row of the choice table: the two lists handed to ChooseReward, the items unlocked before the
// draws, and the exact set of names the draws must produce.
struct ChoiceCase {
  const char* name;
  std::vector<WinScreenRewardsItemsData> main, extra;
  std::vector<std::pair<const char*, int>> owned;
  std::set<std::string> given;  // every draw is one of these, and each of them is drawn
};

TEST(OfferTables, RewardChoiceFromTheMainAndExtraLists) {
  PropsLevel f(QuietMission());
  f.Start();
  const std::vector<ChoiceCase> cases = {
      {"an item not owned is given", {{"Bow2", T::Bow, "", 2, 0}}, {{"C500", T::Coins, "", 0, 500}}, {}, {"Bow2"}},
      {"owned items give the extra list",
       {{"Bow2", T::Bow, "", 2, 0}, {"Skin3", T::Skin, "", 3, 0}},
       {{"C500", T::Coins, "", 0, 500}, {"C700", T::Coins, "", 0, 700}},
       {{ItemLists::Bows, 2}, {ItemLists::Characters, 3}},
       {"C500", "C700"}},
      {"main coins are always replaced", {{"C999", T::Coins, "", 0, 999}}, {{"C500", T::Coins, "", 0, 500}}, {}, {"C500"}},
      {"the replacement is not tested again",
       {{"Skin4", T::Skin, "", 4, 0}},
       {{"Arrow4", T::Arrow, "", 4, 0}},
       {{ItemLists::Characters, 4}, {ItemLists::Arrows, 4}},
       {"Arrow4"}},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one level, so an unlock lasts into the later rows. The row that needs Bow 2
    // locked therefore has to come before the one that unlocks it.
    for (auto [list, id] : c.owned) f.h.data().SetUnlockItemDataOf(list, id);
    std::set<std::string> seen;
    // The choice is random, so one draw would prove little. If two names are equally likely,
    // missing one of them in 60 draws is practically impossible.
    for (int i = 0; i < 60; ++i) seen.insert(f.gm().ChooseReward(c.main, c.extra).RewardsName);
    EXPECT_EQ(seen, c.given);
  }
  // The flying box and the bonus items draw with the same rule from their own lists.
  f.gm().AllBonusMissionRewardsList = {{"Bow3", T::Bow, "", 3, 0}};
  // Bow 3 is not among the items unlocked above, so the single entry is kept. The call both
  // returns the item and stores it for the claim.
  EXPECT_EQ(f.gm().GetBonusMissionRewardItem().RewardsName, "Bow3");
  EXPECT_EQ(f.gm().InUseBonusMissionReward.RewardsName, "Bow3");
}

TEST(OfferTables, TheLevelStartOfferFollowsShowGetItem) {
  PropsLevel f(QuietMission());
  f.Start();
  GameManager& gm = f.gm();
  auto* ads = BrivexMediation::CustomAdsScript::Instance.get();
  ASSERT_NE(ads, nullptr);
  struct Case {
    int64_t show;
    int level;
    bool owned;
    bool offered;
  };
  // The rows agree on one rule: an offer needs a positive switch value that divides the level
  // number, and an item not yet owned. With 3, levels 3 and 6 offer and level 4 does not; level 9
  // would fit, but its item is owned.
  const std::vector<Case> cases = {{-1, 3, false, false}, {0, 3, false, false}, {3, 3, false, true}, {3, 4, false, false},
                                   {3, 6, false, true},   {3, 9, true, false},  {1, 5, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("SHOW_GET_ITEM " + std::to_string(c.show) + " level " + std::to_string(c.level));
    // Unlocks last across the rows, so the owned row uses an id of its own and bow 4 stays locked
    // for the others.
    int id = c.owned ? 1 : 4;
    if (c.owned) f.h.data().SetUnlockItemDataOf(ItemLists::Bows, id);
    gm.AllPopUpsUiRefrences.AllGetShopItemsList = {{"Hunter Bow", T::Bow, "Bow", id, 0}};
    ads->SHOW_GET_ITEM = c.show;
    f.h.data().SetCurrentLevel(c.level);
    gm.StartGamePlayPopUps();
    EXPECT_EQ(f.Shown("GetShopItemPanal"), c.offered);
    EXPECT_EQ(ControllerManager::instance->TouchInputBlocked, c.offered);
    EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, c.offered ? 0.1f : 1.0f);
    if (c.offered) {
      EXPECT_EQ(gm.AllPopUpsUiRefrences.GetShopItemInfoText->text(),
                gm.AllPopUpsUiRefrences.GetShopItemInfoTextPrefix + "Hunter Bow" +
                    gm.AllPopUpsUiRefrences.GetShopItemInfoTextPostfix);
      // Declining closes the panel and restores the speed, so the next row does not start with an
      // offer still open.
      ASSERT_TRUE(f.bot->PressButton("BtnGetShopItemNo"));
      EXPECT_FALSE(f.Shown("GetShopItemPanal"));
      EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, 1.0f);
    }
  }
  // A claim: the video runs with the panel open at a tenth of the speed; the reward equips.
  gm.AllPopUpsUiRefrences.AllGetShopItemsList = {{"Long Bow", T::Bow, "Bow", 3, 0}};
  ads->SHOW_GET_ITEM = 2;
  // Level 4 is a multiple of 2 and bow 3 is still locked, so the offer is sure to open.
  f.h.data().SetCurrentLevel(4);
  gm.StartGamePlayPopUps();
  ASSERT_TRUE(f.bot->PressButton("BtnGetShopItemYes"));
  EXPECT_TRUE(f.HasAction("LevelStartDialogue", "ClaimButton"));
  // A claim on the flying box restores the speed at once, but this offer stays slow until the
  // reward is earned.
  EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, 0.1f);
  ASSERT_EQ(f.adsDesk.pending.size(), 1u);
  EXPECT_EQ(f.adsDesk.pending[0].text, "In Game Get");
  ASSERT_TRUE(f.adsDesk.EarnReward());
  EXPECT_EQ(f.h.data().GetItemDataOf(ItemLists::Bows, 3), 1);
  EXPECT_EQ(f.h.data().GetSelectedItemDataOf(ItemLists::Bows), 3);
  EXPECT_FALSE(f.Shown("GetShopItemPanal"));
  EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, 1.0f);
}

TEST(OfferTables, NoCancelIsReportedAfterAClaimedVideoClosedEarly) {
  PropsLevel f(QuietMission());
  f.Start();
  GameManager& gm = f.gm();
  gm.AllFlyingBoxList = {{"Long Bow", T::Bow, "Bow", 2, 0}};
  // Opens the offer directly, as this mission has no flying box to shoot at.
  gm.FlyingBoxIsHit();
  ASSERT_TRUE(f.bot->PressButton("BtnFlyingBoxYes"));
  ASSERT_TRUE(f.adsDesk.CloseRewarded());
  EXPECT_TRUE(f.Shown("FlyingBoxPanal")) << "an unearned video leaves the panel open";
  EXPECT_EQ(f.h.data().GetItemDataOf(ItemLists::Bows, 2), 0);
  // The earlier Yes has left its claim flag set, so this No closes the panel without reporting a
  // cancel.
  ASSERT_TRUE(f.bot->PressButton("BtnFlyingBoxNo"));
  EXPECT_FALSE(f.Shown("FlyingBoxPanal"));
  EXPECT_FALSE(f.HasAction("FlyingBox", "CancelButton"));
  // The flag is spent: the next plain decline reports its cancel.
  gm.FlyingBoxIsHit();
  ASSERT_TRUE(f.bot->PressButton("BtnFlyingBoxNo"));
  EXPECT_TRUE(f.HasAction("FlyingBox", "CancelButton"));
}

TEST(OfferTables, TheArrowOfferRefillsToTheSavedCount) {
  PropsLevel f(QuietMission());
  f.Start();
  GameManager& gm = f.gm();
  // Lowered by hand, so that the refill shows as a change without arrows having to be shot first.
  gm.NumberOfArrows = 1;
  gm.SetNumberOfArrowsText();
  ASSERT_TRUE(f.bot->PressButton("ArrowRewardedButton"));
  EXPECT_TRUE(f.HasAction("InGameArrowRewardButton", "2"));
  ASSERT_TRUE(f.adsDesk.EarnReward());
  EXPECT_EQ(gm.NumberOfArrows, f.h.data().CurrentArrows);
  EXPECT_FALSE(f.Shown("ArrowRewardedButton"));
}

TEST(PropsTables, ABlastKillsATwoHitEnemyOnlyWhenItReachesTwoOfItsBoxes) {
  struct Case {
    const char* name;
    Vector3 at;
    float radius;
    bool dead;
  };
  // The heavy stands at z = 20. The first blast starts 1 m in front of him and reaches 5 m, over
  // his whole body; the second starts on the ground 0.5 m in front and reaches only 0.5 m, so it
  // stays low.
  const std::vector<Case> cases = {{"every box in the blast", {0, 0, 19}, 5, true},
                                   {"only the legs in the blast", {0, 0, 19.5f}, 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropsLevel f(Mission("Heavy", {{8, 1}}, {{"heavy", 0, 20, 0}}));
    f.Start();
    EnemyAi* heavy = f.Enemy(0, 0);
    ASSERT_TRUE(heavy && heavy->Is2HitEnemy);
    props::ExplosiveSettings s;
    s.radius = c.radius;
    // The barrel is set off by a direct call and no frame runs before the checks, so the damage
    // comes from this one blast.
    props::BuildExplosive(f.h.engine(), f.MissionRoot(), c.at, s).ExplodeObject();
    EXPECT_EQ(heavy->IsDead, c.dead);
    // The flag is down in both rows: the first box reached uses it up, and only a second box in
    // the same blast kills.
    EXPECT_FALSE(heavy->Is2HitEnemy) << "wounded at least";
  }
}

TEST(PropsTables, AnExplosiveOffItsLayerIsSceneryToArrowsAndTheAimLineButNotToABlast) {
  for (bool live : {true, false}) {
    SCOPED_TRACE(live ? "on the explosive layer" : "off the explosive layer");
    PropsLevel f(QuietMission());
    f.Start();
    props::ExplosiveSettings s;
    s.onExplosiveLayer = live;
    engine::Ref<ExplosiveScript> barrel = &props::BuildExplosive(f.h.engine(), f.MissionRoot(), {0, 0, 20}, s);
    f.h.RunFrames(1);
    ASSERT_TRUE(f.Aim([] { return Vector3{0, 0.6f, 20}; }, false));
    // Comparing with `live` covers both ways round: the line must light for the barrel on the
    // layer and must not for the other.
    EXPECT_EQ(f.Line()->CurrentLazer == ArrowLazerType::EnemyHit, live);
    f.h.input().scripted()->Release();
    f.RunUntilArrowsLand();
    f.h.RunFrames(1);
    EXPECT_EQ(!barrel, live) << "only a live barrel explodes from an arrow";
    if (live) continue;
    EXPECT_FALSE(barrel->IsUsed);
    // The second barrel stands 3 m away and is set off by a call, so no arrow is involved in what
    // happens to the first.
    props::BuildExplosive(f.h.engine(), f.MissionRoot(), {3, 0, 20}).ExplodeObject();
    EXPECT_TRUE(barrel->IsUsed) << "a blast sets it off whatever its layer";
  }
}

// Arrows stuck directly in `g`.
int ArrowsIn(engine::GameObject& g) {
  int n = 0;
  // Only direct children count, so an arrow held by a deeper object is not added to this one.
  for (engine::Transform* c : g.transform().children())
    if (c->gameObject().GetComponent<ArrowScript>()) ++n;
  return n;
}

TEST(PropsTables, AUsedTrapOrMoneyBoxIsScenery) {
  struct Case {
    const char* name;
    bool trap;
  };
  for (const Case& c : {Case{"money box", false}, Case{"trap", true}}) {
    SCOPED_TRACE(c.name);
    PropsLevel f(QuietMission());
    f.Start();
    engine::GameObject* used = nullptr;  // what the second arrow is shot at
    engine::GameObject* stuckIn = nullptr;
    if (c.trap) {
      TrapScript& trap = props::BuildTrap(f.h.engine(), f.MissionRoot(), {0, 0, 20}, 3);
      // For the trap the two objects differ: the first arrow stays with the trap's own object,
      // while the second is aimed at the fallen block. For the chest they are the same.
      used = &trap.TrapObject->gameObject();
      stuckIn = &trap.gameObject();
      f.h.RunFrames(1);
      ASSERT_TRUE(f.ShootAt({-1.5f, 2.5f, 20}));
      f.RunUntilArrowsLand();
      // The script is gone but its object stays, so there is still something for arrows to meet.
      ASSERT_FALSE(stuckIn->GetComponent<TrapScript>());
      f.h.RunSeconds(2);  // the block has landed
    } else {
      MoneyBoxScript& chest = props::BuildMoneyBox(f.h.engine(), f.MissionRoot(), {0, 0, 18});
      used = stuckIn = &chest.gameObject();
      f.h.RunFrames(1);
      ASSERT_TRUE(f.ShootAt({0, 0.4f, 18}));
      f.RunUntilArrowsLand();
      ASSERT_EQ(f.gm().TotalMoneyBoxesShots, 1);
    }
    f.h.RunFrames(1);
    ASSERT_EQ(ArrowsIn(*stuckIn), 1) << "the first arrow sticks in the prop";
    engine::Ref<engine::GameObject> target = used;
    // The position is read anew while aiming, so the aim follows the block to wherever it came to
    // rest.
    ASSERT_TRUE(f.Aim([target] { return target->transform().position() + Vector3{0, 0.2f, 0}; }, false));
    EXPECT_NE(f.Line()->CurrentLazer, ArrowLazerType::EnemyHit);
    f.h.input().scripted()->Release();
    f.RunUntilArrowsLand();
    f.h.RunFrames(1);
    EXPECT_EQ(ArrowsIn(*stuckIn), 1);
    // The block was never hit before, so it has to hold no arrow; the chest keeps the one that
    // opened it.
    EXPECT_EQ(ArrowsIn(*used), c.trap ? 0 : 1) << "the second arrow does not stick";
    EXPECT_EQ(f.gm().TotalMoneyBoxesShots, c.trap ? 0 : 1);
  }
}

}  // namespace
}  // namespace props_tests
