/*
 * Builds a small level with one mission and the archer's rig, and lets tests play it. The
 * constructor makes the game data, the floor, the navigation mesh, the mission and the rig in that
 * order, then runs one frame. StartPlay sets the controller going and RunUntilReady waits until he
 * can shoot. MakeEnemy adds to a mission that is already built. All of it works on the one engine
 * held by the harness.
 */
#include "tests/player/PlayerLevel.h"

#include "tests/support/GameHarness.h"

#include "core/PhysicsLayers.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/flow/MovePointData.h"
#include "game/player/ArrowScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "game/player/ControllerManager.h"
#include "platform/nav/NavMesh.h"

namespace player_tests {

EnemyAi& MakeEnemy(engine::Engine& e, LevelDataSet& mission, int point, engine::Vector3 at, bool twoHit) {
  e.BeginConstruction();
  engine::GameObject& root = e.CreateGameObject("Enemy", &mission.transform());
  root.transform().SetPosition(at);
  root.transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
  auto& ai = root.AddComponent<EnemyAi>();
  ai.Is2HitEnemy = twoHit;
  auto part = [&](const char* name, engine::Vector3 local, bool head) {
    engine::GameObject& g = e.CreateGameObject(name, &root.transform());
    g.SetLayer(Layer::Enemy);
    g.transform().SetLocalPosition(local);
    auto& body = g.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    if (head)
      g.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    else
      g.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.2f, 0.4f});
    auto& box = g.AddComponent<EnemyHitBox>();
    box.IsHead = head;
    // The two lists grow in step, so one index finds a part's body in the first and its hit box in
    // the second: 0 is the body, 1 the head.
    ai.myBodyParts.emplace_back(&body);
    ai.myBodyPartsHitBoxs.emplace_back(&box);
  };
  part("Body", {0, 1.0f, 0}, false);
  part("Head", {0, 1.85f, 0}, true);
  e.EndConstruction();
  // A negative point becomes a huge size_t and fails this check like one past the end; the enemy
  // then stands in the level but belongs to no point.
  if (size_t(point) < mission.MovePoints.size())
    if (MovePointData* d = mission.MovePoints[size_t(point)]->gameObject().GetComponent<MovePointData>())
      d->Enemies.emplace_back(&root);
  return ai;
}

content::RoutePoint Point(engine::Vector3 at, float facing, int enemies) {
  content::RoutePoint p;
  p.pose.position = at;
  p.pose.facing = facing;
  // A negative count leaves `data` unset, which is not the same as 0, a point whose data expects
  // no enemies.
  if (enemies >= 0) p.data = content::PointData{enemies, false};
  return p;
}

content::MissionSpec StraightRoute(int points, float spacing) {
  content::MissionSpec m;
  m.name = "Test Route";
  // The first point lies one spacing ahead of the origin: two points at the default 6 stand at z =
  // 6 and z = 12.
  for (int i = 0; i < points; ++i) m.route.push_back(Point({0, 0, spacing * float(i + 1)}));
  return m;
}

PlayerLevel::PlayerLevel(const content::MissionSpec& spec, scenes::PlayerRigSettings settings) {
  engine::Engine& en = h.engine();
  data = std::make_unique<GameDataScriptable>(h.prefs());
  content::Shape floor;
  floor.name = "Ground";
  floor.position = {0, -0.5f, 30};
  floor.size = {40, 1, 100};
  ground = &scenes::BuildShape(en, floor, nullptr, true);
  nav::NavMesh::Of(en).Build("TestArea");

  engine::GameObject& handlerObject = en.CreateGameObject("LevelDataHandler");
  auto& handler = handlerObject.AddComponent<TestLevelHandler>();
  engine::GameObject& missionObject = scenes::BuildMission(en, testing_support::GameHarness::ShippedContent(), spec, &handlerObject.transform());
  mission = missionObject.GetComponent<LevelDataSet>();
  // TestLevelHandler's Start does nothing, so the mission list and the current mission are filled
  // in by hand.
  handler.MissionDatas.emplace_back(mission);
  handler.CurrentMissionData = mission;
  missionObject.SetActive(true);

  if (!settings.gameData) settings.gameData = data.get();
  rig = scenes::BuildPlayerRig(en, nullptr, settings);
  h.RunFrames(1);
}

PlayerLevel::~PlayerLevel() = default;

void PlayerLevel::StartPlay() {
  rig.controller->SetupController();
  h.RunSeconds(0.1);
  rig.controller->StartUpGamePlay();
}

bool PlayerLevel::RunUntilReady(double maxSeconds) {
  ControllerManager* c = rig.controller;
  // Standing still is not enough: the controller must also allow a shot and have a current point.
  return h.RunUntil([c] { return !c->Moving && c->CanShoot && c->CurrentPoint(); }, maxSeconds);
}

int PlayerLevel::ArrowsInFlight() const {
  std::vector<ArrowScript*> arrows;
  const_cast<testing_support::Harness&>(h).engine().FindObjectsOfType(arrows);
  int n = 0;
  for (ArrowScript* a : arrows) n += a->IsUsed ? 0 : 1;
  return n;
}

}  // namespace player_tests
