#include "scenes/AreaScene.h"

#include "game/flow/LevelDataHandler.h"
#include "game/flow/MovePointData.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContext.h"

namespace scenes {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

void Place(Transform& t, const content::Pose& p) {
  t.SetLocalPosition(p.position);
  t.SetLocalRotation(Quaternion::Euler(0, p.facing, 0));
}

GameObject& Child(engine::Engine& e, const std::string& name, Transform* parent) { return e.CreateGameObject(name, parent); }

}  // namespace

GameObject& BuildShape(engine::Engine& e, const content::Shape& s, Transform* parent, bool walkable) {
  GameObject& go = e.CreateGameObject(s.name.empty() ? s.shape : s.name, parent);
  go.transform().SetLocalPosition(s.position);
  go.transform().SetLocalRotation(Quaternion::Euler(s.rotation));
  go.transform().SetLocalScale(s.size);
  render::PrimitiveType mesh = render::PrimitiveType::Cube;
  if (s.shape == "sphere") mesh = render::PrimitiveType::Sphere;
  if (s.shape == "capsule") mesh = render::PrimitiveType::Capsule;
  if (s.shape == "cylinder") mesh = render::PrimitiveType::Cylinder;
  go.AddComponent<render::MeshFilter>(mesh);
  auto material = std::make_shared<render::Material>(go.name);
  material->SetColor("_Color", s.color);
  go.AddComponent<render::MeshRenderer>(material);
  if (s.collider) {
    if (s.shape == "sphere") go.AddComponent<engine::SphereCollider>();
    else if (s.shape == "box") go.AddComponent<engine::BoxCollider>();
    else go.AddComponent<engine::CapsuleCollider>().SetHeight(2.0f);
    // Unit shapes scaled by the object: the path-finding mesh sees the same block.
    if (walkable || s.shape == "box") go.AddComponent<nav::NavMeshGeometry>().SetBox({}, Vector3::one(), walkable);
  }
  return go;
}

GameObject& BuildMission(engine::Engine& e, const content::MissionSpec& spec, Transform* parent) {
  GameObject& root = e.CreateGameObject(spec.name.empty() ? "Mission" : spec.name, parent);
  root.AddComponent<MissionDataHandler>();
  auto& data = root.AddComponent<LevelDataSet>();
  GameObject& start = Child(e, "PlayerStartPosition", &root.transform());
  Place(start.transform(), spec.playerStart);
  data.PlayerStartPosition = &start.transform();

  GameObject& points = Child(e, "MovePoints", &root.transform());
  std::vector<MovePointData*> pointData(spec.route.size(), nullptr);
  for (size_t i = 0; i < spec.route.size(); ++i) {
    const auto& rp = spec.route[i];
    GameObject& p = Child(e, "Point " + std::to_string(i), &points.transform());
    Place(p.transform(), rp.pose);
    if (rp.data) {
      auto& d = p.AddComponent<MovePointDataCustom>();
      d.NumberOfEnemies = rp.data->numberOfEnemies;
      d.ShouldSpawnFlyingBox = rp.data->spawnFlyingBox;
      pointData[i] = &d;
    }
    data.MovePoints.push_back(&p.transform());
  }
  for (size_t i = 0; i + 1 < pointData.size(); ++i)
    if (pointData[i]) pointData[i]->NextPos = data.MovePoints[i + 1];

  GameObject& enemies = Child(e, "Enemies", &root.transform());
  for (size_t i = 0; i < spec.enemies.size(); ++i) {
    const auto& es = spec.enemies[i];
    GameObject& en = Child(e, "Enemy " + std::to_string(i) + " (" + es.kind + ")", &enemies.transform());
    Place(en.transform(), es.pose);
    auto& placement = en.AddComponent<EnemyPlacement>();
    placement.kind = es.kind;
    placement.canSlowTime = es.canSlowTime;
    placement.point = es.point;
    en.SetActive(false);  // woken when the archer sets off towards its point
    if (size_t(es.point) < pointData.size() && pointData[size_t(es.point)])
      pointData[size_t(es.point)]->Enemies.push_back(&en);
  }
  if (spec.flyingBoxPoint && spec.flyingDropPoint) {
    GameObject& fb = Child(e, "FlyingBoxPoint", &root.transform());
    fb.transform().SetLocalPosition(*spec.flyingBoxPoint);
    GameObject& fd = Child(e, "FlyingDropPoint", &root.transform());
    fd.transform().SetLocalPosition(*spec.flyingDropPoint);
    data.FlyingBoxPoint = &fb.transform();
    data.FlyingDropPoint = &fd.transform();
  }
  if (spec.hostage) {
    GameObject& h = Child(e, "Hostage", &root.transform());
    Place(h.transform(), *spec.hostage);
  }
  GameObject& scenery = Child(e, "Scenery", &root.transform());
  for (const auto& s : spec.scenery) BuildShape(e, s, &scenery.transform(), false);
  root.SetActive(false);
  return root;
}

void BuildAreaScene(engine::Engine& e, GameContext& ctx, MissionLevelTypes area) {
  const content::AreaSpec& spec = ctx.content.Area(area);
  std::string name = ToString(area);
  GameObject& levelArea = e.CreateGameObject(name + "LevelArea");
  levelArea.AddComponent<LevelNavmeshBake>();
  for (const auto& g : spec.ground) BuildShape(e, g, &levelArea.transform(), true);
  for (const auto& s : spec.scenery) BuildShape(e, s, &levelArea.transform(), false);
  GameObject& ambience = e.CreateGameObject("Ambience");
  std::vector<engine::Ref<GameObject>> ambienceObjects;
  for (const auto& a : spec.ambience) ambienceObjects.emplace_back(&e.CreateGameObject(a, &ambience.transform()));

  nav::NavMeshBuildSettings settings;
  settings.agentRadius = spec.navMesh.agentRadius;
  settings.agentHeight = spec.navMesh.agentHeight;
  settings.agentClimb = spec.navMesh.maxClimb;
  settings.agentSlope = spec.navMesh.maxSlope;
  settings.cellSize = spec.navMesh.cellSize;
  settings.cellHeight = spec.navMesh.cellHeight;
  try {
    nav::NavMesh::Of(e).Build(name, settings);
  } catch (const std::exception& ex) {
    // Without a walkable mesh the level must not start: no handler, so no Controller.
    e.log().Error(std::string("area ") + name + " cannot be played: " + ex.what());
    return;
  }

  GameObject& handlerObject = e.CreateGameObject("LevelDataHandler");
  LevelDataHandler* handler = nullptr;
  if (spec.handler == content::HandlerKind::Resources) {
    handler = &handlerObject.AddComponent<LevelDataHandlerCustom>();
  } else {
    handler = &handlerObject.AddComponent<LevelDataHandler>();
    for (const auto& m : spec.missions)
      handler->MissionDatas.emplace_back(BuildMission(e, m, &handlerObject.transform()).GetComponent<LevelDataSet>());
    for (const auto& m : spec.bonusMissions)
      handler->BonusMissionDatas.emplace_back(BuildMission(e, m, &handlerObject.transform()).GetComponent<LevelDataSet>());
  }
  handler->myLevelArea = &levelArea;
  handler->EvnAmbience = ambienceObjects;
  handler->missionDataScriptable = &ctx.missions;
}

}  // namespace scenes
