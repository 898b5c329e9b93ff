// Drags turn the weapon camera's pivots within their limits (the last step may overshoot),
// nothing turns while walking, and the spine bends so that the aim line points at the target
// that turns with the pivots.

#include <gtest/gtest.h>
#include <vector>

#include "game/player/AimControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponsCameraRotation.h"
#include "platform/engine/Math.h"
#include "tests/player/PlayerLevel.h"

namespace player_tests {
namespace {

using engine::Vector2;
using engine::Vector3;

// Each entry of drags is one frame's movement, and yaw and pitch are the angles in degrees
// expected after the last one. Positive yaw is to the right and positive pitch is down.
struct AimCase {
  const char* name;
  std::vector<Vector2> drags;  // pixels per frame; sensitivity 0.1 degree per pixel, limits 60 / 30
  float yaw, pitch;
};

class AimLimits : public ::testing::TestWithParam<AimCase> {};

// The locks hold the angle the drags have added up to, and the pivot's own rotation is read as
// well, so a count that never reached the transform would fail.
TEST_P(AimLimits, DragsTurnThePivotsUpToTheirLimits) {
  PlayerLevel level(StraightRoute(1));
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  auto& touch = level.h.touch();
  touch.Press(level.centre());
  // One frame per drag matters: the limit is tested between steps, so merging the drags into one
  // would give other angles.
  for (Vector2 d : GetParam().drags) touch.Drag(d, 1);
  touch.Play();
  const Restrictions& r = level.rig.weaponCamera->RotationLocks;
  EXPECT_NEAR(r.LeftRightRotationLock.Current, GetParam().yaw, 1e-3);
  EXPECT_NEAR(r.UpDownRotationLock.Current, GetParam().pitch, 1e-3);
  Vector3 yawEuler = level.rig.weaponCamera->LeftRotateObject->localEulerAngles();
  // DeltaAngle takes the shortest signed turn, so a pivot that reads 285 still matches an expected
  // -75.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, yawEuler.y), GetParam().yaw, 0.05);
  touch.Release().Play();
}

// A step is taken whole while the angle is still inside its limit, and refused outward once it is
// at or past it. Left drags of 250 pixels give -25, -50 and -75, and the fourth adds nothing;
// downward ones of 200 give 20 and 40, and the third is dropped. From 60.5 a drag of -100 counts
// in full and gives 50.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AimLimits,
    ::testing::Values(AimCase{"OneDragRight", {{100, 0}}, 10, 0},
                      AimCase{"StopsAtTheLimit", {{300, 0}, {300, 0}, {300, 0}}, 60, 0},
                      AimCase{"LastStepOvershoots", {{605, 0}, {100, 0}}, 60.5f, 0},
                      AimCase{"AtTheLimitFollowsBackAtOnce", {{605, 0}, {-100, 0}}, 50.5f, 0},
                      AimCase{"LeftOvershootIsKept", {{-250, 0}, {-250, 0}, {-250, 0}, {-250, 0}}, -75, 0},
                      // The vertical drag is inverted: a finger moving up lifts the aim (negative pitch).
                      AimCase{"UpLooksUp", {{0, 100}}, 0, -10},
                      AimCase{"PitchLimit", {{0, -200}, {0, -200}, {0, -200}}, 0, 40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Aim, ADragWhileWalkingTurnsNothingAndQueuesNothing) {
  PlayerLevel level(StraightRoute(1, 12));
  level.StartPlay();
  level.h.RunFrames(5);
  // The drag has to fall within the walk, or the zeros below would prove nothing.
  ASSERT_TRUE(level.rig.controller->Moving);
  level.h.touch().Press(level.centre()).Drag({200, 100}, 4).Release().Play();
  ASSERT_TRUE(level.RunUntilReady());
  // A drag kept back until arrival would show in these extra frames.
  level.h.RunFrames(5);
  EXPECT_EQ(level.rig.weaponCamera->RotationLocks.LeftRightRotationLock.Current, 0);
  EXPECT_EQ(level.rig.weaponCamera->RotationLocks.UpDownRotationLock.Current, 0);
}

TEST(Aim, TheSpineBendsTheAimLineOntoTheTarget) {
  PlayerLevel level(StraightRoute(1));
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  // The finger stays down until the angles are measured; releasing it would shoot.
  level.h.touch().Press(level.centre()).Drag({200, 0}, 1).Drag({0, -100}, 1).Hold(5).Play();
  engine::Transform& start = *level.rig.lazer->LazerStartPos;
  Vector3 target = level.rig.aim->targetTransform->position();
  Vector3 aimDir = start.forward();
  EXPECT_LT(Vector3::Angle(aimDir, target - start.position()), 1.0f);
  // 20 degrees right of the archer's facing and 10 degrees down.
  Vector3 flat{aimDir.x, 0, aimDir.z};
  // With the height removed, the signed angle about the up axis is the yaw alone.
  EXPECT_NEAR(Vector3::SignedAngle({0, 0, 1}, flat, {0, 1, 0}), 20, 1.0);
  // For a unit vector pointing 10 degrees down, y is about -0.174, and the arcsine of its negative
  // gives the 10 back.
  EXPECT_NEAR(std::asin(-aimDir.y) * engine::Mathf::Rad2Deg, 10, 1.0);
  level.h.touch().Release().Play();
}

TEST(Aim, TheReturnToCentreSnapsNegativeAnglesAndEasesPositiveOnes) {
  auto mission = StraightRoute(2);
  PlayerLevel level(mission);
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  // This leaves one angle positive and one negative, 30 and -20, for the return to bring back.
  level.h.touch().Press(level.centre()).Drag({300, 0}, 1).Drag({0, 200}, 1).Release().Play();
  auto& locks = level.rig.weaponCamera->RotationLocks;
  ASSERT_NEAR(locks.LeftRightRotationLock.Current, 30, 1e-3);
  ASSERT_NEAR(locks.UpDownRotationLock.Current, -20, 1e-3);
  level.rig.controller->MoveToNextPoint();
  level.h.RunFrames(1);
  EXPECT_TRUE(level.rig.weaponCamera->ResetWeaponCameraRotater);
  // One frame of easing takes 30 to about 28.5.
  EXPECT_GT(locks.LeftRightRotationLock.Current, 25);  // eases: 5% of the gap per frame at 60 fps
  level.h.RunSeconds(3);
  EXPECT_FALSE(level.rig.weaponCamera->ResetWeaponCameraRotater);
  // Exact zero is expected: 5% steps alone would still leave about 0.003 of the 30 degrees after
  // 180 frames, so the return has to end by setting the angle.
  EXPECT_EQ(locks.LeftRightRotationLock.Current, 0);
  EXPECT_EQ(locks.UpDownRotationLock.Current, 0);
}

}  // namespace
}  // namespace player_tests
