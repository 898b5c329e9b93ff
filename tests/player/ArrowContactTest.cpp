// What an arrow does on its first contact: in an enemy's hit box it damages the enemy, pushes
// the part, sticks and ends the follow camera; in scenery it leaves, scaled, after its delay.
// Either way the living enemies within the alert range start shooting and time runs normally.

#include <gtest/gtest.h>

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/player/ArrowScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "tests/player/PlayerLevel.h"

namespace player_tests {
namespace {

using engine::Vector3;

struct ContactCase {
  const char* name;
  bool wall;  // a wall in front of the first enemy takes the arrow
};

class ArrowContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ArrowContact, TheFirstContactDecidesTheArrowsFate) {
  auto mission = StraightRoute(2);
  mission.route[0].data->numberOfEnemies = 1;
  if (GetParam().wall) {
    content::Shape w;
    w.name = "Crate";
    w.position = {0, 1.5f, 14};
    w.size = {2, 3, 0.5f};
    mission.scenery.push_back(w);
  }
  PlayerLevel level(mission);
  EnemyAi& target = MakeEnemy(level.e(), *level.mission, 0, {0, 0, 16});
  EnemyAi& near = MakeEnemy(level.e(), *level.mission, 0, {3, 0, 18});
  EnemyAi& far = MakeEnemy(level.e(), *level.mission, 0, {-6, 0, 40});
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());
  level.e().time().timeScale = 0.25f;  // as if the look-ahead had slowed the shot
  level.h.touch().Press(level.centre()).Hold(100).Release().Play();
  PlayerAnimatorEventsHandler* archer = level.rig.selector->SelectedCharacter();
  ASSERT_TRUE(level.h.RunUntil([&] { return bool(archer->LastArrow); }, 4));
  engine::Ref<engine::GameObject> arrow = archer->LastArrow;
  ArrowScript* script = arrow->GetComponent<ArrowScript>();
  ASSERT_TRUE(level.h.RunUntil([&] { return script->IsUsed; }, 10));

  EXPECT_EQ(level.e().time().timeScale, 1);
  EXPECT_TRUE(near.IsShooting);
  EXPECT_FALSE(far.IsShooting);
  if (GetParam().wall) {
    EXPECT_FALSE(target.IsDead);
    EXPECT_TRUE(target.IsShooting);
    EXPECT_EQ(arrow->transform().localScale(), script->IncSize);
    level.h.RunSeconds(3.05);
    EXPECT_FALSE(arrow);
  } else {
    EXPECT_TRUE(target.IsDead);
    EXPECT_FALSE(target.IsShooting);  // the dead are not alerted
    EnemyHitBox* box = arrow->transform().parent()->gameObject().GetComponent<EnemyHitBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->myEnemyAi.get(), &target);
    EXPECT_NEAR(box->HitForce.magnitude(), 10, 1e-3);
    EXPECT_GT(box->HitForce.z, 9.9f);
    // The kill clears the point 0.7 s later; the arrow stays stuck.
    ASSERT_TRUE(level.h.RunUntil([&] { return level.rig.controller->Moving; }, 3));
    level.h.RunSeconds(4);
    EXPECT_TRUE(arrow);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrowContact,
                         ::testing::Values(ContactCase{"EnemyBody", false}, ContactCase{"Scenery", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace player_tests
