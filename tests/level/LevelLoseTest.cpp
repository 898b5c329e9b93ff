// Losing a level: by health (the seventeenth 6-damage bullet), the free first revive, the
// revive after a video, the way out, and the loss for want of arrows.

#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "game/actors/EnemyAi.h"
#include "game/flow/LevelAds.h"
#include "game/flow/MovePointData.h"
#include "game/player/ControllerManager.h"
#include "platform/device/Haptics.h"
#include "platform/ui/Text.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

// The single point needs both kills, so one arrow spent on one soldier cannot clear it.
content::MissionSpec TwoSoldiers() {
  return Mission("Two Soldiers", {{8, 2}}, {{"soldier", -3, 22, 0}, {"soldier", 3, 22, 0}});
}

// Follows the controller, the first point and its first enemy without null checks, so call it only
// once StartLevel has succeeded.
EnemyAi& Shooter() {
  ControllerManager& c = *ControllerManager::instance;
  auto* data = c.MovePoints[0]->GetComponent<MovePointData>();
  EnemyAi& e = *data->Enemies[0]->GetComponent<EnemyAi>();
  // A quick, steady gun keeps the test short; the damage is the enemy's own.
  e.EnemyGunSettings.RandomShootDelayCheck = false;
  // Seventeen delays of 0.2 s add up to 3.4 s, well inside the 30 s the tests wait for a loss.
  e.EnemyGunSettings.ShootDelay = 0.2f;
  return e;
}

class LevelLose : public ::testing::Test {
 protected:
  // The replaced mission and the saved level must both be 2, or StartLevel would play another
  // mission. The level events checked below carry the same number.
  LevelLose() : f(WithLevel(2, TwoSoldiers())) { f.h.data().SetCurrentLevel(2); }
  // Lets the alerted enemy shoot until the level is lost.
  void ShotDown(EnemyAi& enemy) {
    // The alert is given anew on each call because a loss stops the enemy's shooting. The state
    // changes first and the screen follows about two seconds later, hence two waits.
    enemy.SetEnemyAlert(true);
    ASSERT_TRUE(f.h.RunUntil([&] { return f.gm().gameplayState != GameplayState::OnGoing; }, 30));
    ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown("LoseScreen"); }, 5));
  }
  LevelFixture f;
};

TEST_F(LevelLose, HealthRevivesAndTheWayOut) {
  auto& h = f.h;
  f.StartLevel();
  ControllerManager& c = *ControllerManager::instance;
  EnemyAi& enemy = Shooter();
  EXPECT_FLOAT_EQ(c.MaxHealth, 100);
  EXPECT_FLOAT_EQ(enemy.EnemyToPlayerDamage, 6);

  // Sixteen bullets leave 4 health; the seventeenth kills.
  enemy.SetEnemyAlert(true);
  // Health falls 100, 94 and so on to 10 after fifteen bullets and 4 after sixteen, so a limit of
  // 5 stops the wait exactly between the sixteenth and the seventeenth.
  ASSERT_TRUE(h.RunUntil([&] { return c.CurrentHealth < 5; }, 30));
  EXPECT_FLOAT_EQ(c.CurrentHealth, 4);
  EXPECT_EQ(f.gm().gameplayState, GameplayState::OnGoing);
  ASSERT_TRUE(h.RunUntil([&] { return f.gm().gameplayState != GameplayState::OnGoing; }, 5));
  EXPECT_EQ(f.gm().gameplayState, GameplayState::Lose);
  // 4 - 6 = -2: health is not clamped at zero.
  EXPECT_FLOAT_EQ(c.CurrentHealth, -2);
  // One heavy impact for each bullet that hit, the fatal one included.
  EXPECT_EQ(h.haptics().Count(device::HapticPattern::HeavyImpact), 17);
  EXPECT_TRUE(f.HasEvent(R"({"normal":{"Level_2":{"LoseScreen":"DiedByHealth"}}})"));
  EXPECT_TRUE(f.HasEvent(R"({"normal":{"Level_2":"Fail"}})"));
  EXPECT_FALSE(f.Shown("LoseScreen")) << "the lose screen follows 2.1 s later";
  ASSERT_TRUE(h.RunUntil([&] { return f.Shown("LoseScreen"); }, 3));
  EXPECT_TRUE(f.Shown("YouDiedTextObj"));
  EXPECT_FALSE(f.Shown("OutOfArrowsTextObj"));

  // The first loss ever offers only the free revive.
  EXPECT_TRUE(f.Shown("BtnLoseRevive_free"));
  EXPECT_FALSE(f.Shown("BtnLoseRevive_ad"));
  EXPECT_FALSE(f.Shown("BtnLoseNext"));
  ASSERT_TRUE(h.PressButton("BtnLoseRevive_free"));
  EXPECT_EQ(f.gm().gameplayState, GameplayState::OnGoing);
  EXPECT_FLOAT_EQ(c.CurrentHealth, 100);
  EXPECT_EQ(f.gm().NumberOfArrows, h.data().CurrentArrows);
  // The stored flag is what makes the free revive a one-time offer; the next test sets it
  // beforehand to skip that offer.
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::FreeFirstLose, 0), 1);
  EXPECT_FALSE(f.Shown("LoseScreen"));
  EXPECT_TRUE(f.Shown("PauseBtn"));
  h.RunFrames(30);
  EXPECT_FALSE(enemy.IsShooting) << "the loss stopped its shooting; it waits for the next alert";
  EXPECT_FLOAT_EQ(c.CurrentHealth, 100);

  // Every later loss offers the video revive and the way out.
  ShotDown(enemy);
  EXPECT_FALSE(f.Shown("BtnLoseRevive_free"));
  EXPECT_TRUE(f.Shown("BtnLoseRevive_ad"));
  EXPECT_TRUE(f.Shown("BtnLoseNext"));
  ASSERT_TRUE(h.PressButton("BtnLoseRevive_ad"));
  EXPECT_EQ(f.gm().gameplayState, GameplayState::Revive);
  // The request waits at the desk, which keeps the game in the Revive state until the test settles
  // it.
  ASSERT_EQ(f.adsDesk.pending.size(), 1u);
  EXPECT_EQ(f.adsDesk.pending[0].text, "Lose Player Revive");
  f.gm().GameEnd_Lose(true);
  EXPECT_EQ(f.gm().gameplayState, GameplayState::Revive) << "nothing ends the level while the video runs";
  ASSERT_TRUE(f.adsDesk.EarnReward());
  EXPECT_EQ(f.gm().gameplayState, GameplayState::OnGoing);
  EXPECT_FLOAT_EQ(c.CurrentHealth, 100);

  ShotDown(enemy);
  ASSERT_TRUE(h.PressButton("BtnLoseNext"));
  ASSERT_TRUE(h.RunUntil([&] { return f.InMainMenu(); }, 5));
  EXPECT_EQ(h.data().CurrentLevelNumber, 2) << "a loss keeps the level";
  EXPECT_TRUE(f.HasEvent(R"({"normal":{"Level_2":{"LoseScreen":"RetryButton"}}})"));
  // The two revive events carry neither a mode nor a level, unlike the retry event above.
  EXPECT_TRUE(f.HasEvent(R"({"LoseScreen":"ReviveButton"})"));
  EXPECT_TRUE(f.HasEvent(R"({"LoseScreen":"ReviveFreeButton"})"));
  EXPECT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
}

TEST_F(LevelLose, AReviveVideoClosedUnwatchedStillLeavesByNext) {
  auto& h = f.h;
  // With the free revive already used, the very first loss offers the video button.
  h.prefs().SetInt(StoredKeys::FreeFirstLose, 1);
  f.StartLevel();
  ShotDown(Shooter());
  ASSERT_TRUE(h.PressButton("BtnLoseRevive_ad"));
  ASSERT_TRUE(f.adsDesk.CloseRewarded());
  h.RunFrames(10);
  // Closing the video early grants no revive and does not return to Lose, so the next button has
  // to work from the Revive state.
  EXPECT_EQ(f.gm().gameplayState, GameplayState::Revive);
  ASSERT_TRUE(h.PressButton("BtnLoseNext"));
  EXPECT_TRUE(h.RunUntil([&] { return f.InMainMenu(); }, 5));
}

TEST_F(LevelLose, TheLastArrowSpentWithoutClearingThePointLoses) {
  auto& h = f.h;
  // AddArrowValue takes a difference: with 20 arrows saved it is given -19, leaving 1. This comes
  // before StartLevel so that the level starts with that single arrow.
  h.data().AddArrowValue(1 - h.data().CurrentArrows);
  f.StartLevel();
  EXPECT_EQ(f.gm().NumberOfArrows, 1);
  EXPECT_TRUE(f.Shown("ArrowRewardedButton")) << "the arrow offer shows below 3 arrows";
  auto* counter = f.gm().AllGameplayUiRefrences.NumberOfArrowsText.get();
  EXPECT_EQ(counter->text(), "x 1");
  EXPECT_EQ(counter->color, (engine::Color{1, 0, 0, 1}));
  // One kill of the two the point needs, with the only arrow.
  ASSERT_TRUE(f.bot->RunUntil([&] { return f.gm().gameplayState != GameplayState::OnGoing; }, 30));
  EXPECT_EQ(f.gm().gameplayState, GameplayState::Lose);
  EXPECT_EQ(f.gm().NumberOfArrows, 0);
  // The reason in the event differs from a death by health, just as the text on the lose screen
  // does.
  EXPECT_TRUE(f.HasEvent(R"({"normal":{"Level_2":{"LoseScreen":"OutOfArrow"}}})"));
  ASSERT_TRUE(h.RunUntil([&] { return f.Shown("LoseScreen"); }, 5));
  EXPECT_TRUE(f.Shown("OutOfArrowsTextObj"));
  EXPECT_FALSE(f.Shown("YouDiedTextObj"));
  // The free revive refills the saved arrow count.
  ASSERT_TRUE(h.PressButton("BtnLoseRevive_free"));
  EXPECT_EQ(f.gm().NumberOfArrows, h.data().CurrentArrows);
}

}  // namespace
}  // namespace level_tests
