/*
 * Assembles the playable archer as a tree of objects in code, and separately the trigger volumes
 * that start parkour moves. BuildPlayerRig creates the nodes and components first, keeps
 * references to them, and joins them together near the end, when everything they point at exists.
 * Bows, characters and arrows are built in loops whose order becomes the index order of the item
 * selector's lists. Flying arrows are only described here, as prefabs built later on demand. Parts
 * that depend on the HUD have a plain fallback, so a rig can be built without a canvas. The
 * synthesised sounds are one set shared by every rig and parkour point.
 */
#include "scenes/Figures.h"
#include "scenes/player/PlayerRig.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "game/player/AimControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/ArrowScript.h"
#include "game/player/BowStringScript.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "game/player/InputControlManager.h"
#include "game/player/ParkourPointData.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "game/player/PlayerParkourSystem.h"
#include "game/player/ScreenAimSystem.h"
#include "game/player/WeaponsCameraRotation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

#include "scenes/GameContext.h"
#include "scenes/content/Content.h"
#include "scenes/kit/BuildKit.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {


// The archer's and the bow's animation controllers (content/animators/archer.json). The draw
// raises the arrow, string and aim events in order; the release raises the arrow's release at
// once. Every state keys the spine so that the aim's bend starts from the animated pose.
const anim::AnimationLibrary& RigAnimators(engine::Engine& e) {
  // One library serves both kinds of model: the rig picks "Archer" or "Bow" out of it by name when
  // it adds each animator, so those names must match the ones in the JSON file.
  return content::Animators(ContentFilesOf(e), "archer.json");
}

// The clips are made by the member initialisers, so constructing one of these synthesises all
// three sounds. Go through Sounds() instead of creating another.
struct RigSounds {
  audio::AudioClipPtr draw = audio::synth::Sweep("Bow Draw", 180, 420, 0.35f, audio::synth::Wave::Triangle, 0.3f);
  audio::AudioClipPtr shoot = audio::synth::Shot();
  audio::AudioClipPtr whoosh = audio::synth::Noise("Parkour Whoosh", 0.6f, 0.4f, 4.0f);
};
// The static is built on the first call and then lives until the program ends. Later calls return
// the same clips, whether they come from a rig or from a parkour point.
const RigSounds& Sounds() {
  static const RigSounds sounds;
  return sounds;
}

// Wraps a clip in an inactive object with playOnAwake set, so switching the object on is the cue
// for the sound. The clip comes in by value: passing one from the const shared set copies the
// handle, and the move hands on only that copy.
GameObject& SoundObject(engine::Engine& e, const char* name, Transform* parent, audio::AudioClipPtr clip) {
  GameObject& g = kit::Node(e, name, parent);
  auto& s = g.AddComponent<audio::AudioSource>(std::move(clip));
  s.playOnAwake = true;
  g.SetActive(false);
  return g;
}

// The flying arrow of one arrow item: a kinematic trigger that the physics sweeps along its
// flight, a trail, and the node the camera rides in a slow-motion shot.
engine::Prefab ArrowTemplate(int index, const PlayerRigSettings& s) {
  // The builder below runs long after this call, so it captures by value. Pulling out these three
  // settings keeps it from copying the whole settings struct, and later changes to the settings
  // don't reach templates already made.
  float speed = s.arrowSpeed, alert = s.alertRange;
  int alertMask = s.alertLayerMask;
  // The cast keeps the division from truncating to 0. Index 0 gives the plain straw colour, and
  // index 2 is 0.4 of the way to blue: (0.66, 0.72, 0.7). With the default five arrows the last
  // one is at 0.8, short of full blue.
  Color tint = Color::Lerp(Color(0.9f, 0.8f, 0.5f), Color(0.3f, 0.6f, 1.0f), float(index) / 5.0f);
  return engine::Prefab{"Arrow " + std::to_string(index), [=](engine::Engine& e) -> GameObject& {
                          GameObject& a = e.CreateGameObject("Arrow " + std::to_string(index));
                          a.SetLayer(Layer::Arrow);
                          auto& body = a.AddComponent<engine::Rigidbody>();
                          body.SetIsKinematic(true);
                          body.SetUseGravity(false);
                          auto& box = a.AddComponent<engine::BoxCollider>();
                          box.SetIsTrigger(true);
                          // With the centre at 0.1, the box reaches 0.5 ahead of the arrow's
                          // origin and 0.3 behind it, so the front of the arrow is what meets a
                          // target first.
                          box.SetSize({0.06f, 0.06f, 0.8f});
                          box.SetCenter({0, 0, 0.1f});
                          auto& script = a.AddComponent<ArrowScript>();
                          script.myBody = &body;
                          script.myCollider = &box;
                          script.ArrowSpeed = speed;
                          script.AlertRange = alert;
                          script.layer = alertMask;
                          script.myAudioSource = &a.AddComponent<audio::AudioSource>();
                          script.myAudioSource->playOnAwake = false;
                          auto& trail = a.AddComponent<render::TrailRenderer>();
                          trail.time = 0.4f;
                          trail.startWidth = 0.03f;
                          script.trail = &trail;
                          kit::Primitive(e, "Shaft", &a.transform(), render::PrimitiveType::Cylinder, {}, {0.02f, 0.4f, 0.02f},
                                tint);
                          // The cylinder's long axis is y, and a quarter turn about x lays it
                          // along z, the arrow's forward axis. The lookup is by name and its
                          // result is used unchecked, so the name must stay the same as the one
                          // given to the primitive above.
                          a.transform().Find("Shaft")->SetLocalEulerAngles({90, 0, 0});
                          GameObject& follow = kit::Node(e, "ArrowFollowPoint", &a.transform(), {0.35f, 0.3f, -1.6f});
                          script.ArrowFollowPoint = &follow.transform();
                          return a;
                        }};
}

// Makes one edge glow and returns its CanvasGroup, which exists with or without a HUD. On a HUD
// the anchors alone set the strip's size, since the size delta is zero: full height and 8% of the
// width, about 154 of 1920 pixels. It starts fully transparent and lets touches through, so an
// unseen strip never blocks input.
ui::CanvasGroup& EdgeGlow(engine::Engine& e, const char* name, GameObject* hud, Transform* fallback, bool right) {
  GameObject* g = nullptr;
  if (hud) {
    ui::Image& img = ui::CreateImage(e, name, *hud);
    auto& rect = *img.gameObject().GetComponent<ui::RectTransform>();
    rect.SetAnchors({right ? 0.92f : 0.0f, 0}, {right ? 1.0f : 0.08f, 1});
    rect.SetSizeDelta({0, 0});
    img.color = Color(1, 1, 1, 1);
    g = &img.gameObject();
  } else {
    g = &e.CreateGameObject(name, fallback);
  }
  auto& group = g->AddComponent<ui::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  return group;
}

}  // namespace

// The physics world's built-in layer and default masks are the ones the game names.
static_assert(Layer::IgnoreRaycast == engine::Layers::kIgnoreRaycastLayer);
static_assert(AllLayersBut(Layer::IgnoreRaycast) == engine::Layers::kDefaultRaycastLayers);
static_assert(kAllLayers == engine::Layers::kAllLayers);

// Builds the rig and returns plain pointers into it; the objects belong to the engine, so the
// handles are valid only while the rig exists. The check for saved data comes before anything is
// created, so a throw there leaves no half-built objects behind. A model count of zero or less
// just gives empty lists.
PlayerRig BuildPlayerRig(engine::Engine& e, Transform* parent, const PlayerRigSettings& s) {
  // The item selector sets up the equipped items from the saved data, so there is no rig without it.
  if (!s.gameData) throw std::runtime_error("player rig: no saved data (gameData) for its PlayerItemSelector");
  const anim::AnimationLibrary& animators = RigAnimators(e);
  const RigSounds& sounds = Sounds();
  // This is a setting of the whole physics world, not of this rig. The parkour detector and the
  // parkour volumes share the PlayerTrigger layer, so they still find each other, while arrows fly
  // through both without a contact.
  engine::PhysicsWorld::Of(e).IgnoreLayerCollision(Layer::PlayerTrigger, Layer::Arrow);

  PlayerRig rig;
  // Components are added long before the pointers they rely on are assigned, so the construction
  // bracket closes only after all the wiring and after the player is switched off. New parts
  // belong inside it too.
  e.BeginConstruction();
  GameObject& root = e.CreateGameObject("PlayerRig", parent);
  rig.root = &root;

  // The managers live on an object that stays on for the whole level.
  GameObject& managers = kit::Node(e, "ControllerManager", &root.transform());
  auto& controller = managers.AddComponent<ControllerManager>();
  auto& selector = managers.AddComponent<PlayerItemSelector>();
  auto& aim = managers.AddComponent<AimControllerManager>();
  auto& pivots = managers.AddComponent<WeaponsCameraRotation>();
  auto& cameras = managers.AddComponent<CiniCameraController>();
  auto& screenAim = managers.AddComponent<ScreenAimSystem>();
  rig.controller = &controller;
  rig.selector = &selector;
  rig.aim = &aim;
  rig.weaponCamera = &pivots;
  rig.cameras = &cameras;
  rig.screenAim = &screenAim;

  // Input has its own node so it can be switched on and off without touching the managers, which
  // stay on. It starts off.
  GameObject& inputObject = kit::Node(e, "InputControlManager", &root.transform());
  auto& input = inputObject.AddComponent<InputControlManager>();
  inputObject.SetActive(false);
  rig.input = &input;

  // The archer's root: the path agent's node, placed and switched on by SetupController.
  GameObject& player = kit::Node(e, "Player", &root.transform());
  rig.player = &player;
  auto& agent = player.AddComponent<nav::NavMeshAgent>();
  agent.speed = 4.0f;
  agent.acceleration = 12.0f;
  agent.angularSpeed = 540.0f;
  agent.stoppingDistance = 0.0f;
  GameObject& lookAt = kit::Node(e, "EnemyLookAtPos", &player.transform(), {0, 1.6f, 0});
  GameObject& bulletTarget = kit::Node(e, "EnemyBulletTargetPos", &player.transform(), {0, 1.3f, 0});

  // The parkour detector: on only while walking; a kinematic trigger so that the parkour
  // volumes (static triggers) report it.
  GameObject& detector = kit::Node(e, "ParkourDetector", &player.transform(), {0, 0.9f, 0});
  detector.tag = PlayerParkourSystem::DetectorTag;
  detector.SetLayer(Layer::PlayerTrigger);
  auto& detectorBody = detector.AddComponent<engine::Rigidbody>();
  detectorBody.SetIsKinematic(true);
  detectorBody.SetUseGravity(false);
  // Centred 0.9 above the player's origin and 1.8 high, the capsule covers the archer from the
  // ground to the top of the head.
  auto& detectorShape = detector.AddComponent<engine::CapsuleCollider>();
  detectorShape.SetIsTrigger(true);
  detectorShape.SetRadius(0.35f);
  detectorShape.SetHeight(1.8f);
  auto& parkour = detector.AddComponent<PlayerParkourSystem>();
  parkour.controllerManager = &controller;
  detector.SetActive(false);
  rig.parkour = &parkour;

  // The weapon camera's pivots at the shoulder; the aim target and the close camera place
  // turn with them, so the spine and the view follow the drags.
  GameObject& yaw = kit::Node(e, "WeaponYawPivot", &player.transform(), {0, 1.5f, 0});
  // Pitch hangs under yaw, so tilting happens about an axis that has already turned with the
  // archer's aim. With yaw at 60 degrees and no pitch, the aim target 30 ahead lies at about x 26,
  // z 15 from the shoulder.
  GameObject& pitch = kit::Node(e, "WeaponPitchPivot", &yaw.transform());
  GameObject& aimTarget = kit::Node(e, "AimTarget", &pitch.transform(), {0, 0, 30});
  GameObject& closePos = kit::Node(e, "CameraClosePos", &pitch.transform(), {0.55f, 0.25f, -2.2f});
  // The far place hangs from the player and not from the pivots, so drags don't move it. The main
  // and parkour holders start at the same offset and tilt. From 2.8 up and 4.8 back, 14 degrees
  // down meets the archer at about 1.6, head height.
  GameObject& farPos = kit::Node(e, "CameraFarPos", &player.transform(), {0, 2.8f, -4.8f}, {14, 0, 0});
  GameObject& mainHolder = kit::Node(e, "MainCameraPosHolder", &player.transform(), {0, 2.8f, -4.8f}, {14, 0, 0});
  // The camera sits on its holder with no offset of its own, so moving the holder is enough to
  // move the view.
  GameObject& camObject = kit::Node(e, "PlayerCamera", &mainHolder.transform());
  camObject.tag = "MainCamera";
  auto& camera = camObject.AddComponent<render::Camera>();
  camera.fieldOfView = 60;
  camObject.AddComponent<audio::AudioListener>();
  rig.camera = &camera;
  GameObject& parkourHolder = kit::Node(e, "ParkourCameraPosHolder", &player.transform(), {0, 2.8f, -4.8f}, {14, 0, 0});
  // Each parkour viewpoint is turned back towards the archer, so position and angles must change
  // together. The bottom one, for example, stands at x 1.2, z 2.5; a yaw of 205 degrees points it
  // back at the origin, and the 15 degree upward tilt meets the body at about hip height.
  GameObject& front = kit::Node(e, "ParkourFrontPos", &player.transform(), {0, 1.6f, 4.5f}, {8, 180, 0});
  GameObject& top = kit::Node(e, "ParkourTopPos", &player.transform(), {0, 7, -1}, {75, 0, 0});
  GameObject& mid = kit::Node(e, "ParkourMidPos", &player.transform(), {4, 1.5f, 0}, {5, -90, 0});
  GameObject& bottom = kit::Node(e, "ParkourBottomPos", &player.transform(), {1.2f, 0.3f, 2.5f}, {-15, 205, 0});
  GameObject& high = kit::Node(e, "ParkourHighPos", &player.transform(), {0, 4.5f, -5.5f}, {30, 0, 0});

  // The aim line, handed to the selected character's drawing hand by the item selector.
  GameObject& lazerObject = kit::Node(e, "AimLine", &player.transform());
  auto& lazer = lazerObject.AddComponent<ArrowLazerScript>();
  auto& lazerLine = lazerObject.AddComponent<render::LineRenderer>();
  lazerLine.SetPositionCount(2);
  lazer.myLineRenderer = &lazerLine;
  lazer.LineRenderMats.emplace_back(&lazerLine);
  lazer.mask = kAimRayMask;
  lazer.range = 100;
  lazer.inaccuracy = 0;
  GameObject& lazerStart = kit::Node(e, "LazerStartPos", &lazerObject.transform());
  // As a child of the line's start, this point stays straight ahead of it wherever the start is
  // moved. Its distance of 100 equals the range set above; keep the two equal.
  GameObject& lazerDefaultEnd = kit::Node(e, "LazerStartPosDefaultEnd", &lazerStart.transform(), {0, 0, 100});
  GameObject& lazerEnd = kit::Node(e, "LazerEndShowObject", &player.transform());
  lazer.LazerStartPos = &lazerStart.transform();
  lazer.LazerStartPosDefaultEnd = &lazerDefaultEnd.transform();
  lazer.LazerEndShowObject = &lazerEnd;
  lazer.DefaultColor = Color(1, 1, 1, 0.8f);
  lazer.EnemyInLineColor = Color(1, 0.1f, 0.1f, 1);
  lazer.SpecialInLineColor = Color(1, 0.85f, 0.1f, 1);
  rig.lazer = &lazer;

  // One model per skin, bow and arrow, indexed as the item lists.
  GameObject& characters = kit::Node(e, "Characters", &player.transform());
  // Each pass appends exactly one handler, so list index i is always skin i. Every model is left
  // inactive, which leaves the choice of the visible one to the item selector.
  for (int i = 0; i < s.characters; ++i) {
    GameObject& c = kit::Node(e, ("Character " + std::to_string(i)).c_str(), &characters.transform());
    auto& events = c.AddComponent<PlayerAnimatorEventsHandler>();
    GameObject& hips = kit::Node(e, "Hips", &c.transform(), {0, 1.0f, 0});
    GameObject& spine = kit::Node(e, "Spine", &hips.transform(), {0, 0.2f, 0});
    GameObject& bowHand = kit::Node(e, "BowPointInHand", &spine.transform(), {-0.05f, 0.3f, 0.62f});
    GameObject& arrowHand = kit::Node(e, "ArrowPointInHand", &spine.transform(), {0, 0.3f, 0.3f});
    arrowHand.SetActive(false);
    events.spine = &spine.transform();
    events.bowPointInHand = &bowHand.transform();
    events.arrowPointInHand = &arrowHand.transform();
    events.BowDrawAudio = &SoundObject(e, "BowDrawAudio", &c.transform(), sounds.draw);
    events.BowShootAudio = &SoundObject(e, "BowShootAudio", &c.transform(), sounds.shoot);
    // The archer's figure: body, arms, legs and hood from figures.json on the animated bones,
    // put on before the animator so its tracks find the figure's own joints. Each skin wears
    // its own cloth; the bow rides in the figure's bow hand, wherever the stance puts it.
    DressFigure(e, c.transform(), "Archer");
    // The blend runs over sixths: skin 0 is plain green, and skin 3 is half-way to purple at (0.4,
    // 0.325, 0.35).
    TintFigurePart(c.transform(), "Body",
                   Color::Lerp(Color(0.2f, 0.45f, 0.2f), Color(0.6f, 0.2f, 0.5f), float(i) / 6.0f));
    HangFromJoint(c.transform(), bowHand.transform(), "BowGrip");
    events.animator = &kit::Animator(c, animators, "Archer");
    selector.playerCharacters.emplace_back(&events);
    c.SetActive(false);
  }
  GameObject& bows = kit::Node(e, "Bows", &player.transform());
  for (int i = 0; i < s.bows; ++i) {
    GameObject& b = kit::Node(e, ("Bow " + std::to_string(i)).c_str(), &bows.transform());
    auto& string = b.AddComponent<BowStringScript>();
    auto& line = b.AddComponent<render::LineRenderer>();
    // Three points let the string bend: top hook, drawing point and bottom hook. With only two it
    // could not follow the draw.
    line.SetPositionCount(3);
    string.myLineRenderer = &line;
    string.StringWirth = 0.01f;
    string.TopStringHookPos = &kit::Node(e, "TopStringHookPos", &b.transform(), {0, 0.6f, -0.08f}).transform();
    string.MidStringDrawPos = &kit::Node(e, "MidStringDrawPos", &b.transform(), {0, 0, -0.08f}).transform();
    string.BottomStringHookPos = &kit::Node(e, "BottomStringHookPos", &b.transform(), {0, -0.6f, -0.08f}).transform();
    // The bow's shape is its figure (figures.json); each bow's limbs are its own wood. The
    // string hangs from the figure's nocks and rests half-way between them. A bare rig keeps a
    // plain stave.
    Color wood = Color::Lerp(Color(0.5f, 0.3f, 0.1f), Color(0.2f, 0.2f, 0.25f), float(i) / 5.0f);
    // A result of 0 means that no figure was put on, and the plain stave is used. The stave is 1.2
    // tall, so its ends meet the default hooks at 0.6 above and below the centre.
    if (DressFigure(e, b.transform(), "Bow") > 0) {
      for (const char* limb : {"UpperLimb", "UpperLimbTip", "LowerLimb", "LowerLimbTip"})
        TintFigurePart(b.transform(), limb, wood);
      Transform& top = *string.TopStringHookPos.get();
      Transform& bottom = *string.BottomStringHookPos.get();
      // The rest point moves only if both nocks were found. The hooks now hang under the figure's
      // joints, so their local positions can't be averaged directly; both are first brought into
      // the bow's own space. Nocks at (0, 0.6, -0.08) and (0, -0.6, -0.08) give (0, 0, -0.08).
      if (HangFromJoint(b.transform(), top, "UpperNock") && HangFromJoint(b.transform(), bottom, "LowerNock"))
        string.MidStringDrawPos.get()->SetLocalPosition(
            (b.transform().InverseTransformPoint(top.position()) + b.transform().InverseTransformPoint(bottom.position())) *
            0.5f);
    } else {
      kit::Primitive(e, "Limbs", &b.transform(), render::PrimitiveType::Cube, {}, {0.04f, 1.2f, 0.06f}, wood);
    }
    auto& rigged = kit::Animator(b, animators, "Bow");
    selector.AllBowsInHand.emplace_back(&string);
    selector.AllBowsRiggsInHand.emplace_back(&rigged);
    b.SetActive(false);
  }
  GameObject& arrowsInHand = kit::Node(e, "ArrowsInHand", &player.transform());
  for (int i = 0; i < s.arrows; ++i) {
    GameObject& a = kit::Node(e, ("Arrow In Hand " + std::to_string(i)).c_str(), &arrowsInHand.transform());
    // Nocked at the hand point: the shaft runs forward from it, across the bow and a little past.
    kit::Primitive(e, "Shaft", &a.transform(), render::PrimitiveType::Cylinder, {0, 0, 0.42f}, {0.02f, 0.42f, 0.02f},
          Color(0.9f, 0.8f, 0.5f));
    a.transform().Find("Shaft")->SetLocalEulerAngles({90, 0, 0});
    // The shaft ends at 0.84 and the tip covers 0.82 to 0.90, so they overlap slightly and show no
    // gap. The 45 degree roll turns the square tip into a diamond seen from the front.
    kit::Primitive(e, "Tip", &a.transform(), render::PrimitiveType::Cube, {0, 0, 0.86f}, {0.04f, 0.04f, 0.08f},
          Color(0.75f, 0.75f, 0.8f))
        .transform()
        .SetLocalEulerAngles({0, 0, 45});
    a.SetActive(false);
    // The held model and its flying template are added in the same pass, so one arrow index
    // selects both. Adding to one list alone would pair an arrow with the wrong template.
    selector.AllArrowsInHand.emplace_back(&a);
    selector.AllArrowTemplates.push_back(ArrowTemplate(i, s));
  }
  selector.lazerScript = &lazer;
  selector.gameDataScriptable = s.gameData;

  // The screen pieces: the aim marker, the aim effect and the two edge glows.
  GameObject* hud = s.hud;
  GameObject* marker = nullptr;
  ui::Image* markerImage = nullptr;
  ui::Image* aimEffect = nullptr;
  if (hud) {
    markerImage = &ui::CreateImage(e, "ArrowAimObject", *hud, {}, {90, 90});
    marker = &markerImage->gameObject();
    aimEffect = &ui::CreateImage(e, "AimEffect", *hud, {}, {1920, 1080});
    aimEffect->color = Color(0, 0, 0, 0.15f);
    // The effect covers the whole reference screen and the marker sits in its middle, so both
    // ignore raycasts; otherwise they would take touches meant for the controls below.
    aimEffect->raycastTarget = false;
    markerImage->raycastTarget = false;
    aimEffect->gameObject().SetActive(false);
  } else {
    // Without a HUD the marker is a bare node, so the aim system still has an object to show, hide
    // and move. The marker image and the aim effect stay null, and the list of aim images stays
    // empty.
    marker = &kit::Node(e, "ArrowAimObject", &managers.transform());
  }
  marker->SetActive(false);
  screenAim.ArrowAimObject = marker;
  if (markerImage) screenAim.AimShowImages.emplace_back(markerImage);
  screenAim.myPlayerCamera = &camera;
  // These enemy and special colours repeat the aim line's, so that marker and line give the same
  // signal. Change them in both places.
  screenAim.DefaultColor = Color::white();
  screenAim.EnemyInLineColor = Color(1, 0.1f, 0.1f, 1);
  screenAim.SpecialInLineColor = Color(1, 0.85f, 0.1f, 1);
  screenAim.offsetMultiplier = 0.2f;
  input.LeftEdgeImage = &EdgeGlow(e, "LeftEdgeImage", hud, &managers.transform(), false);
  input.RightEdgeImage = &EdgeGlow(e, "RightEdgeImage", hud, &managers.transform(), true);
  // Zones are fractions of the screen. The two mirror each other: x from 0 to 0.06 and from 0.94
  // to 1, both between 0.2 and 0.8 of the height, with rates of opposite sign. They are slightly
  // narrower than the 8% glow strips.
  input.EdgeZones.push_back({input::ScreenZone{{0, 0.2f, 0.06f, 0.6f}, true}, -6.0f});
  input.EdgeZones.push_back({input::ScreenZone{{0.94f, 0.2f, 0.06f, 0.6f}, true}, 6.0f});

  // Wiring.
  controller.playerItemSelector = &selector;
  controller.gameManager = s.gameManager;
  controller.myPathAgent = &agent;
  controller.myPlayerParkourSystem = &parkour;
  controller.ControllerHudBase = s.controllerHudBase;
  controller.myInputControlManager = &input;
  controller.PlayerCamera = &camera;
  controller.HealthFill = s.healthFill;
  controller.DamageAnim = s.damageAnim;
  controller.EnemyLookAtPos = &lookAt.transform();
  controller.EnemyBulletTargetPos = &bulletTarget.transform();
  controller.AimEffect = aimEffect;

  pivots.controllerManager = &controller;
  pivots.gameManager = s.gameManager;
  pivots.UpDownRotateObject = &pitch.transform();
  pivots.LeftRotateObject = &yaw.transform();
  // The limits are stored as a symmetric range starting from 0, so settings give them as positive
  // numbers. At the default 0.1 degrees per pixel, a 300 pixel drag turns 30 degrees, and the full
  // yaw sweep from -60 to 60 takes 1200 pixels.
  pivots.RotationLocks.LeftRightRotationLock = RangeVars{-s.yawLimit, s.yawLimit, 0, s.rotationSensitivity};
  pivots.RotationLocks.UpDownRotationLock = RangeVars{-s.pitchLimit, s.pitchLimit, 0, s.rotationSensitivity};

  // The two ends of the aim come from different branches of the tree: the target turns with the
  // weapon pivots, while the origin is the start of the aim line, which moves to the drawing hand.
  aim.targetTransform = &aimTarget.transform();
  aim.aimTransform = &lazerStart.transform();
  aim.WeaponsCameraRotationScript = &pivots;

  cameras.myPlayerCamera = &camera;
  cameras.MainCameraPosHolderObject = &mainHolder.transform();
  cameras.CameraClosePos = &closePos.transform();
  cameras.CameraFarPos = &farPos.transform();
  cameras.ParkourCameraPosHolderObject = &parkourHolder.transform();
  cameras.ParkourFrontPos = &front.transform();
  cameras.ParkourTopPos = &top.transform();
  cameras.ParkourMidPos = &mid.transform();
  cameras.ParkourBottomPos = &bottom.transform();
  cameras.ParkourHighPos = &high.transform();
  // Agrees with the main holder, which was created at the far place. If its starting position
  // changes to the close one, this must change too.
  cameras.IsCameraPosHolderClose = false;

  // This also switches off what hangs under the player: the models, the aim line and the camera
  // itself. The pointers handed out in the rig stay usable meanwhile.
  player.SetActive(false);
  e.EndConstruction();
  return rig;
}

// The position is local to the parent, and the returned reference belongs to the new object. The
// volume has no rigidbody of its own; the detector's kinematic body is what makes the overlap
// report.
ParkourPointData& BuildParkourPoint(engine::Engine& e, Transform* parent, Vector3 position, Vector3 size,
                                    ParkourPointType type, ParkourCameraPosType view, float timeChange) {
  // ToString may return null for an unknown type, and adding a null pointer to a string is
  // undefined, hence the "?" in its place.
  GameObject& g = e.CreateGameObject(std::string("Parkour ") + (ToString(type) ? ToString(type) : "?"), parent);
  g.SetLayer(Layer::PlayerTrigger);
  g.transform().SetLocalPosition(position);
  auto& box = g.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  auto& source = g.AddComponent<audio::AudioSource>();
  source.playOnAwake = false;
  auto& point = g.AddComponent<ParkourPointData>();
  point.TypeIs = type;
  point.CameraPosTypeIs = view;
  point.myCollider = &box;
  point.myParkourAudioScource = &source;
  point.ParkourAudioClip = Sounds().whoosh;
  // A time scale of 0 or less would freeze the move's own wait for good.
  if (!(timeChange > 0)) {
    // The negated test also catches NaN, which a check for "0 or less" would let through. So 0,
    // -0.5 and NaN are all logged and become 1, while 0.25 is kept. There is no upper limit.
    e.log().Error("parkour point " + g.name + ": timeChange " + std::to_string(timeChange) +
                  " must be above 0; using 1");
    timeChange = 1;
  }
  point.TimeChange = timeChange;
  return point;
}

}  // namespace scenes
