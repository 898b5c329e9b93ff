// The hostage at the end of a route: a figure with a body, kneeling bound until the archer
// clears the last point, when his animator's second layer (the freed pose) goes to full weight
// and the level is won.

#include <gtest/gtest.h>

#include "game/flow/LevelDataSet.h"
#include "game/player/ControllerManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/AreaScene.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

content::MissionSpec Rescue() {
  content::MissionSpec m = Mission("Rescue", {{8, 1}, {20, 1}}, {{"soldier", 0, 22, 0}, {"soldier", 0, 34, 1}});
  m.hostage = content::Pose{{3, 0, 36}, 180};
  return m;
}

engine::Transform& Bone(anim::Animator& hostage, const char* name) {
  engine::Transform* t = hostage.transform().FindDeep(name);
  if (!t) ADD_FAILURE() << "the hostage has no " << name;
  return t ? *t : hostage.transform();
}

// The arm is raised when its sleeve hangs above the shoulder it turns about.
bool ArmRaised(anim::Animator& hostage, const char* arm) {
  engine::Transform& shoulder = Bone(hostage, arm);
  engine::Transform* sleeve = shoulder.Find("Sleeve");
  return sleeve && sleeve->position().y > shoulder.position().y;
}

TEST(Hostage, TheLastPointClearedFreesHim) {
  LevelFixture f(WithLevel(2, Rescue()));
  f.h.data().SetCurrentLevel(2);
  f.StartLevel();
  ControllerManager& c = *ControllerManager::instance;
  anim::Animator* hostage = c.hostage.get();
  ASSERT_NE(hostage, nullptr) << "the level's hostage has no animator";
  engine::Ref<anim::Animator> keep(hostage);
  std::vector<render::MeshRenderer*> body;
  hostage->gameObject().GetComponentsInChildren(body);
  EXPECT_GE(body.size(), 5u) << "legs, torso, head and two arms";
  std::vector<engine::Collider*> colliders;
  hostage->gameObject().GetComponentsInChildren(colliders);
  EXPECT_TRUE(colliders.empty()) << "the hostage must not stop arrows meant for the enemies around him";
  ASSERT_EQ(hostage->layerCount(), 2);
  EXPECT_FLOAT_EQ(hostage->GetLayerWeight(1), 0);
  EXPECT_LT(Bone(*hostage, "Hips").localPosition().y, 0.6f) << "he kneels while bound";
  EXPECT_FALSE(ArmRaised(*hostage, "LeftArm"));
  EXPECT_FALSE(ArmRaised(*hostage, "RightArm"));

  // The first point cleared leaves him bound.
  ASSERT_TRUE(f.bot->ClearCurrentPoint(60));
  EXPECT_FLOAT_EQ(hostage->GetLayerWeight(1), 0);

  ASSERT_TRUE(f.bot->PlayRoute(120));
  ASSERT_EQ(f.gm().gameplayState, GameplayState::Won);
  ASSERT_TRUE(keep);
  EXPECT_FLOAT_EQ(hostage->GetLayerWeight(1), 1);
  EXPECT_EQ(c.hostage.get(), nullptr) << "the controller lets go of the freed hostage";
  f.h.RunFrames(3);
  EXPECT_GT(Bone(*hostage, "Hips").localPosition().y, 0.9f) << "freed, he stands";
  EXPECT_TRUE(ArmRaised(*hostage, "LeftArm"));
  EXPECT_TRUE(ArmRaised(*hostage, "RightArm"));
  EXPECT_EQ(f.h.engine().errorCount(), 0) << f.h.engine().lastError();
}

// Every shipped mission that places a hostage builds one the route's end can free.
TEST(Hostage, EveryShippedHostageHasABodyAndTwoLayers) {
  testing_support::Harness h;
  const content::Content& shipped = testing_support::GameHarness::ShippedContent();
  std::vector<const content::MissionSpec*> missions;
  for (const content::AreaSpec& a : shipped.areas) {
    for (auto& m : a.missions) missions.push_back(&m);
    for (auto& m : a.bonusMissions) missions.push_back(&m);
  }
  for (auto& [path, m] : shipped.resources) missions.push_back(&m);
  int hostages = 0;
  for (const content::MissionSpec* m : missions) {
    engine::GameObject& root = scenes::BuildMission(h.engine(), shipped, *m, nullptr);
    anim::Animator* a = root.GetComponent<LevelDataSet>()->GetHostageAnimator();
    if (!m->hostage) {
      EXPECT_EQ(a, nullptr) << m->name;
      continue;
    }
    ++hostages;
    ASSERT_NE(a, nullptr) << m->name;
    EXPECT_EQ(a->layerCount(), 2) << m->name;
    std::vector<render::MeshRenderer*> body;
    a->gameObject().GetComponentsInChildren(body, true);
    EXPECT_GE(body.size(), 5u) << m->name;
    EXPECT_NEAR(a->transform().position().z, m->hostage->position.z, 1e-4f) << m->name;
  }
  EXPECT_GT(hostages, 0) << "the shipped missions place hostages";
}

}  // namespace
}  // namespace level_tests
