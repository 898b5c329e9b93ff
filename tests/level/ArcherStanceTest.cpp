// The archer's stance as the animator and his figure set it, in a real level played by the bot:
// walking he faces the way he goes, the bow upright in his bow hand; drawn, he stands side-on
// with his shoulders in line with the shot, the bow arm out to the target, the bow upright on
// the arrow's line well ahead of the drawn string hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/player/ControllerManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "platform/anim/Animator.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

using engine::Transform;
using engine::Vector3;

struct StanceCase {
  const char* name;
  const char* state;  // the archer's animator state the pose is looked at in
  bool drawn;
};

class ArcherStance : public ::testing::TestWithParam<StanceCase> {};

TEST_P(ArcherStance, ShouldersBowAndHandsSitWhereTheStanceNeedsThem) {
  const StanceCase& c = GetParam();
  LevelFixture f;
  f.StartLevel();
  ControllerManager& controller = *ControllerManager::instance;
  PlayerAnimatorEventsHandler* archer = controller.playerItemSelector->SelectedCharacter();
  ASSERT_NE(archer, nullptr);
  anim::Animator* animator = archer->CharacterAnimator();
  ASSERT_NE(animator, nullptr);
  // A few frames into the state, so its pose has settled (a draw turns him in 0.15 s).
  int frames = 0;
  ASSERT_TRUE(f.bot->RunUntil([&] { return (frames = animator->IsInState(c.state) ? frames + 1 : 0) >= 20; }, 60))
      << "the bot never held the archer in " << c.state;

  Transform& body = archer->transform();
  auto part = [&](const char* name) -> Transform& {
    Transform* t = body.FindDeep(name);
    if (!t) ADD_FAILURE() << "the archer's figure has no " << name;
    return t ? *t : body;
  };
  Transform& nock = *archer->arrowPointInHand.get();
  Transform& grip = *archer->bowPointInHand.get();
  Vector3 shot = nock.forward();
  Vector3 shoulders = part("BowShoulder").position() - part("DrawShoulder").position();
  shoulders.y = 0;
  float inLine = std::fabs(Vector3::Dot(shoulders.normalized(), shot));

  ASSERT_EQ(grip.childCount(), 1) << "the bow is in his hand";
  EXPECT_GT(Vector3::Dot(grip.GetChild(0)->up(), Vector3::up()), 0.95f) << "the bow stands upright";
  EXPECT_LT(Vector3::Distance(grip.position(), part("BowHand").position()), 0.02f) << "in the bow hand";
  if (c.drawn) {
    EXPECT_GT(inLine, 0.9f) << "side-on: the shoulders in line with the shot";
    EXPECT_GT(Vector3::Dot(part("BowShoulder").position() - part("DrawShoulder").position(), shot), 0)
        << "the bow shoulder leads";
    EXPECT_LT(Vector3::Distance(part("DrawHand").position(), nock.position()), 0.12f) << "the string hand on the nock";
    float ahead = Vector3::Dot(grip.position() - nock.position(), shot);
    EXPECT_GT(ahead, 0.5f) << "the bow held out at arm's length before the drawn hand";
    EXPECT_LT(Vector3::Distance(grip.position(), nock.position() + shot * ahead), 0.08f) << "on the arrow's line";
  } else {
    EXPECT_LT(inLine, 0.3f) << "square to the way he goes";
  }
}

INSTANTIATE_TEST_SUITE_P(Level, ArcherStance,
                         ::testing::Values(StanceCase{"Walking", "Run", false}, StanceCase{"Drawn", "Hold", true}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace level_tests
