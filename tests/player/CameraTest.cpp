// The player camera: it always hangs under the holder in charge (arrow > parkour > main) and
// glides into it, closing 4.5 x frame time of its offset per frame; the main holder eases to
// the close place on arrival and the far one while walking; a released arrow's follow ends on
// contact or after 4 s, with normal time back.

#include <gtest/gtest.h>

#include "game/player/ArrowScript.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "platform/render/Camera.h"
#include "tests/player/PlayerLevel.h"

namespace player_tests {
namespace {

using engine::Transform;
using engine::Vector3;

struct PriorityCase {
  const char* name;
  bool parkour;
  bool arrow;
  const char* holder;  // name of the expected parent
};

class CameraPriority : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(CameraPriority, TheCameraHangsUnderTheHolderInCharge) {
  PlayerLevel level(StraightRoute(1));
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  CiniCameraController& cams = *level.rig.cameras;
  engine::GameObject& arrowNode = level.e().CreateGameObject("ArrowFollowPoint");
  arrowNode.transform().SetPosition({0, 2, 20});
  if (GetParam().parkour) cams.ChangeMainCameraPos(true);
  if (GetParam().arrow) cams.GiveArrowPoint(&arrowNode.transform());
  level.h.RunFrames(1);
  Transform* parent = level.rig.camera->transform().parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->gameObject().name, GetParam().holder);
  // Clearing the arrow falls back to the parkour or main holder.
  cams.GiveArrowPoint(nullptr);
  level.h.RunFrames(1);
  EXPECT_EQ(level.rig.camera->transform().parent()->gameObject().name,
            GetParam().parkour ? "ParkourCameraPosHolder" : "MainCameraPosHolder");
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraPriority,
                         ::testing::Values(PriorityCase{"Main", false, false, "MainCameraPosHolder"},
                                           PriorityCase{"Parkour", true, false, "ParkourCameraPosHolder"},
                                           PriorityCase{"Arrow", false, true, "ArrowFollowPoint"},
                                           PriorityCase{"ArrowOverParkour", true, true, "ArrowFollowPoint"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, AChangeOfHolderGlidesAtTheEasingRate) {
  PlayerLevel level(StraightRoute(1));
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  level.h.RunSeconds(3);  // settled in the close place
  engine::GameObject& node = level.e().CreateGameObject("ArrowFollowPoint");
  node.transform().SetPosition(level.rig.camera->transform().position() + Vector3{0, 0, 4});
  level.rig.cameras->GiveArrowPoint(&node.transform());
  level.h.RunFrames(1);
  // The reparent keeps the camera where it was; the same frame's correction closes 7.5%.
  Transform& cam = level.rig.camera->transform();
  EXPECT_NEAR(cam.localPosition().magnitude(), 4 * (1 - 4.5f / 60), 1e-3);
  float before = cam.localPosition().magnitude();
  level.h.RunFrames(1);
  EXPECT_NEAR(cam.localPosition().magnitude(), before * (1 - 4.5f / 60), 1e-3);
  // In slow motion the glide slows with scaled time.
  level.e().time().timeScale = 0.25f;
  before = cam.localPosition().magnitude();
  level.h.RunFrames(1);
  EXPECT_NEAR(cam.localPosition().magnitude(), before * (1 - 0.25f * 4.5f / 60), 1e-3);
}

TEST(Camera, TheMainHolderGoesFarWhileWalkingAndCloseOnArrival) {
  PlayerLevel level(StraightRoute(2, 8));
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  level.h.RunSeconds(3);
  CiniCameraController& cams = *level.rig.cameras;
  EXPECT_TRUE(cams.IsCameraPosHolderClose);
  EXPECT_LT(Vector3::Distance(cams.MainCameraPosHolderObject->position(), cams.CameraClosePos->position()), 0.06f);
  level.rig.controller->MoveToNextPoint();
  EXPECT_FALSE(cams.IsCameraPosHolderClose);
  level.h.RunSeconds(0.5);
  float toFar = Vector3::Distance(cams.MainCameraPosHolderObject->position(), cams.CameraFarPos->position());
  float toClose = Vector3::Distance(cams.MainCameraPosHolderObject->position(), cams.CameraClosePos->position());
  EXPECT_LT(toFar, toClose);
}

// A shot at a wall or into nothing, with the follow and slow motion that the look-ahead sets
// for a shot that will hit.
class ArrowFollow : public ::testing::TestWithParam<bool> {};

TEST_P(ArrowFollow, EndsOnContactOrAfterFourSeconds) {
  bool wall = GetParam();
  auto mission = StraightRoute(1);
  if (wall) {
    content::Shape w;
    w.name = "Wall";
    w.position = {0, 1.5f, 20};
    w.size = {8, 3, 0.5f};
    mission.scenery.push_back(w);
  }
  PlayerLevel level(mission);
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  level.h.touch().Press(level.centre()).Hold(100).Release().Play();
  PlayerAnimatorEventsHandler* archer = level.rig.selector->SelectedCharacter();
  ASSERT_TRUE(level.h.RunUntil([&] { return bool(archer->LastArrow); }, 2));
  engine::Ref<engine::GameObject> arrow = archer->LastArrow;
  ArrowScript* script = arrow->GetComponent<ArrowScript>();
  level.rig.cameras->GiveArrowPoint(script->ArrowFollowPoint.get());
  level.e().time().timeScale = 0.25f;
  double shotAt = level.e().time().time;

  ASSERT_TRUE(level.h.RunUntil([&] { return !level.rig.cameras->ArrowFollowPoint; }, 30));
  EXPECT_EQ(level.e().time().timeScale, 1);
  double followed = level.e().time().time - shotAt;
  if (wall) {
    EXPECT_TRUE(script->IsUsed);
    EXPECT_LT(followed, 3.0);
    EXPECT_TRUE(arrow);  // removed DestroyDelay later
    level.h.RunSeconds(3.1);
    EXPECT_FALSE(arrow);
  } else {
    EXPECT_NEAR(followed, 4.0, 0.05);
    level.h.RunFrames(1);
    EXPECT_FALSE(arrow);
  }
  level.h.RunFrames(1);
  EXPECT_EQ(level.rig.camera->transform().parent()->gameObject().name, "MainCameraPosHolder");
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowFollow, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Wall" : "Nothing"; });

}  // namespace
}  // namespace player_tests
