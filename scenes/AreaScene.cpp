/*
 * Builds one area's scene from its content data. The ground and scenery come first, because the
 * path-finding mesh is baked from the geometry they carry; only after a successful bake does the
 * level data handler appear, with its missions unless the handler is of the Resources kind. A
 * mission is assembled under one root that is switched off at the end. Its enemies, targets and
 * chickens are filed in the list of their route point, which ties their waking to the archer's
 * progress, while props belong to no point.
 */
#include "scenes/AreaScene.h"

#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/actors/bonus/RandomTargetActivator.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "scenes/props/PropPrefabs.h"
#include "game/actors/props/TrapScript.h"
#include "game/flow/LevelDataHandler.h"
#include "game/player/LookAtObject.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "scenes/player/PlayerRig.h"
#include "game/flow/MovePointData.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Figures.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"
#include "scenes/level/EnemyTemplate.h"

#include <stdexcept>

namespace scenes {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Sets local values, so the pose is relative to the parent. The facing turns the object about the
// vertical axis only.
void Place(Transform& t, const content::Pose& p) {
  t.SetLocalPosition(p.position);
  t.SetLocalRotation(Quaternion::Euler(0, p.facing, 0));
}

// The one-shot sound a bonus item spawns when hit, with a spray of gold stars; it removes
// itself after its clip.
engine::Prefab BonusSoundPrefab() {
  // Only a name and a builder function are returned here; the object itself is made when the
  // builder runs.
  return {"BonusHitSound", [](engine::Engine& e) -> GameObject& {
            GameObject& go = e.CreateGameObject("BonusHitSound");
            // Switched off before the components go on, so that playOnAwake and the burst's
            // settings are in place before anything wakes. The object is returned still inactive.
            go.SetActive(false);
            go.AddComponent<audio::AudioSource>().playOnAwake = true;
            go.AddComponent<render::ParticleBurst>().Set({.shape = render::ParticleBurst::Shape::Star, .count = 16,
                                                          .color = {1, 0.85f, 0.2f, 1}, .size = 0.24f, .speed = 2.5f,
                                                          .life = 0.6f, .gravity = -2});
            go.AddComponent<AutoDisablerOrDestroyer>().IsToDestroy = true;
            return go;
          }};
}

// Made at the first call and then shared by all targets and chickens.
const std::vector<audio::AudioClipPtr>& BonusHitSounds() {
  static const std::vector<audio::AudioClipPtr> clips = {audio::synth::Tone("BonusHit1", 880, 0.12f),
                                                         audio::synth::Tone("BonusHit2", 660, 0.15f)};
  return clips;
}

// The floating reward picture over a reward item; hidden until the item arms its reward.
void AddRewardPicture(engine::Engine& e, BonusItemScript& item, float height) {
  // The canvas hangs from the item, so it moves with it. The item gets both the canvas's
  // LookAtObject and the picture, its only handles for showing the reward later.
  GameObject& canvas = kit::Node(e, "RewardCanvas", &item.transform());
  canvas.transform().SetLocalPosition({0, height, 0});
  auto& look = canvas.AddComponent<LookAtObject>();
  item.CanvasForRewards = &look;
  item.ImageForRewards = &ui::CreateImage(e, "RewardImage", canvas, {}, {1, 1});
  canvas.SetActive(false);
}

// A pop-up target: a post and a round board facing the archer; the board is its hit part.
BonusItemScript& BuildTarget(engine::Engine& e, const content::BonusItemSpec& spec, Transform* parent, int index) {
  GameObject& root = kit::Node(e, "Target " + std::to_string(index), parent);
  Place(root.transform(), spec.pose);
  auto& item = root.AddComponent<BonusItemScript>();
  item.myTypeIs = BonusItemType::Target;
  item.IsReward = spec.reward;
  kit::Primitive(e, "Post", &root.transform(), render::PrimitiveType::Cube, {0, 0.5f, 0}, {0.1f, 1, 0.1f}, {0.4f, 0.3f, 0.2f, 1});
  // The board spans heights 0.8 to 2.0 (centre 1.4, size 1.2), overlapping the top of the 1-high
  // post. A reward's picture at 2.6 thus floats 0.6 above its edge. Gold marks a reward, red an
  // ordinary target.
  GameObject& board = kit::Primitive(e, "Board", &root.transform(), render::PrimitiveType::Cube, {0, 1.4f, 0}, {1.2f, 1.2f, 0.15f},
                           spec.reward ? engine::Color{1, 0.85f, 0.1f, 1} : engine::Color{0.9f, 0.15f, 0.1f, 1});
  board.AddComponent<engine::BoxCollider>();
  // The part script sits on the object that carries the collider, and the item lists it as its hit
  // part.
  item.Parts.emplace_back(&board.AddComponent<BonusItemPartScript>());
  item.SoundObjectTemplate = BonusSoundPrefab();
  item.HurtSounds = BonusHitSounds();
  DressFigure(e, root.transform(), "Target");
  if (spec.reward) AddRewardPicture(e, item, 2.6f);
  return item;
}

// A chicken: a body (its hit part) wearing one of three ordinary looks, or the gold look.
BonusItemScript& BuildChicken(engine::Engine& e, const content::BonusItemSpec& spec, Transform* parent, int index) {
  GameObject& root = kit::Node(e, "Chicken " + std::to_string(index), parent);
  Place(root.transform(), spec.pose);
  auto& item = root.AddComponent<BonusItemScript>();
  item.myTypeIs = BonusItemType::Chicken;
  item.IsReward = spec.reward;
  item.MoveForwardSteps = spec.walk;
  // Paced for a level: about a metre a second at 60 frames, turning round in under a second.
  item.MoveSpeed = 0.02f;
  // Taken per frame at 60 frames, 0.02 makes 1.2 metres a second, and 4 degrees makes a half turn
  // in 45 frames, or 0.75 seconds.
  item.RotateTowards = 4;
  GameObject& body = kit::Node(e, "Body", &root.transform());
  body.transform().SetLocalPosition({0, 0.45f, 0});
  // The looks below are children with no offset and unit scale, so they take this size and stay in
  // step with the collider.
  body.transform().SetLocalScale({0.6f, 0.6f, 0.8f});
  body.AddComponent<engine::SphereCollider>();
  item.Parts.emplace_back(&body.AddComponent<BonusItemPartScript>());
  const engine::Color looks[] = {{0.95f, 0.95f, 0.9f, 1}, {0.6f, 0.35f, 0.15f, 1}, {0.2f, 0.2f, 0.2f, 1}};
  // The three looks and the gold one occupy the same place. None is picked or hidden here: the
  // item receives them all and the choice is left to it.
  for (int i = 0; i < 3; ++i)
    item.AllSkinObjectsForChicken.emplace_back(
        &kit::Primitive(e, "Look " + std::to_string(i), &body.transform(), render::PrimitiveType::Sphere, {}, Vector3::one(), looks[i]));
  item.GoldSkinObjectForChicken =
      &kit::Primitive(e, "GoldLook", &body.transform(), render::PrimitiveType::Sphere, {}, Vector3::one(), {1, 0.8f, 0.1f, 1});
  item.SoundObjectTemplate = BonusSoundPrefab();
  item.HurtSounds = BonusHitSounds();
  DressFigure(e, root.transform(), "Chicken");
  if (spec.reward) AddRewardPicture(e, item, 1.6f);
  return item;
}

// The hostage's controller (content/animators/hostage.json): a bound, kneeling pose on the base
// layer and the freed pose on layer 1, at weight 0 until the archer clears the last point.
const anim::AnimationLibrary& HostageAnimators(engine::Engine& e) {
  // Checks the controller before the figure uses it, so a fault in the content stops the build
  // with the file and key in the message.
  const files::FileSource& source = ContentFilesOf(e);
  const anim::AnimationLibrary& lib = content::Animators(source, "hostage.json");
  const std::string file = source.Where("animators/hostage.json");
  anim::ControllerPtr c = lib.controller("Hostage");
  if (!c) throw std::runtime_error(file + ": controllers: no controller 'Hostage'");
  // Only the number of layers is checked, not what the second one holds.
  if (c->layers.size() < 2)
    throw std::runtime_error(file + ": controllers 'Hostage'.layers: needs the freed pose as a second layer");
  return lib;
}

// The hostage at the end of the route: a figure of primitives whose bones (Hips, Legs, Spine,
// LeftArm, RightArm) the two-layer animator poses. No colliders: arrows and aim pass him by.
anim::Animator& BuildHostage(engine::Engine& e, const content::Pose& pose, Transform* parent) {
  GameObject& root = kit::Node(e, "Hostage", parent);
  Place(root.transform(), pose);
  const engine::Color shirt{0.85f, 0.8f, 0.65f, 1}, trousers{0.3f, 0.3f, 0.35f, 1}, skin{0.93f, 0.75f, 0.6f, 1};
  using render::PrimitiveType;
  // Bones are bare nodes and the shapes hang below them, so turning a bone swings its shape about
  // the joint. The legs' capsule, 0.9 long and centred 0.45 below the hips, has its top at the hip
  // joint and its foot 0.05 above the root.
  GameObject& hips = kit::Node(e, "Hips", &root.transform());
  hips.transform().SetLocalPosition({0, 0.95f, 0});
  GameObject& legs = kit::Node(e, "Legs", &hips.transform());
  kit::Primitive(e, "LegsShape", &legs.transform(), PrimitiveType::Capsule, {0, -0.45f, 0}, {0.32f, 0.45f, 0.25f}, trousers);
  GameObject& spine = kit::Node(e, "Spine", &hips.transform());
  spine.transform().SetLocalPosition({0, 0.05f, 0});
  kit::Primitive(e, "Torso", &spine.transform(), PrimitiveType::Capsule, {0, 0.3f, 0}, {0.42f, 0.3f, 0.26f}, shirt);
  kit::Primitive(e, "Head", &spine.transform(), PrimitiveType::Sphere, {0, 0.78f, 0}, {0.26f, 0.26f, 0.26f}, skin);
  // Side -1 is the left arm, at negative x. The sleeve is 0.54 long and centred 0.27 below its
  // node, so its upper end is the shoulder it turns about.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm = kit::Node(e, side < 0 ? "LeftArm" : "RightArm", &spine.transform());
    arm.transform().SetLocalPosition({0.27f * side, 0.52f, 0});
    kit::Primitive(e, "Sleeve", &arm.transform(), PrimitiveType::Capsule, {0, -0.27f, 0}, {0.11f, 0.27f, 0.11f}, shirt);
  }
  DressFigure(e, root.transform(), "Hostage");
  return kit::Animator(root, HostageAnimators(e), "Hostage");
}

}  // namespace

// Serves both the ground (walkable) and the scenery. A shape without a name takes its kind as the
// object's name.
GameObject& BuildShape(engine::Engine& e, const content::Shape& s, Transform* parent, bool walkable) {
  GameObject& go = e.CreateGameObject(s.name.empty() ? s.shape : s.name, parent);
  go.transform().SetLocalPosition(s.position);
  go.transform().SetLocalRotation(Quaternion::Euler(s.rotation));
  go.transform().SetLocalScale(s.size);
  kit::Paint(go, kit::ShapeMesh(s.shape), s.color, s.glow);
  // A shape without a collider gets no path-finding geometry either, so it is there only to be
  // seen.
  if (s.collider) {
    // Any kind other than sphere or box gets a capsule, 2 high before scaling. For the
    // path-finding mesh, a walkable shape of any kind counts as a box; a sphere or capsule that is
    // not walkable is left out.
    if (s.shape == "sphere") go.AddComponent<engine::SphereCollider>();
    else if (s.shape == "box") go.AddComponent<engine::BoxCollider>();
    else go.AddComponent<engine::CapsuleCollider>().SetHeight(2.0f);
    // Unit shapes scaled by the object: the path-finding mesh sees the same block.
    if (walkable || s.shape == "box") go.AddComponent<nav::NavMeshGeometry>().SetBox({}, Vector3::one(), walkable);
  }
  return go;
}

// Returns the mission's root, switched off and always carrying a LevelDataSet, which
// BuildAreaScene fetches from it.
GameObject& BuildMission(engine::Engine& e, const content::Content& c, const content::MissionSpec& spec, Transform* parent) {
  GameObject& root = e.CreateGameObject(spec.name.empty() ? "Mission" : spec.name, parent);
  root.AddComponent<MissionDataHandler>();
  auto& data = root.AddComponent<LevelDataSet>();
  GameObject& start = kit::Node(e, "PlayerStartPosition", &root.transform());
  Place(start.transform(), spec.playerStart);
  data.PlayerStartPosition = &start.transform();

  GameObject& points = kit::Node(e, "MovePoints", &root.transform());
  // Runs parallel to the route, with null for a point that has no data. Everything below that
  // belongs to a point looks it up here by the point's index.
  std::vector<MovePointData*> pointData(spec.route.size(), nullptr);
  for (size_t i = 0; i < spec.route.size(); ++i) {
    const auto& rp = spec.route[i];
    GameObject& p = kit::Node(e, "Point " + std::to_string(i), &points.transform());
    Place(p.transform(), rp.pose);
    if (rp.data) {
      auto& d = p.AddComponent<MovePointDataCustom>();
      d.NumberOfEnemies = rp.data->numberOfEnemies;
      d.ShouldSpawnFlyingBox = rp.data->spawnFlyingBox;
      pointData[i] = &d;
    }
    // Every route point is added, with or without data, so indices here match those of the route.
    data.MovePoints.push_back(&p.transform());
  }
  // A second loop, because the next point must exist before it can be linked. With three points, 0
  // leads to 1 and 1 to 2, and the last gets no NextPos. Writing i + 1 < size also keeps an empty
  // route from underflowing.
  for (size_t i = 0; i + 1 < pointData.size(); ++i)
    if (pointData[i]) pointData[i]->NextPos = data.MovePoints[i + 1];

  GameObject& enemies = kit::Node(e, "Enemies", &root.transform());
  for (size_t i = 0; i < spec.enemies.size(); ++i) {
    const auto& es = spec.enemies[i];
    // Built whole and asleep: woken when the archer sets off towards its point.
    GameObject& en = BuildEnemy(e, c.Enemy(es.kind), es, int(i), &enemies.transform()).gameObject();
    // The cast turns a negative point into a huge number, so one comparison rejects both ends. An
    // enemy whose point is out of range or has no data is still built, but no point lists it.
    if (size_t(es.point) < pointData.size() && pointData[size_t(es.point)])
      pointData[size_t(es.point)]->Enemies.push_back(&en);
  }
  // The two points work as a pair: if only one is given, neither is created.
  if (spec.flyingBoxPoint && spec.flyingDropPoint) {
    GameObject& fb = kit::Node(e, "FlyingBoxPoint", &root.transform());
    fb.transform().SetLocalPosition(*spec.flyingBoxPoint);
    GameObject& fd = kit::Node(e, "FlyingDropPoint", &root.transform());
    fd.transform().SetLocalPosition(*spec.flyingDropPoint);
    data.FlyingBoxPoint = &fb.transform();
    data.FlyingDropPoint = &fd.transform();
  }
  if (spec.hostage) data.hostageAnimator = &BuildHostage(e, *spec.hostage, &root.transform());
  GameObject& scenery = kit::Node(e, "Scenery", &root.transform());
  for (const auto& s : spec.scenery) BuildShape(e, s, &scenery.transform(), false);

  // Props stand from the start: they wait to be shot whatever the archer's point.
  GameObject& props = kit::Node(e, "Props", &root.transform());
  // Explosives, traps and money boxes are not entered in any point's list and are not switched off
  // here.
  for (const auto& x : spec.explosives) {
    props::ExplosiveSettings settings;
    settings.radius = x.radius;
    settings.force = x.force;
    settings.upwards = x.upwards;
    settings.canSlowTime = x.canSlowTime;
    settings.onExplosiveLayer = x.live;
    props::BuildExplosive(e, &props.transform(), x.position, settings);
  }
  for (const auto& t : spec.traps) {
    std::vector<props::TrapSupport> supports;
    for (const auto& post : t.supports) supports.push_back({post.position, post.size});
    props::BuildTrap(e, &props.transform(), t.position, t.height, supports);
  }
  for (const auto& b : spec.moneyBoxes)
    props::BuildMoneyBox(e, &props.transform(), b.pose.position, b.pose.facing, b.shouldDestroy, b.destroyDelay);

  // Bonus items are woken with their point, as enemies are; a point's targets rise at random.
  GameObject& bonus = kit::Node(e, "BonusItems", &root.transform());
  // One activator per route point, made when the first target of that point turns up; later
  // targets of the point join it.
  std::vector<RandomTargetActivator*> activators(spec.route.size(), nullptr);
  for (size_t i = 0; i < spec.targets.size(); ++i) {
    const auto& t = spec.targets[i];
    BonusItemScript& item = BuildTarget(e, t, &bonus.transform(), int(i));
    MovePointData* d = size_t(t.point) < pointData.size() ? pointData[size_t(t.point)] : nullptr;
    // Such a target is left switched on and without an activator, so it stands as soon as the
    // mission's root is on.
    if (!d) continue;
    RandomTargetActivator*& activator = activators[size_t(t.point)];
    if (!activator) {
      GameObject& a = kit::Node(e, "RandomTargetActivator " + std::to_string(t.point), &bonus.transform());
      activator = &a.AddComponent<RandomTargetActivator>();
      a.SetActive(false);
      // Entered once, ahead of the point's own targets in the list.
      d->Enemies.push_back(&a);
    }
    activator->Targets.emplace_back(&item);
    // Switched off only after it is built whole; the point's list is then what leads to it.
    item.gameObject().SetActive(false);
    d->Enemies.push_back(&item.gameObject());
  }
  for (size_t i = 0; i < spec.chickens.size(); ++i) {
    const auto& c = spec.chickens[i];
    BonusItemScript& item = BuildChicken(e, c, &bonus.transform(), int(i));
    // Chickens are filed like targets but need no activator. One whose point has no data likewise
    // stays switched on.
    if (MovePointData* d = size_t(c.point) < pointData.size() ? pointData[size_t(c.point)] : nullptr) {
      item.gameObject().SetActive(false);
      d->Enemies.push_back(&item.gameObject());
    }
  }

  GameObject& parkour = kit::Node(e, "ParkourPoints", &root.transform());
  for (const auto& p : spec.parkour) BuildParkourPoint(e, &parkour.transform(), p.position, p.size, p.type, p.view, p.timeChange);
  // Switching off the root leaves the children's own states alone: targets and chickens switched
  // off above stay asleep when the root comes on.
  root.SetActive(false);
  return root;
}

// The order matters: shapes, then the bake, then the handler and its missions. No mission object
// exists yet when the mesh is baked here.
void BuildAreaScene(engine::Engine& e, GameContext& ctx, MissionLevelTypes area) {
  const content::AreaSpec& spec = ctx.content.Area(area);
  std::string name = ToString(area);
  GameObject& levelArea = e.CreateGameObject(name + "LevelArea");
  levelArea.AddComponent<LevelNavmeshBake>();
  // Ground goes in as walkable and scenery as not, so box-shaped scenery with a collider enters
  // the mesh as an obstacle.
  for (const auto& g : spec.ground) BuildShape(e, g, &levelArea.transform(), true);
  for (const auto& s : spec.scenery) BuildShape(e, s, &levelArea.transform(), false);
  // The look is optional; without it no Environment is created for this area.
  if (spec.look) {
    // The window's renderer reads the sky, fog and light from here; the game never does.
    auto& env = kit::Node(e, "Environment", &levelArea.transform()).AddComponent<render::Environment>();
    env.skyTop = spec.look->skyTop;
    env.skyBottom = spec.look->skyBottom;
    env.fogColor = spec.look->fogColor;
    env.fogStart = spec.look->fogStart;
    env.fogEnd = spec.look->fogEnd;
    env.ambient = spec.look->ambient;
    env.lightDirection = spec.look->sunDirection;
    env.lightColor = spec.look->sunColor;
  }
  GameObject& ambience = e.CreateGameObject("Ambience");
  std::vector<engine::Ref<GameObject>> ambienceObjects;
  // Bare objects known only by their names; the handler receives the list below.
  for (const auto& a : spec.ambience) ambienceObjects.emplace_back(&e.CreateGameObject(a, &ambience.transform()));

  nav::NavMeshBuildSettings settings;
  settings.agentRadius = spec.navMesh.agentRadius;
  settings.agentHeight = spec.navMesh.agentHeight;
  settings.agentClimb = spec.navMesh.maxClimb;
  settings.agentSlope = spec.navMesh.maxSlope;
  settings.cellSize = spec.navMesh.cellSize;
  settings.cellHeight = spec.navMesh.cellHeight;
  // Must follow the shapes above, whose path-finding geometry the mesh is built from.
  try {
    nav::NavMesh::Of(e).Build(name, settings);
  } catch (const std::exception& ex) {
    // Without a walkable mesh the level must not start: no handler, so no Controller.
    e.log().Error(std::string("area ") + name + " cannot be played: " + ex.what());
    // The ground, scenery and ambience already built stay in the scene.
    return;
  }

  GameObject& handlerObject = e.CreateGameObject("LevelDataHandler");
  LevelDataHandler* handler = nullptr;
  // For this kind no mission is built here, and both mission lists are left as the component made
  // them.
  if (spec.handler == content::HandlerKind::Resources) {
    handler = &handlerObject.AddComponent<LevelDataHandlerCustom>();
  } else {
    handler = &handlerObject.AddComponent<LevelDataHandler>();
    // The content's order is kept, so entry i of the list is mission i of the area. Bonus missions
    // go through the same builder into a list of their own.
    for (const auto& m : spec.missions)
      handler->MissionDatas.emplace_back(BuildMission(e, ctx.content, m, &handlerObject.transform()).GetComponent<LevelDataSet>());
    for (const auto& m : spec.bonusMissions)
      handler->BonusMissionDatas.emplace_back(BuildMission(e, ctx.content, m, &handlerObject.transform()).GetComponent<LevelDataSet>());
  }
  // Set for both kinds of handler.
  handler->myLevelArea = &levelArea;
  handler->EvnAmbience = ambienceObjects;
  // A pointer into the context, not a copy: the context must outlive the handler.
  handler->missionDataScriptable = &ctx.missions;
}

}  // namespace scenes
