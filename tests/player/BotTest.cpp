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

}  // namespace
}  // namespace player_tests
