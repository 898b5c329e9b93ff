// The scenes of the game built from content: the first scene loads or creates the save, each
// area scene switches its mission on over a walkable mesh and loads the Controller scene.

#include <gtest/gtest.h>

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelDataHandler.h"
#include "game/flow/MovePointData.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMesh.h"
#include "scenes/AreaScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/Harness.h"

using testing_support::GameHarness;

namespace {

// Addresses one mission. In most areas number is a zero-based index into the area's missions or
// bonusMissions, but in an area handled through Resources it is the number in the resource path.
// The two kinds of number are not interchangeable, and SpecOf has to undo the same choice.
struct MissionRef {
  MissionLevelTypes area;
  int number;
  bool bonus;
};

// Feeds the parameterised suite, so it runs while the tests are being registered, before any test
// body. It therefore reads the shipped content alone and needs no harness or engine.
std::vector<MissionRef> EveryMission() {
  std::vector<MissionRef> all;
  const content::Content& c = GameHarness::ShippedContent();
  for (const auto& a : c.areas) {
    if (a.handler == content::HandlerKind::Resources) {
      for (const auto& [path, m] : c.resources) {
        // With a start position of 0, rfind works as a prefix test: "Levels/Bonus 12" gives 0 and
        // counts as bonus, while "Levels/Level 3" gives npos.
        bool bonus = path.rfind("Levels/Bonus ", 0) == 0;
        // The number is whatever follows the first space, so "Levels/Bonus 12" yields 12. A key
        // without digits there makes std::stoi throw, which would stop the whole list from being
        // built.
        all.push_back({a.area, std::stoi(path.substr(path.find(' ') + 1)), bonus});
      }
    } else {
      for (size_t i = 0; i < a.missions.size(); ++i) all.push_back({a.area, int(i), false});
      for (size_t i = 0; i < a.bonusMissions.size(); ++i) all.push_back({a.area, int(i), true});
    }
  }
  return all;
}

// The inverse of EveryMission: it finds the spec a reference came from and returns a reference
// into the shared content, not a copy. The mission must exist, since neither the index nor the
// resource pointer is checked.
const content::MissionSpec& SpecOf(const MissionRef& r) {
  const content::Content& c = GameHarness::ShippedContent();
  const content::AreaSpec& a = c.Area(r.area);
  if (a.handler == content::HandlerKind::Resources)
    return *c.Resource(std::string("Levels/") + (r.bonus ? "Bonus " : "Level ") + std::to_string(r.number));
  return r.bonus ? a.bonusMissions[size_t(r.number)] : a.missions[size_t(r.number)];
}

class EveryAreaMission : public ::testing::TestWithParam<MissionRef> {};

TEST_P(EveryAreaMission, LoadsWithItsRouteStartAndWalkableMesh) {
  const MissionRef& r = GetParam();
  GameHarness h;
  // The selection has to be in place before the scene loads, because the area scene takes the
  // mission it switches on from here.
  h.missions().CurrentMissionSet = MissionDataSets{"", r.area, r.number, r.bonus, BonusItemType::Target};
  h.engine().LoadScene(int(MissionDataScriptable::SceneOf(r.area)));
  h.RunFrames(3);
  ASSERT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
  LevelDataHandler* handler = LevelDataHandler::instance.get();
  ASSERT_NE(handler, nullptr);
  LevelDataSet* mission = handler->GetCurrentMissionData();
  // When no mission was picked, the last log line goes into the failure message, as it is the
  // likeliest place to find the reason.
  ASSERT_NE(mission, nullptr) << (h.logLines().empty() ? "" : h.logLines().back());
  EXPECT_TRUE(mission->gameObject().activeInHierarchy());
  EXPECT_EQ(handler->CurrentMissionIsBounsMission, r.bonus);

  const content::MissionSpec& spec = SpecOf(r);
  ASSERT_EQ(mission->MovePoints.size(), spec.route.size());
  ASSERT_TRUE(mission->PlayerStartPosition);
  // Positions are compared by distance with a small tolerance, as they have passed through float
  // transforms.
  EXPECT_LT(engine::Vector3::Distance(mission->PlayerStartPosition->position(), spec.playerStart.position), 1e-4f);
  nav::NavMesh& mesh = nav::NavMesh::Of(h.engine());
  ASSERT_TRUE(mesh.hasMesh());
  EXPECT_EQ(mesh.areaName(), ToString(r.area));
  nav::NavMeshHit hit;
  for (size_t i = 0; i < mission->MovePoints.size(); ++i) {
    engine::Vector3 p = mission->MovePoints[i]->position();
    // Half a unit is the furthest a point may lie from the mesh. This is an ASSERT because asking
    // for a path to a point off the mesh would tell nothing more.
    ASSERT_TRUE(mesh.SamplePosition(p, hit, 0.5f)) << "route point " << i << " is off the walkable mesh";
    nav::NavMeshPath path;
    // Only an EXPECT, so one run lists every unreachable point of the route and not just the
    // first.
    EXPECT_TRUE(mesh.CalculatePath(mission->PlayerStartPosition->position(), p, path)) << "point " << i << " unreachable";
  }
  // Enemies wait, switched off, for the archer to set off towards their point.
  for (auto& t : mission->MovePoints) {
    // A route point need not carry MovePointData; those without it have no enemies to check.
    if (auto* d = t->gameObject().GetComponent<MovePointData>()) {
      // The enemy's own switch is tested, not activeInHierarchy, so the result does not depend on
      // whether its parents are active.
      for (auto& en : d->Enemies) EXPECT_FALSE(en->activeSelf());
    }
  }
  EXPECT_TRUE(h.engine().IsSceneLoaded(int(SceneNames::Controller)));
}

// The generated names must be unique and made of letters, digits and underscores, or gtest rejects
// them. Snow's ordinary mission 0 becomes SnowMission0 and its bonus mission 0 becomes SnowBonus0.
INSTANTIATE_TEST_SUITE_P(Scenes, EveryAreaMission, ::testing::ValuesIn(EveryMission()), [](const auto& info) {
  return std::string(ToString(info.param.area)) + (info.param.bonus ? "Bonus" : "Mission") + std::to_string(info.param.number);
});

// Every mission comes with its enemies whole (body, hit boxes, gun, animator), built from the
// enemy template by the mission builder alone: no Controller scene, no GameManager.
TEST(Scenes, EveryShippedMissionBuildsItsEnemiesWholeWithoutTheControllerScene) {
  testing_support::Harness h;
  const content::Content& shipped = GameHarness::ShippedContent();
  // Holds pointers into the shipped content, which has to stay unchanged while the loop runs.
  std::vector<const content::MissionSpec*> missions;
  for (const content::AreaSpec& a : shipped.areas) {
    for (auto& m : a.missions) missions.push_back(&m);
    for (auto& m : a.bonusMissions) missions.push_back(&m);
  }
  for (auto& [path, m] : shipped.resources) missions.push_back(&m);
  size_t enemies = 0;
  for (const content::MissionSpec* m : missions) {
    LevelDataSet& data = *scenes::BuildMission(h.engine(), shipped, *m, nullptr).GetComponent<LevelDataSet>();
    std::vector<EnemyAi*> built;
    // The true asks for inactive objects too. Enemies are built switched off, so without it the
    // list would come back empty.
    data.gameObject().GetComponentsInChildren(built, true);
    // The loop below pairs built[i] with m->enemies[i], so the counts must agree first. It also
    // relies on the builder adding enemies in the order of the spec.
    ASSERT_EQ(built.size(), m->enemies.size()) << m->name;
    for (size_t i = 0; i < built.size(); ++i) {
      const content::EnemySpec& spec = m->enemies[i];
      EnemyAi& ai = *built[i];
      SCOPED_TRACE(m->name + " enemy " + std::to_string(i));
      EXPECT_EQ(ai.gameObject().name, "Enemy " + std::to_string(i) + " (" + ToString(spec.kind) + ")");
      EXPECT_FALSE(ai.gameObject().activeSelf()) << "an enemy sleeps until its point wakes it";
      EXPECT_LT(engine::Vector3::Distance(ai.transform().position(), spec.pose.position), 1e-4f);
      EXPECT_EQ(ai.Is2HitEnemy, spec.kind == EnemyKind::Heavy);
      EXPECT_EQ(ai.CanSlowTime, spec.canSlowTime);
      ASSERT_EQ(ai.myBodyPartsHitBoxs.size(), 3u);
      // Counting the heads catches both an enemy with no head box and one where several boxes
      // claim to be the head.
      int heads = 0;
      for (auto& box : ai.myBodyPartsHitBoxs) heads += box->IsHead ? 1 : 0;
      EXPECT_EQ(heads, 1);
      ASSERT_TRUE(ai.myAnimator);
      EXPECT_NE(ai.myAnimator->runtimeAnimatorController(), nullptr);
      EXPECT_TRUE(ai.EnemyGunSettings.BulletSpwanPoint);
      EXPECT_TRUE(ai.EnemyGunSettings.MuzzleFlashPoint);
      // Its route point wakes it.
      if (size_t(spec.point) < data.MovePoints.size()) {
        // Reached only when the enemy's point lies on the route. The cast to size_t in the
        // condition turns a negative point such as -1 into a huge number, so it is skipped just
        // like one past the end.
        auto* point = data.MovePoints[size_t(spec.point)]->gameObject().GetComponent<MovePointData>();
        ASSERT_NE(point, nullptr);
        bool listed = false;
        // Compares addresses, so the point must list this very object and not another of the same
        // name.
        for (auto& en : point->Enemies) listed = listed || en.get() == &ai.gameObject();
        EXPECT_TRUE(listed);
      }
    }
    enemies += built.size();
  }
  // Without this the test would pass with nothing checked if the content had no enemies.
  EXPECT_GT(enemies, 0u) << "the shipped missions place enemies";
  EXPECT_FALSE(GameManager::instance);
  EXPECT_FALSE(h.engine().IsSceneLoaded(int(SceneNames::Controller)));
}

TEST(Scenes, FirstSceneCreatesTheSaveThenTheLevelOpensItsArea) {
  GameHarness h;
  h.Boot();
  h.RunFrames(2);
  EXPECT_EQ(h.data().CurrentLevelNumber, 1);
  // Read from the preferences store and not from the data object, which shows that the new save
  // was written out.
  EXPECT_EQ(h.prefs().GetInt("Arrows_"), 7);
  h.missions().ActivateLevel();
  h.RunFrames(3);
  EXPECT_TRUE(h.missions().IsTutorial);
  EXPECT_EQ(h.engine().GetActiveScene().buildIndex, int(SceneNames::MapJungle));
  EXPECT_TRUE(h.engine().IsSceneLoaded(int(SceneNames::Controller)));
  ASSERT_TRUE(LevelDataHandler::instance);
  // The Jungle scene is expected to use the handler that instantiates its level from a resource. A
  // plain LevelDataHandler would make this cast give null.
  auto* custom = dynamic_cast<LevelDataHandlerCustom*>(LevelDataHandler::instance.get());
  ASSERT_NE(custom, nullptr);
  ASSERT_TRUE(custom->instantiatedLevel);
  EXPECT_EQ(custom->instantiatedLevel->name, "Tutorial");
  EXPECT_NE(h.engine().Find("GameRoot"), nullptr) << "the run-long object survives the level load";
  EXPECT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
}

TEST(Scenes, MissingResourceLogsThePathAndCreatesNothing) {
  GameHarness h;
  // Number 12 with the bonus flag set leads to the path "Levels/Bonus 12", which the shipped
  // content does not hold.
  h.missions().CurrentMissionSet = MissionDataSets{"", MissionLevelTypes::Jungle, 12, true, BonusItemType::Chicken};
  h.engine().LoadScene(int(SceneNames::MapJungle));
  h.RunFrames(2);
  EXPECT_TRUE(h.LogContains("\"Levels/Bonus 12\" was not found in the resource store"));
  auto* custom = dynamic_cast<LevelDataHandlerCustom*>(LevelDataHandler::instance.get());
  // The handler itself must still be there; it is only the level and the current mission that stay
  // empty.
  ASSERT_NE(custom, nullptr);
  EXPECT_FALSE(custom->instantiatedLevel);
  EXPECT_EQ(custom->GetCurrentMissionData(), nullptr);
}

TEST(Scenes, TestingModeIgnoresTheSavedLevel) {
  GameHarness h;
  const content::AreaSpec& area = h.game().content.Area(MissionLevelTypes::Factory);
  h.data().CurrentLevelNumber = 1;
  // The saved choice is mission 0 while TestingIndex below is 1, so getting MissionDatas[1] back
  // can only come from testing mode.
  h.missions().CurrentMissionSet = MissionDataSets{"", MissionLevelTypes::Factory, 0, false, BonusItemType::Target};
  h.engine().BeginConstruction();
  engine::GameObject& go = h.engine().CreateGameObject("Handler");
  auto& handler = go.AddComponent<LevelDataHandler>();
  // Missions are added in the area's order, so index 1 of MissionDatas is the area's second
  // mission. Factory must have at least two for this test.
  for (const auto& m : area.missions)
    handler.MissionDatas.emplace_back(scenes::BuildMission(h.engine(), GameHarness::ShippedContent(), m, &go.transform()).GetComponent<LevelDataSet>());
  handler.missionDataScriptable = &h.missions();
  handler.IsTestingMode = true;
  handler.TestingIndex = 1;
  h.engine().EndConstruction();
  h.RunFrames(1);
  ASSERT_NE(handler.GetCurrentMissionData(), nullptr);
  EXPECT_EQ(handler.GetCurrentMissionData(), handler.MissionDatas[1].get());
  EXPECT_FALSE(handler.MissionDatas[0]->gameObject().activeSelf());
}

// Areas laid on the same ground share one bake of the walkable mesh, which each wears under
// its own name; an area on other ground bakes its own, and an area that comes back after
// others takes its mesh from the cache.
TEST(Scenes, AreasOnTheSameGroundShareOneBakeOfTheWalkableMesh) {
  // A copy, because the grounds are altered below and the shipped content is shared with the other
  // tests.
  content::Content c = GameHarness::ShippedContent();
  // A reference into c.areas. Overwriting the ground of other areas leaves it valid, but adding an
  // area could move the vector's storage.
  const std::vector<content::Shape>& jungle = c.Area(MissionLevelTypes::Jungle).ground;
  c.areas[size_t(MissionLevelTypes::Factory)].ground = jungle;
  c.areas[size_t(MissionLevelTypes::Snow)].ground = jungle;
  ASSERT_FALSE(jungle.empty());
  // Snow first receives Jungle's ground and then has one shape moved by half a unit, so this small
  // shift is all that sets the two apart.
  c.areas[size_t(MissionLevelTypes::Snow)].ground.front().position.x += 0.5f;
  GameHarness h(c);
  nav::NavMesh& mesh = nav::NavMesh::Of(h.engine());
  struct Visit {
    MissionLevelTypes area;
    // The running total since the harness was made, not the bakes of this visit.
    int bakesAfter;
  };
  // Jungle bakes first (1), Factory reuses that mesh (1) and Snow needs its own (2). Going back to
  // Jungle and then Snow leaves the count at 2, so the cache keeps both meshes and not just the
  // latest.
  for (Visit v : {Visit{MissionLevelTypes::Jungle, 1}, Visit{MissionLevelTypes::Factory, 1},
                  Visit{MissionLevelTypes::Snow, 2}, Visit{MissionLevelTypes::Jungle, 2},
                  Visit{MissionLevelTypes::Snow, 2}}) {
    SCOPED_TRACE(ToString(v.area));
    h.missions().CurrentMissionSet = MissionDataSets{"", v.area, 0, false, BonusItemType::Target};
    h.engine().LoadScene(int(MissionDataScriptable::SceneOf(v.area)));
    h.RunFrames(3);
    ASSERT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
    ASSERT_TRUE(mesh.hasMesh());
    EXPECT_EQ(mesh.areaName(), ToString(v.area));
    EXPECT_EQ(mesh.bakeCount(), v.bakesAfter);
    // Falls back to null when no handler exists, so the ASSERT below reports it instead of the
    // test crashing.
    LevelDataSet* mission = LevelDataHandler::instance ? LevelDataHandler::instance->GetCurrentMissionData() : nullptr;
    ASSERT_NE(mission, nullptr);
    for (size_t i = 0; i < mission->MovePoints.size(); ++i) {
      nav::NavMeshPath path;
      EXPECT_TRUE(mesh.CalculatePath(mission->PlayerStartPosition->position(), mission->MovePoints[i]->position(), path))
          << "point " << i << " unreachable";
    }
  }
}

TEST(Scenes, AreaWithoutWalkableGroundIsAnErrorNamingItAndTheLevelDoesNotStart) {
  content::Content c = GameHarness::ShippedContent();
  // With no shapes there is nothing to bake. The scene must then stop early: the error names the
  // area, no handler appears and the Controller scene is not loaded.
  c.areas[size_t(MissionLevelTypes::Snow)].ground.clear();
  GameHarness h(c);
  h.missions().CurrentMissionSet = MissionDataSets{"", MissionLevelTypes::Snow, 0, false, BonusItemType::Target};
  h.engine().LoadScene(int(SceneNames::MapSnow));
  h.RunFrames(3);
  EXPECT_TRUE(h.LogContains("area Snow cannot be played"));
  EXPECT_FALSE(LevelDataHandler::instance);
  EXPECT_FALSE(h.engine().IsSceneLoaded(int(SceneNames::Controller)));
}

}  // namespace
