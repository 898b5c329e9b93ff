// The shot gate as a finger plays it: a press draws, a release after the hold count fires,
// an early release keeps the bow drawn, the bow is ready 0.85 s after the string's release,
// and nothing draws while the archer walks.

#include <functional>
#include <gtest/gtest.h>

#include "game/player/ControllerManager.h"
#include "tests/player/PlayerLevel.h"

namespace player_tests {
namespace {

struct GateCase {
  const char* name;
  std::function<void(PlayerLevel&)> play;
  int arrows;
  bool drawnAfter;
};

void Shot(PlayerLevel& l, int holdFrames) {
  l.h.touch().Press(l.centre()).Hold(holdFrames).Release().Play();
}

class ShotGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(ShotGate, FiresOnlyWhenTheGateOpens) {
  PlayerLevel level(StraightRoute(2));
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  GetParam().play(level);
  level.h.RunFrames(20);  // the release animation's event spawns the arrow
  EXPECT_EQ(level.ArrowsInFlight(), GetParam().arrows);
  EXPECT_EQ(level.rig.controller->WeaponDrawn, GetParam().drawnAfter);
  EXPECT_EQ(level.e().errorCount(), 0) << level.e().lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShotGate,
    ::testing::Values(
        GateCase{"HoldingTheFullCountFires", [](PlayerLevel& l) { Shot(l, 100); }, 1, false},
        GateCase{"ReleaseOneFrameEarlyKeepsTheBowDrawn", [](PlayerLevel& l) { Shot(l, 99); }, 0, true},
        GateCase{"EarlyReleaseThenATapFiresAtOnce",
                 [](PlayerLevel& l) {
                   Shot(l, 40);
                   Shot(l, 0);
                 },
                 1, false},
        GateCase{"SecondPressWithinTheRedrawTimeDrawsNothing",
                 [](PlayerLevel& l) {
                   Shot(l, 110);
                   l.h.RunSeconds(0.3);
                   Shot(l, 110);
                 },
                 1, false},
        GateCase{"PressAfterTheRedrawTimeDrawsAgain",
                 [](PlayerLevel& l) {
                   Shot(l, 110);
                   l.h.RunSeconds(1.2);
                   Shot(l, 110);
                 },
                 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShotGateWalking, APressWhileWalkingDrawsNothing) {
  PlayerLevel level(StraightRoute(1, 12));
  level.StartPlay();
  level.h.RunFrames(10);
  ASSERT_TRUE(level.rig.controller->Moving);
  level.h.touch().Press(level.centre()).Hold(120);
  bool drew = false;
  for (int i = 0; i < 121; ++i) {
    level.h.RunFrames(1);
    drew = drew || level.rig.controller->WeaponDrawn;
  }
  level.h.touch().Release().Play();
  EXPECT_FALSE(drew);
  EXPECT_EQ(level.ArrowsInFlight(), 0);
}

}  // namespace
}  // namespace player_tests
