// The bot clears a point the way a player does: through the touch rig only.

#include <gtest/gtest.h>

#include "game/actors/EnemyAi.h"
#include "game/player/ControllerManager.h"
#include "tests/player/PlayerLevel.h"
#include "tests/support/Bot.h"

namespace player_tests {
namespace {

TEST(Bot, ClearsTheFirstPointOfAMission) {
  auto mission = StraightRoute(2);
  mission.route[0].data->numberOfEnemies = 2;
  PlayerLevel level(mission);
  EnemyAi& left = MakeEnemy(level.e(), *level.mission, 0, {-4, 0, 20});
  EnemyAi& right = MakeEnemy(level.e(), *level.mission, 0, {5, 0, 24});
  level.StartPlay();
  testing_support::Bot bot(level.h);
  ASSERT_TRUE(bot.ClearCurrentPoint(60)) << "shots " << bot.shotsReleased() << ", left dead " << left.IsDead
                                         << ", right dead " << right.IsDead << ", index "
                                         << level.rig.controller->MoveIndex;
  EXPECT_TRUE(left.IsDead);
  EXPECT_TRUE(right.IsDead);
  EXPECT_TRUE(level.rig.controller->Moving);
  EXPECT_EQ(level.rig.controller->MoveIndex, 1);
  EXPECT_EQ(bot.shotsReleased(), 2);  // one head shot each
  EXPECT_EQ(level.e().errorCount(), 0) << level.e().lastError();
}

// One point of three enemies at growing distances, cleared by a bot of the given skill: the
// frame of its first release after the archer stops, and the arrows it needed.
struct SkillRun {
  long firstShotFrame = -1;
  int shots = 0;
  bool cleared = false;
};
SkillRun ClearAtSkill(double skill, uint64_t seed) {
  auto mission = StraightRoute(2);
  mission.route[0].data->numberOfEnemies = 3;
  PlayerLevel level(mission);
  MakeEnemy(level.e(), *level.mission, 0, {-4, 0, 20});
  MakeEnemy(level.e(), *level.mission, 0, {5, 0, 26});
  MakeEnemy(level.e(), *level.mission, 0, {0, 0, 34});
  level.StartPlay();
  testing_support::Bot bot(level.h);
  bot.SetSkill(skill, seed);
  SkillRun run;
  ControllerManager& c = *level.rig.controller;
  if (!bot.RunUntil([&] { return !c.Moving && c.CurrentPoint() && c.CanShoot; }, 30)) return run;
  long stood = long(level.e().time().frameCount);
  int index = c.MoveIndex;
  bot.RunUntil(
      [&] {
        if (run.firstShotFrame < 0 && bot.shotsReleased() > 0) run.firstShotFrame = long(level.e().time().frameCount) - stood;
        return c.MoveIndex != index || c.Moving || bot.shotsReleased() >= 40;
      },
      120);
  run.shots = bot.shotsReleased();
  run.cleared = c.MoveIndex != index || c.Moving;
  return run;
}

TEST(Bot, ALowerSkillReactsLaterAimsWorseAndRepeatsForASeed) {
  SkillRun best = ClearAtSkill(1, 7);
  ASSERT_TRUE(best.cleared);
  EXPECT_EQ(best.shots, 3) << "at its best one head shot each";
  int clumsyShots = 0;
  for (uint64_t seed : {1u, 2u, 3u}) {
    SkillRun clumsy = ClearAtSkill(0, seed);
    EXPECT_GT(clumsy.firstShotFrame, best.firstShotFrame + 15) << "seed " << seed << ": a beginner reacts later";
    clumsyShots += clumsy.shots;
    if (seed == 1) {
      SkillRun again = ClearAtSkill(0, seed);
      EXPECT_EQ(again.shots, clumsy.shots) << "the same seed plays the same shots";
      EXPECT_EQ(again.firstShotFrame, clumsy.firstShotFrame);
    }
  }
  EXPECT_GT(clumsyShots, 3 * best.shots) << "a beginner misses some shots";
  // The seed means nothing at skill 1: the same shots whatever it is.
  SkillRun other = ClearAtSkill(1, 99);
  EXPECT_EQ(other.shots, best.shots);
  EXPECT_EQ(other.firstShotFrame, best.firstShotFrame);
}

}  // namespace
}  // namespace player_tests
