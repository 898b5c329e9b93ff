// Levels played through the touch rig by the bot, from the menu's play button to the menu
// again: the tutorial and an ordinary level won, the coins, the reward box, the multiplied
// claim and the level events.

#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/flow/LevelAds.h"
#include "game/flow/RewardsScrollerScript.h"
#include "game/flow/WinScreenRewardsScript.h"
#include "game/player/ControllerManager.h"
#include "game/flow/MovePointData.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

// Level 2: point 0 needs two kills of its three soldiers, point 1 two of its heavy and soldier,
// point 2 one soldier.
content::MissionSpec SurplusMission() {
  return Mission("Surplus", {{8, 2}, {20, 2}, {32, 1}},
                 {{"soldier", -3, 22, 0}, {"soldier", 3, 22, 0}, {"soldier", 0, 26, 0},
                  {"heavy", -3, 34, 1}, {"soldier", 3, 36, 1}, {"soldier", 0, 46, 2}});
}

EnemyAi* EnemyOf(int point, int i) {
  MovePointData* data = nullptr;
  if (ControllerManager* c = ControllerManager::instance.get())
    if (size_t(point) < c->MovePoints.size())
      if (engine::Transform* t = c->MovePoints[size_t(point)].get()) data = t->GetComponent<MovePointData>();
  if (!data || size_t(i) >= data->Enemies.size()) return nullptr;
  engine::GameObject* g = data->Enemies[size_t(i)].get();
  return g ? g->GetComponent<EnemyAi>() : nullptr;
}

// Plays until the level is no longer going on.
bool PlayToEnd(testing_support::Bot& bot, double seconds) {
  return bot.RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState != GameplayState::OnGoing; },
                      seconds);
}

TEST(LevelPlay, TutorialAndOrdinaryLevelAreWonThroughTheTouchRig) {
  LevelFixture f(WithLevel(2, SurplusMission()));
  auto& h = f.h;
  auto& bot = *f.bot;
  ASSERT_EQ(h.data().CurrentLevelNumber, 1);
  int gold0 = h.data().GetGoldValue();

  // --- level 1: the tutorial, won with head shots ---
  f.StartLevel();
  GameManager* gm = &f.gm();
  EXPECT_TRUE(gm->IsInTutorial);
  EXPECT_TRUE(gm->UnlimitedArrows);
  EXPECT_TRUE(f.Shown("TutorialSet1"));
  ASSERT_TRUE(PlayToEnd(bot, 120));
  ASSERT_EQ(gm->gameplayState, GameplayState::Won);
  EXPECT_EQ(gm->TotalHeadShots, 2);
  EXPECT_EQ(h.data().CurrentLevelNumber, 2) << "the win is saved at once";
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::Level, 0), 2);
  ASSERT_TRUE(h.RunUntil([&] { return f.Shown("WinScreen"); }, 10));
  EXPECT_EQ(h.data().GetGoldValue(), gold0) << "nothing is paid before next";
  ASSERT_TRUE(h.RunUntil([] { return WinScreenRewardsScript::instance && WinScreenRewardsScript::instance->FillAmountValue >= 0.5f; }, 5));
  h.RunFrames(5);
  EXPECT_FLOAT_EQ(h.prefs().GetFloat(StoredKeys::FillUpValue, -1), 0.5f);
  EXPECT_FALSE(f.Shown("RewardsPopUp"));
  ASSERT_TRUE(bot.PressButton("BtnWinNext"));
  EXPECT_EQ(h.data().GetGoldValue(), gold0 + 1000 + 200 * 2);
  ASSERT_TRUE(h.RunUntil([&] { return f.InMainMenu(); }, 5));

  // --- level 2: ordinary, counted arrows, head and body shots, surplus carried over ---
  int gold1 = h.data().GetGoldValue();
  int arrows = h.data().CurrentArrows;
  f.StartLevel();
  gm = &f.gm();
  ControllerManager& c = *ControllerManager::instance;
  EXPECT_FALSE(gm->IsInTutorial);
  EXPECT_FALSE(gm->UnlimitedArrows);
  EXPECT_EQ(gm->NumberOfArrows, arrows);

  // Point 0: two head shots; the third soldier falls to a blast with the second.
  EnemyAi* a = EnemyOf(0, 0);
  EnemyAi* b = EnemyOf(0, 1);
  EnemyAi* third = EnemyOf(0, 2);
  ASSERT_TRUE(a && b && third);
  ASSERT_TRUE(bot.RunUntil([&] { return a->IsDead; }, 30));
  ASSERT_TRUE(bot.RunUntil([&] { return b->IsDead; }, 30));
  for (auto& box : third->myBodyPartsHitBoxs)
    if (box && !box->IsHead) {
      box->GetDamage(HitType::explosionHit);
      break;
    }
  EXPECT_TRUE(third->IsDead);
  EXPECT_EQ(gm->TotalHeadShots, 2);
  ASSERT_TRUE(h.RunUntil([&] { return c.MoveIndex == 2 && !c.Moving && c.CanShoot; }, 30));
  EXPECT_EQ(c.EnemiesKilledOnThisPoint, 1) << "the blast's kill counts towards point 1";

  // Point 1: body shots; the heavy takes two, and that clears the point with the soldier standing.
  bot.aimForHead = false;
  EnemyAi* heavy = EnemyOf(1, 0);
  EnemyAi* soldier = EnemyOf(1, 1);
  ASSERT_TRUE(heavy && soldier);
  int shots = bot.shotsReleased();
  ASSERT_TRUE(bot.RunUntil([&] { return heavy->IsDead; }, 40));
  EXPECT_GE(bot.shotsReleased() - shots, 2) << "a heavy survives its first body hit";
  ASSERT_TRUE(h.RunUntil([&] { return c.MoveIndex == 3 && !c.Moving; }, 30));
  EXPECT_FALSE(soldier->IsDead);
  EXPECT_EQ(gm->TotalHeadShots, 2);

  // Point 2: a head shot ends the route.
  bot.aimForHead = true;
  ASSERT_TRUE(PlayToEnd(bot, 60));
  ASSERT_EQ(gm->gameplayState, GameplayState::Won);
  EXPECT_EQ(gm->TotalHeadShots, 3);
  EXPECT_EQ(gm->TotalKillsRewards, 1000 + 200 * 3);
  EXPECT_LT(gm->NumberOfArrows, arrows);
  EXPECT_EQ(h.data().CurrentLevelNumber, 3);

  // The win screen: the second win fills the box and opens it with the first reward.
  ASSERT_TRUE(h.RunUntil([&] { return f.Shown("WinScreen"); }, 10));
  RewardsScrollerScript& scroller = *gm->rewardsScrollerScript;
  ASSERT_TRUE(h.RunUntil([&] { return scroller.MultiValue == 4; }, 5));
  ASSERT_TRUE(bot.PressButton("BtnWinClaimNext"));
  h.RunFrames(90);
  EXPECT_EQ(scroller.MultiValue, 4) << "the claim freezes the needle";
  EXPECT_EQ(h.data().GetGoldValue(), gold1) << "no coins before the video is watched";
  ASSERT_EQ(f.adsDesk.pending.size(), 1u);
  EXPECT_EQ(f.adsDesk.pending[0].text, "Win Claim Reward");
  ASSERT_TRUE(h.RunUntil([] { return WinScreenRewardsScript::instance && WinScreenRewardsScript::instance->FillAmountValue >= 1; }, 5));
  h.RunFrames(2);
  EXPECT_TRUE(f.Shown("RewardsPopUp"));
  EXPECT_EQ(WinScreenRewardsScript::instance->CurrentReward.RewardsName, "Ranger");
  EXPECT_FLOAT_EQ(h.prefs().GetFloat(StoredKeys::FillUpValue, -1), 0);
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::RewardsListValue, -1), 1);
  ASSERT_TRUE(f.adsDesk.EarnReward());
  EXPECT_EQ(h.data().GetGoldValue(), gold1 + 4 * 1600) << "only the multiplied amount is paid";
  EXPECT_TRUE(f.Shown("CoinAnimation"));
  ASSERT_TRUE(h.RunUntil([&] { return f.InMainMenu(); }, 10));
  EXPECT_EQ(h.data().GetGoldValue(), gold1 + 4 * 1600);

  // The level events, in order.
  const std::vector<std::string> expected = {
      R"({"normal":{"Level_1":"PlayButton"}})",
      R"({"normal":{"Level_1":"Start"}})",
      R"({"normal":{"Level_1":"Complete"}})",
      R"({"normal":{"Level_1":{"WinScreen":"NextButton"}}})",
      R"({"normal":{"Level_2":"PlayButton"}})",
      R"({"normal":{"Level_2":"Start"}})",
      R"({"normal":{"Level_2":"Complete"}})",
      R"({"normal":{"Level_2":{"WinScreen":"2xClaimButton"}}})",
  };
  EXPECT_EQ(f.GameDataEvents(), expected);
  EXPECT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
}

}  // namespace
}  // namespace level_tests
