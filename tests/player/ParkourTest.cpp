// A parkour point on the path fires once, for the archer's detector only: the move's trigger,
// its viewpoint, its time scale for one second of scaled time, then the camera's return.

#include <gtest/gtest.h>

#include "core/PhysicsLayers.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/ParkourPointData.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/player/PlayerLevel.h"

namespace player_tests {
namespace {

using engine::Vector3;

struct ParkourCase {
  const char* name;
  ParkourCameraPosType view;
  float timeChange;
  const char* viewpoint;  // expected parkour goal, or null for none
};

class Parkour : public ::testing::TestWithParam<ParkourCase> {};

TEST_P(Parkour, APointFiresOnceWithItsViewAndTimeScale) {
  // Out to a point 14 m ahead, then back to the start: the second leg crosses the point again.
  content::MissionSpec m;
  m.route.push_back(Point({0, 0, 14}));
  m.route.push_back(Point({0, 0, 1}, 180));
  PlayerLevel level(m);
  ParkourPointData& point = scenes::BuildParkourPoint(level.e(), nullptr, {0, 1, 6}, {6, 2, 1},
                                                      ParkourPointType::FlipOver, GetParam().view,
                                                      GetParam().timeChange);
  level.StartPlay();
  CiniCameraController& cams = *level.rig.cameras;
  ASSERT_TRUE(level.h.RunUntil([&] { return point.IsUsed; }, 10));
  EXPECT_FALSE(point.myCollider->enabled());
  EXPECT_TRUE(cams.IsCameraInParkourMode);
  EXPECT_FLOAT_EQ(level.e().time().timeScale, GetParam().timeChange);
  if (GetParam().viewpoint) {
    ASSERT_TRUE(cams.ParkourCameraPosNew);
    EXPECT_EQ(cams.ParkourCameraPosNew->gameObject().name, GetParam().viewpoint);
  } else {
    EXPECT_FALSE(cams.ParkourCameraPosNew);
  }
  // The move's time scale holds for one second of scaled time, then the camera returns 0.5 s later.
  double start = level.e().time().time;
  ASSERT_TRUE(level.h.RunUntil([&] { return level.e().time().time - start >= 0.98; }, 10));
  EXPECT_FLOAT_EQ(level.e().time().timeScale, GetParam().timeChange);
  level.h.RunFrames(3);
  EXPECT_EQ(level.e().time().timeScale, 1);
  EXPECT_TRUE(cams.IsCameraInParkourMode);
  level.h.RunSeconds(0.55);
  EXPECT_FALSE(cams.IsCameraInParkourMode);

  // Back through the same volume: nothing fires again.
  ASSERT_TRUE(level.RunUntilReady());
  level.rig.controller->MoveToNextPoint();
  bool slowed = false;
  ASSERT_TRUE(level.h.RunUntil(
      [&] {
        slowed = slowed || level.e().time().timeScale != 1 || cams.IsCameraInParkourMode;
        return !level.rig.controller->Moving;
      },
      15));
  EXPECT_FALSE(slowed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Parkour,
    ::testing::Values(ParkourCase{"TopInSlowMotion", ParkourCameraPosType::Top, 0.5f, "ParkourTopPos"},
                      ParkourCase{"FrontAtNormalSpeed", ParkourCameraPosType::Front, 1.0f, "ParkourFrontPos"},
                      ParkourCase{"UnknownViewKeepsTheLastOne", ParkourCameraPosType(7), 0.5f, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParkourOthers, SomethingElseCrossingThePointDoesNotUseItUp) {
  PlayerLevel level(StraightRoute(1, 12));
  ParkourPointData& point = scenes::BuildParkourPoint(level.e(), nullptr, {0, 1, 6}, {6, 2, 1},
                                                      ParkourPointType::JumpOver, ParkourCameraPosType::Mid, 0.5f);
  // A kinematic body that is not the archer's detector walks through the volume.
  engine::GameObject& walker = level.e().CreateGameObject("Enemy");
  walker.SetLayer(Layer::PlayerTrigger);
  walker.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  walker.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  for (int i = 0; i <= 40; ++i) {
    walker.transform().SetPosition({0, 1, float(i) * 0.3f});
    level.h.RunFrames(1);
  }
  EXPECT_FALSE(point.IsUsed);
  EXPECT_TRUE(point.myCollider->enabled());
  EXPECT_EQ(level.e().time().timeScale, 1);
}

}  // namespace
}  // namespace player_tests
